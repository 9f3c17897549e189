// `ravnlog --export cabrillo|adif CONTEST`: the stored log written as a
// Cabrillo entry or an ADIF file without opening the screen, for scripts.
#include "exports/export_command.h"

#include <cstdio>

#include "exports/adif.h"
#include "exports/cabrillo.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "scoring/call_checks.h"
#include "scoring/statistics.h"

void RunExportCommand(const std::string& kind, const std::string& contest) {
    SettleContest(NamedContest(contest));

    // The same road as start-up: counters cleared, slots numbered, the
    // parameters read, the stored entries counted in.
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
    // The screen shows "log full (+N on disk)" at start-up; a script gets the
    // same news here, since the file it asked for lacks those entries.
    if (!Log.OverflowRecords.empty()) {
        const std::size_t left = Log.OverflowRecords.size() / sizeof(QsoRecord);
        std::fprintf(stderr, "ravnlog: log full: %zu %s on disk not exported\n", left, left == 1 ? "entry" : "entries");
    }
    DosExit(0);
}
