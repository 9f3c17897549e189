// Scoring speed: the prefix lookup of real contest calls against the shipped
// prefix list, and the rebuild of all counters after an edit of a full log.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "console/log_window.h"
#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "scoreboard/entry_marks.h"
#include "scoring/call_checks.h"
#include "scoring/prefix_table.h"
#include "support/harness.h"

namespace {

// Taken before any benchmark moves into its own folder.
const std::string SourceDir = std::filesystem::absolute(__FILE__).parent_path().parent_path().string();

std::vector<std::string> BenchCalls() { return ContestCalls(SourceDir + "/data/ZOVIDA.DAT"); }

// A folder with the shipped list, loaded into the table.
struct ShippedTable {
    TempFolder folder;
    ShippedTable() {
        HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 0));
        ResetLogState();
        ResetScoring();
        AllocateLog();
        WriteFileBytes("ZOVIDA.DAT", ReadFileBytes(SourceDir + "/data/ZOVIDA.DAT"));
        LoadPrefixTable();
        MakeLogWindowCurrent();
    }
    ~ShippedTable() { ReleaseLog(); }
};

void BM_LookupPrefix(benchmark::State& state) {
    ShippedTable table;
    if (Prefixes.PrefixCount == 0) state.SkipWithError("no data/ZOVIDA.DAT");
    const std::vector<std::string> calls = BenchCalls();
    QsoRecord& entry = LogEntry(1);
    for (auto _ : state) {
        for (const std::string& call : calls) {
            entry.Call = call;
            LookupPrefix(1);
            benchmark::DoNotOptimize(entry.Points);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(calls.size()));
    state.SetLabel(std::to_string(calls.size()) + " calls, " + std::to_string(Prefixes.PrefixCount) + " prefixes");
}
BENCHMARK(BM_LookupPrefix)->Unit(benchmark::kMillisecond);

// A contest's log of 3000 entries (real calls, bands in runs, one in eight
// a home station with its own call and province), each scored as it was
// entered; then one entry in the middle edited and its row shown again, as
// the entry loop does.
void BM_RescoreAfterEdit(benchmark::State& state) {
    ShippedTable table;
    Files.LogFileName = "BENCH.LOG";
    WriteFileBytes(Files.LogFileName, ContestLog(MaxLogEntries, BenchCalls()));
    LoadLog();
    ClearScoring();
    for (int i = 1; i < Log.NextIndex; ++i) {
        Log.CurrentBand = BandIndexOf(LogEntry(i).Band.view());
        Log.CurrentMode = ModeIndexOf(LogEntry(i).Mode.view());
        ScoreNewEntry(i);
        ++Scoring.ModeQsoCount[Log.CurrentMode];
    }
    Log.CursorIndex = MaxLogEntries / 2;
    for (auto _ : state) {
        RescoreAfterEdit(Log.CursorIndex);
        ShowRescoredEntry(LogEntry(Log.CursorIndex));
    }
    long mults = 0;
    for (int band = 1; band <= BandCount; ++band) mults += Scoring.BandMultCount[band];
    state.SetLabel(std::to_string(Log.NextIndex - 1) + " entries, " + std::to_string(mults) + " multipliers");
}
BENCHMARK(BM_RescoreAfterEdit)->Unit(benchmark::kMicrosecond);

// The duplicate check of a call over a full log, its band/mode panel drawn
// and the call marked, as the entry loop runs it.
void BM_CheckDupeCall(benchmark::State& state) {
    ShippedTable table;
    const std::vector<std::string> calls = BenchCalls();
    for (int i = 1; i <= MaxLogEntries; ++i) LogEntry(i).Call = calls[(i * 7919) % calls.size()];
    Log.NextIndex = Log.CursorIndex = MaxLogEntries;
    for (auto _ : state) benchmark::DoNotOptimize(CheckDupeCall("G3ABC/P"));
}
BENCHMARK(BM_CheckDupeCall)->Unit(benchmark::kMicrosecond);

} // namespace
