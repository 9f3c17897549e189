// Cost of showing video memory on a terminal: time per TerminalPresent and the
// bytes it sends, drawn as xterm-256color to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "platform/terminal.h"

namespace {

constexpr int CellCount = 80 * 25;

struct NullTerminal {
    std::FILE* out = std::fopen("/dev/null", "w");
    std::FILE* in = std::fopen("/dev/null", "r");
    bool open = out != nullptr && in != nullptr &&
                TerminalOpenOn("xterm-256color", fileno(out), fileno(in));
    ~NullTerminal() {
        TerminalClose();
        if (out != nullptr) std::fclose(out);
        if (in != nullptr) std::fclose(in);
    }
};

// A screen of text in which cell i differs from the same cell of `variant` + 1
// in character and colour.
void FillScreen(uint8_t* video, int variant) {
    for (int i = 0; i < CellCount; ++i) {
        video[2 * i] = static_cast<uint8_t>('A' + (i + variant) % 26);
        video[2 * i + 1] = static_cast<uint8_t>(0x10 * ((i / 80 + variant) % 8) + 0x0F - variant % 2);
    }
}

bool Opened(const NullTerminal& terminal, benchmark::State& state) {
    if (!terminal.open) state.SkipWithError("cannot open xterm-256color on /dev/null");
    return terminal.open;
}

void CountBytesPerPresent(benchmark::State& state, uint64_t before) {
    state.counters["bytes_per_present"] = benchmark::Counter(
        static_cast<double>(TerminalBytesWritten() - before) / static_cast<double>(state.iterations()));
}

void BM_TerminalPresentFullChange(benchmark::State& state) {
    NullTerminal terminal;
    if (!Opened(terminal, state)) return;
    static uint8_t screens[2][CellCount * 2];
    FillScreen(screens[0], 0);
    FillScreen(screens[1], 1);
    TerminalPresent(screens[1], 0, 0, CursorShape::Underline);
    const uint64_t before = TerminalBytesWritten();
    int which = 0;
    for (auto _ : state) {
        TerminalPresent(screens[which], 10, 5, CursorShape::Underline);
        which ^= 1;
    }
    CountBytesPerPresent(state, before);
}
BENCHMARK(BM_TerminalPresentFullChange);

void BM_TerminalPresentOneCell(benchmark::State& state) {
    NullTerminal terminal;
    if (!Opened(terminal, state)) return;
    static uint8_t screen[CellCount * 2];
    FillScreen(screen, 0);
    TerminalPresent(screen, 10, 5, CursorShape::Underline);
    const int cell = 12 * 80 + 40;
    const uint64_t before = TerminalBytesWritten();
    for (auto _ : state) {
        screen[2 * cell] ^= 1;
        TerminalPresent(screen, 10, 5, CursorShape::Underline);
    }
    CountBytesPerPresent(state, before);
}
BENCHMARK(BM_TerminalPresentOneCell);

void BM_TerminalPresentUnchanged(benchmark::State& state) {
    NullTerminal terminal;
    if (!Opened(terminal, state)) return;
    static uint8_t screen[CellCount * 2];
    FillScreen(screen, 0);
    TerminalPresent(screen, 10, 5, CursorShape::Underline);
    const uint64_t before = TerminalBytesWritten();
    for (auto _ : state) TerminalPresent(screen, 10, 5, CursorShape::Underline);
    CountBytesPerPresent(state, before);
}
BENCHMARK(BM_TerminalPresentUnchanged);

// Opening the terminal and its first full picture; the timing includes the
// opening and closing, the byte counters do not mix them.
void BM_TerminalFirstPaint(benchmark::State& state) {
    static uint8_t screen[CellCount * 2];
    FillScreen(screen, 0);
    uint64_t openBytes = 0;
    uint64_t paintBytes = 0;
    for (auto _ : state) {
        const uint64_t start = TerminalBytesWritten();
        NullTerminal terminal;
        if (!Opened(terminal, state)) return;
        const uint64_t opened = TerminalBytesWritten();
        TerminalPresent(screen, 10, 5, CursorShape::Underline);
        openBytes += opened - start;
        paintBytes += TerminalBytesWritten() - opened;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["open_bytes"] = benchmark::Counter(static_cast<double>(openBytes) / iterations);
    state.counters["first_paint_bytes"] = benchmark::Counter(static_cast<double>(paintBytes) / iterations);
}
BENCHMARK(BM_TerminalFirstPaint);

} // namespace
