// `ravnlog --report CONTEST`: the stored contest read as the exports read
// it, its numbers taken and the page written whole as CONTEST.HTM.
#include "exports/report_command.h"

#include <cstdio>

#include "exports/check_command.h"
#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "exports/report_page.h"
#include "log/contest_files.h"
#include "log/qso_record.h"
#include "platform/data_files.h"
#include "platform/dos.h"
#include "scoring/prefix_table.h"

namespace {

// The folder's own prefix list, else the installed one; without either the
// report names no foreign multipliers.
void LoadAnyPrefixList() {
    const std::string list = DosFileExists(PrefixFileName) ? PrefixFileName : InstalledDataFile(PrefixFileName);
    if (list.empty()) return;
    // Its start-up lines are of no use to a report.
    LoadPrefixTable(list);
}

} // namespace

void RunReportCommand(const std::string& contest, const std::string& knownCallsPath) {
    // A report only reads the log: one open in the logger right now is
    // fine, read as it stands on disk.
    SettleContestForReading(NamedContest(contest), WrittenFileExtensions());
    ReadStoredContest();
    LoadAnyPrefixList();
    LoadKnownCallsForCheck(knownCallsPath);

    const std::string name = Files.ContestName + std::string(ReportExtension);
    const ReportFigures figures = ComputeReportFigures();
    DosReplaceFile(name, ReportPage(figures, CheckLoadedLog()), "WriteReport");
    std::fputs((name + "\n").c_str(), stdout);
    std::fflush(stdout);
    WarnOfUnloadedEntries("in the report");
    DosExit(0);
}
