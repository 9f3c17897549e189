// The mend for a .LOG that a crash or a full disk left with part of a
// record at its end: the start-up refuses such a file, and points here.
#include "log/log_repair.h"

#include <cstdio>

#include "log/contest_files.h"
#include "log/qso_record.h"
#include "platform/dos.h"

namespace {

void Say(const std::string& text) {
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

void RunRepairCommand(const std::string& contest, std::span<const std::string_view> writtenAbove) {
    SettleContest(NamedContest(contest), writtenAbove);
    SayJournalNote();
    const std::string& log = Files.LogFileName;
    if (!DosFileExists(log)) RunError(2, "RepairLog (" + log + ")");
    const std::string data = DosReadFile(log, "RepairLog");
    const std::size_t records = data.size() / sizeof(QsoRecord);
    const std::size_t whole = records * sizeof(QsoRecord);
    if (whole == data.size()) {
        Say(log + " holds " + std::to_string(records) + " whole records: nothing to repair");
        DosExit(0);
    }
    const std::string copy = DosKeepCopy(log, data, "torn", "RepairLog");
    DosCutFile(log, static_cast<long>(whole), "RepairLog");
    Say(log + ": " + std::to_string(data.size() - whole) + " bytes of a torn last record removed, " +
        std::to_string(records) + " whole records kept; the file as it was is in " + copy);
    DosExit(0);
}
