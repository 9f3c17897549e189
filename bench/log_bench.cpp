// Loading a full-size .LOG at start-up, and a running scroll through it.
#include <benchmark/benchmark.h>

#include "console/log_window.h"
#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

// A contest's worth of variety: six bands, both modes, home stations with
// every province and up to 150 foreign multipliers per band.
std::string BusyLog() {
    std::string bytes;
    for (int i = 1; i <= MaxLogEntries; ++i) {
        const int band = 1 + i % BandCount;
        const bool home = i % 4 == 0;
        const std::string call = home ? "SP" + std::to_string(i % 10) + "AB" : "DL" + std::to_string(i) + "X";
        const std::string ctrl = home ? ProvinceTable[1 + i % ProvinceCount].letter : "001";
        const std::string mult = i % 20 < 10 ? (home ? ctrl : "M" + std::to_string(i % 150)) : "";
        bytes += RecordBytes(MakeRecord(i, "010624", "1200", BandLabels[band], call, "", ctrl,
                                        ModeLetters[1 + i % ModeCount], mult, home ? 3 : 1));
    }
    return bytes;
}

// A folder holding a log of MaxLogEntries entries, and the slots for it.
struct FullLog {
    TempFolder folder;
    explicit FullLog(bool busy = false) {
        HeadlessStart(DefaultStartUtc());
        ResetLogState();
        Files.LogFileName = "BENCH.LOG";
        WriteFileBytes(Files.LogFileName, busy ? BusyLog() : SampleLog(MaxLogEntries));
        AllocateLog();
    }
    ~FullLog() { ResetLogState(); }
};

// The file read, every record copied into its slot and counted; argument 1
// is the log with many multipliers on every band.
void BM_LoadFullLog(benchmark::State& state) {
    FullLog log(state.range(0) == 1);
    for (auto _ : state) {
        ClearScoring();
        LoadLog();
        benchmark::DoNotOptimize(Log.NextIndex);
    }
    state.SetItemsProcessed(state.iterations() * MaxLogEntries);
}
BENCHMARK(BM_LoadFullLog)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Ctrl-End from entry 1: a whole-window redraw for every step past row 12.
void BM_ScrollThroughFullLog(benchmark::State& state) {
    FullLog log;
    ClearScoring();
    LoadLog();
    MakeLogWindowCurrent();
    // A key that arrives only after weeks of the virtual clock (each run
    // takes some 50 s of it, at the pace of the running scroll): the run is
    // never stopped, and the headless console does not take the loop of
    // key tests for a program waiting forever.
    HeadlessType("<after:2000000000>x");
    for (auto _ : state) {
        Log.CursorIndex = 1;
        LogView.LogRow = 1;
        ScrollToLogEnd();
        benchmark::DoNotOptimize(Log.CursorIndex);
    }
    state.SetItemsProcessed(state.iterations() * MaxLogEntries);
}
BENCHMARK(BM_ScrollThroughFullLog)->Unit(benchmark::kMicrosecond);

// An edit of entry 1500 of a full log as it is saved (0: through the
// journal, three syncs; 1: the whole file rewritten through a new file, as
// the quit does, two syncs), and for scale (2) a new entry appended, one
// sync, the file cut back after each.
void BM_SaveEditedEntry(benchmark::State& state) {
    FullLog log;
    const std::string image = ReadFileBytes(Files.LogFileName);
    const std::string record = image.substr(1499 * sizeof(QsoRecord), sizeof(QsoRecord));
    for (auto _ : state) {
        if (state.range(0) == 0)
            DosWriteRecord(Files.LogFileName, 1499, record.data(), record.size(), "SaveEntry");
        if (state.range(0) == 1) DosReplaceFile(Files.LogFileName, image, "SaveEntry");
        if (state.range(0) == 2) {
            DosWriteRecord(Files.LogFileName, MaxLogEntries, record.data(), record.size(), "SaveEntry");
            state.PauseTiming();
            DosCutFile(Files.LogFileName, static_cast<long>(image.size()), "Cut");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SaveEditedEntry)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
