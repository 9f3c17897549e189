// Scoring speed: the prefix lookup of real contest calls against the shipped
// prefix list, and the rebuild of all counters after an edit of a full log.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/log_table.h"
#include "core/log_window.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "scoring/call_checks.h"
#include "scoring/prefix_table.h"
#include "support/harness.h"

namespace {

// Taken before any benchmark moves into its own folder.
const std::string SourceDir = std::filesystem::absolute(__FILE__).parent_path().parent_path().string();
const char* const ContestCalls = "/usr/share/hamradio-files/MASTER.SCP";

// The calls of MASTER.SCP, or as many made up from the list's prefixes when
// the file is not installed.
std::vector<std::string> BenchCalls() {
    std::vector<std::string> calls;
    std::ifstream in(ContestCalls);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        calls.push_back(line.substr(0, 14));
    }
    if (!calls.empty()) return calls;
    std::mt19937 random(1);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 83000; ++i) {
        std::string call = Prefixes.PrefixTable[random() % Prefixes.PrefixCount].Prefix.str();
        call += std::to_string(random() % 10);
        for (int c = 0; c < 3; ++c) call += letters[random() % letters.size()];
        if (i % 20 == 0) call += "/P";
        calls.push_back(call.substr(0, 14));
    }
    return calls;
}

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

// 3000 entries over the six bands and both modes, one in ten from the home
// country with its province.
void BM_RescoreAfterEdit(benchmark::State& state) {
    ShippedTable table;
    const std::vector<std::string> calls = BenchCalls();
    const char* const provinces = "BCDFGJKLMOPRSUWZ";
    std::mt19937 random(2);
    for (int i = 1; i <= MaxLogEntries; ++i) {
        QsoRecord& entry = LogEntry(i);
        const int band = 1 + random() % BandCount;
        const int mode = 1 + random() % ModeCount;
        Log.CurrentBand = band;
        Log.CurrentMode = mode;
        entry.Band = BandLabels[band];
        entry.Mode = ModeLetters[mode];
        if (i % 10 == 0) {
            entry.Call = "SP" + std::to_string(i % 10) + "ABC";
            entry.Ctrl = std::string(1, provinces[random() % 16]);
        } else {
            entry.Call = calls[random() % calls.size()];
            entry.Ctrl = "001";
        }
        ScoreNewEntry(i);
        ++Scoring.ModeQsoCount[mode];
        Log.NextIndex = i + 1;
    }
    Log.CursorIndex = MaxLogEntries / 2;
    for (auto _ : state) RescoreAfterEdit(Log.CursorIndex);
    long mults = 0;
    for (int band = 1; band <= BandCount; ++band) mults += Scoring.BandMultCount[band];
    state.SetLabel(std::to_string(Log.NextIndex - 1) + " entries, " + std::to_string(mults) + " multipliers");
}
BENCHMARK(BM_RescoreAfterEdit)->Unit(benchmark::kMicrosecond);

void BM_CheckDupeCall(benchmark::State& state) {
    ShippedTable table;
    const std::vector<std::string> calls = BenchCalls();
    for (int i = 1; i <= MaxLogEntries; ++i) LogEntry(i).Call = calls[(i * 7919) % calls.size()];
    Log.NextIndex = Log.CursorIndex = MaxLogEntries;
    for (auto _ : state) benchmark::DoNotOptimize(CheckDupeCall("G3ABC/P"));
}
BENCHMARK(BM_CheckDupeCall)->Unit(benchmark::kMicrosecond);

} // namespace
