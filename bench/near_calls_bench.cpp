// The near-call search against Debian's MASTER.SCP: the index made once,
// and the calls one edit from each text typed while a call is entered.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "scoring/known_calls.h"
#include "scoring/near_calls.h"

namespace {

const char* const DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";

// The texts of every third call from its third character on, as typed.
std::vector<std::string> TypedTexts(const std::vector<std::string>& calls) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < calls.size(); i += 97)
        for (std::size_t n = 3; n <= calls[i].size(); ++n) texts.push_back(calls[i].substr(0, n));
    return texts;
}

void BM_IndexKnownCalls(benchmark::State& state) {
    if (!ReadKnownCalls(DebianCalls).empty()) state.SkipWithError("no MASTER.SCP (hamradio-files)");
    for (auto _ : state) {
        NearIndex index;
        IndexCallText(index, KnownCalls.Calls);
        benchmark::DoNotOptimize(index.backward.keys.data());
    }
    state.SetLabel(std::to_string(KnownCalls.CallCount) + " calls");
    ResetKnownCalls();
}
BENCHMARK(BM_IndexKnownCalls)->Unit(benchmark::kMillisecond);

// What a typed character costs the near calls: is the text a call of the
// index, and which calls are one edit away from it.
void SearchEveryText(benchmark::State& state, const NearIndex& index, const std::vector<std::string>& texts) {
    std::array<NearCall, MaxNearCalls> found;
    for (auto _ : state)
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(IndexHolds(index, text));
            benchmark::DoNotOptimize(FindNearCalls(index, text, found));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void BM_NearKnownCalls(benchmark::State& state) {
    if (!ReadKnownCalls(DebianCalls).empty()) state.SkipWithError("no MASTER.SCP (hamradio-files)");
    ResetNearCalls();
    const NearIndex& index = KnownNearIndex();
    std::vector<std::string> calls;
    for (std::string_view rest = KnownCalls.Calls; !rest.empty();) {
        calls.emplace_back(rest.substr(0, rest.find('\n')));
        rest.remove_prefix(calls.back().size() + 1);
    }
    const std::vector<std::string> texts = TypedTexts(calls);
    SearchEveryText(state, index, texts);
    state.SetLabel("per typed text: " + std::to_string(texts.size()) + " texts");
    ResetKnownCalls();
    ResetNearCalls();
}
BENCHMARK(BM_NearKnownCalls)->Unit(benchmark::kMicrosecond);

// The 3000 calls of a full log, as the partial check indexes them.
void BM_NearLogCalls(benchmark::State& state) {
    const std::vector<std::string> all = ContestCalls("");
    std::vector<std::string_view> calls;
    for (std::size_t i = 0; i < all.size() && calls.size() < 6000; i += 13) calls.push_back(all[i]);
    NearIndex index;
    IndexCalls(index, calls);
    const std::vector<std::string> texts = TypedTexts(all);
    SearchEveryText(state, index, texts);
}
BENCHMARK(BM_NearLogCalls)->Unit(benchmark::kMicrosecond);

void BM_IndexLogCalls(benchmark::State& state) {
    const std::vector<std::string> all = ContestCalls("");
    std::vector<std::string_view> calls;
    for (std::size_t i = 0; i < all.size() && calls.size() < 6000; i += 13) calls.push_back(all[i]);
    for (auto _ : state) {
        NearIndex index;
        IndexCalls(index, calls);
        benchmark::DoNotOptimize(index.backward.keys.data());
    }
}
BENCHMARK(BM_IndexLogCalls)->Unit(benchmark::kMicrosecond);

} // namespace
