// The contest report of a full log: its numbers, its log check, its page
// and the file replaced, as `ravnlog --report` does them once the log is
// loaded (without MASTER.SCP).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/contest_log.h"
#include "entry/startup.h"
#include "exports/report_page.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/state_resets.h"
#include "scoring/call_checks.h"
#include "scoring/prefix_table.h"
#include "scoring/statistics.h"
#include "support/harness.h"

namespace {

// Made absolute at static initialisation, before the benchmark enters its temporary folder; the
// two parent_path calls turn /src/bench/report_bench.cpp into /src.
const std::string SourceDir = std::filesystem::absolute(__FILE__).parent_path().parent_path().string();

// Loading and counting happen once, outside the timed loop. The loop times the figures, the log
// check, the page and the replacing of TEST.HTM together, from the same loaded log at each pass.
void BM_ReportOfFullLog(benchmark::State& state) {
    TempFolder folder;
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    WriteFileBytes("ZOVIDA.DAT", ReadFileBytes(SourceDir + "/data/ZOVIDA.DAT"));
    WriteFileBytes("TEST.PAR", ParText());
    WriteFileBytes("TEST.LOG", ContestLog(MaxLogEntries, ContestCalls(SourceDir + "/data/ZOVIDA.DAT")));
    Files.ContestName = "TEST";
    Files.ParFileName = "TEST.PAR";
    Files.LogFileName = "TEST.LOG";
    AllocateLog();
    ReadStationParams();
    LoadLog();
    CountLog();
    RecountTotals();
    LoadPrefixTable();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ReportFigures figures = ComputeReportFigures();
        const std::string page = ReportPage(figures, CheckLoadedLog());
        DosReplaceFile("TEST.HTM", page, "WriteReport");
        bytes = page.size();
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
    // Items are log entries, not reports: with 3000 entries, 10 iterations count as 30000 items.
    state.SetItemsProcessed(state.iterations() * MaxLogEntries);
    // The file names and the log are globals that a later benchmark in the same process would
    // otherwise inherit.
    ResetProgramState();
}
BENCHMARK(BM_ReportOfFullLog)->Unit(benchmark::kMillisecond);

} // namespace
