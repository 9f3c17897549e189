// `ravnlog --export cabrillo|adif CONTEST`: the stored log written as a
// Cabrillo entry or an ADIF file without opening the screen, for scripts.
#include "exports/export_command.h"

#include <cstdio>

#include "exports/adif.h"
#include "exports/cabrillo.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "scoring/call_checks.h"
#include "scoring/statistics.h"

void ReadStoredContest() {
    ClearScoring();
    AllocateLog();
    ReadStationParams();
    if (DosFileExists(Files.LogFileName)) {
        LoadLog();
        CountLog();
    }
    // Drawing the panel (into video memory nobody shows) sets the totals
    // exactly as the claimed score on the screen would have them.
    ShowStatistics(Log.NextIndex - 1);
}

void WarnOfUnloadedEntries(const char* missingFrom) {
    if (Log.OverflowRecords.empty()) return;
    const std::size_t left = Log.OverflowRecords.size() / sizeof(QsoRecord);
    std::fprintf(stderr, "ravnlog: log full: %zu %s on disk not %s\n", left, left == 1 ? "entry" : "entries",
                 missingFrom);
}

void RunExportCommand(const std::string& kind, const std::string& contest) {
    SettleContest(NamedContest(contest));
    ReadStoredContest();

    std::string written;
    if (kind == "cabrillo") {
        ResetCabrilloAnswers();
        WriteCabrillo("");
        written = Files.ContestName + ".CBR";
    } else {
        WriteAdif();
        written = Files.ContestName + ".ADI";
    }
    std::fputs((written + "\n").c_str(), stdout);
    std::fflush(stdout);
    WarnOfUnloadedEntries("exported");
    DosExit(0);
}
