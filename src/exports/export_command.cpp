// `ravnlog --export FORMAT CONTEST`: the stored log written in one of the
// formats of the exports' table without opening the screen, for scripts.
#include "exports/export_command.h"

#include <cstdio>

#include "exports/export_formats.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "scoring/call_checks.h"
#include "scoring/statistics.h"

void ReadStoredContest() {
    SayJournalNote();
    ClearScoring();
    AllocateLog();
    ReadStationParams();
    if (DosFileExists(Files.LogFileName)) {
        LoadLog();
        CountLog();
    }
    // The totals as the statistics panel would show them, nothing drawn.
    RecountTotals();
}

void WarnOfUnloadedEntries(const char* missingFrom) {
    if (Log.OverflowRecords.empty()) return;
    const std::size_t left = Log.OverflowRecords.size() / sizeof(QsoRecord);
    std::fprintf(stderr, "ravnlog: log full: %zu %s on disk not %s\n", left, left == 1 ? "entry" : "entries",
                 missingFrom);
}

void RunExportCommand(const std::string& word, const std::string& contest) {
    const ExportFormat& format = *FindExportFormat(word);
    SettleContest(NamedContest(contest), WrittenFileExtensions());
    ReadStoredContest();
    format.Write(ExportFor::Script);
    const std::string written = Files.ContestName + std::string(format.Extension);
    std::fputs((written + "\n").c_str(), stdout);
    std::fflush(stdout);
    WarnOfUnloadedEntries("exported");
    DosExit(0);
}
