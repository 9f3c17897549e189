// One typed key through the entry loop and the call field's editor, with a
// log of 2999 entries (one slot left) and the partial check on every key,
// every screen drawn through the real terminal back end into a pty.
// Each iteration runs the program twice in the headless console, with and
// without the typed keys, and reports the difference per key, so that the
// start-up (loading the log) is not counted. The reported time is per key,
// so the iterations are fixed: each one takes thousands of keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/pty_terminal.h"
#include "headless/headless.h"
#include "support/harness.h"

namespace {

constexpr int LoggedEntries = 2999;
constexpr int KeyPairs = 2000;

void PrepareFolder() {
    static TempFolder folder;
    static bool ready = false;
    if (ready) return;
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(LoggedEntries));
    ready = true;
}

double RunSeconds(const std::string& script) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunHeadless({"TEST"}, script));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// prefix is typed first; then each pair of keys changes the field twice,
// and each change runs the partial check over the whole log.
void MeasureKeys(benchmark::State& state, const std::string& prefix, const std::string& pair) {
    PrepareFolder();
    PtyTerminal terminal;
    if (!terminal.open) state.SkipWithError("no pty with xterm-256color");
    HeadlessAlsoPresent(PresentVideoRam);
    std::string script = prefix;
    for (int i = 0; i < KeyPairs; ++i) script += pair;
    const int keys = 2 * KeyPairs;
    for (auto _ : state) {
        const double base = RunSeconds(prefix);
        const double typed = RunSeconds(script);
        state.SetIterationTime(std::max(0.0, typed - base) / keys);
    }
    HeadlessAlsoPresent(nullptr);
}

// The floor of the two below: a field of one or two characters, no check.
void BM_KeyEchoOnly(benchmark::State& state) { MeasureKeys(state, "q", "q<BS>"); }
BENCHMARK(BM_KeyEchoOnly)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// QQQ matches no call: every check scans all 2999 entries.
void BM_KeyPartialCheckNoMatch(benchmark::State& state) { MeasureKeys(state, "qqq", "q<BS>"); }
BENCHMARK(BM_KeyPartialCheckNoMatch)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// The field turns DL29 and DL2 by turns. DL29 matches DL29AA, DL290AA ...
// DL2999AA: the scan runs to entry 2918 before the panel's 28 places are
// full; DL2 fills them from the first entries.
void BM_KeyPartialCheckFullPanel(benchmark::State& state) { MeasureKeys(state, "dl2", "9<BS>"); }
BENCHMARK(BM_KeyPartialCheckFullPanel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

} // namespace
