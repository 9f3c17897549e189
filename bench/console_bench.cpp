// One key through the headless console, and console writes into video memory.
#include <benchmark/benchmark.h>

#include "platform/dos.h"
#include "platform/headless.h"

namespace {

void BM_HeadlessKey(benchmark::State& state) {
    HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 0));
    std::string script(4096, 'a');
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessType(script);
        state.ResumeTiming();
        for (std::size_t i = 0; i < script.size(); ++i) benchmark::DoNotOptimize(ReadKey());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_HeadlessKey);

void BM_WriteLogRow(benchmark::State& state) {
    HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 0));
    Window(2, 6, 60, 17);
    for (auto _ : state) {
        GotoXY(14, 3);
        WriteText("SP9ABC        ");
        WriteNum(3, 0);
    }
}
BENCHMARK(BM_WriteLogRow);

} // namespace
