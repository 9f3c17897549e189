// Cost of showing video memory on a terminal: time per TerminalPresent and the
// bytes it sends, drawn as xterm-256color into a pty. The screens are the
// program's own: the main screen of a 2900-entry log, the same with a key
// typed into the call field, and the help over it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench/contest_log.h"
#include "bench/pty_terminal.h"
#include "platform/dos.h"
#include "support/harness.h"
#include "posix/terminal.h"

namespace {

struct Screen {
    uint8_t video[VideoBytes];
    int cursorColumn;
    int cursorRow;
    CursorShape shape;
};

// The screen the program shows once the keys are typed.
Screen ProgramScreen(const std::string& keys) {
    static TempFolder folder;
    static bool ready = false;
    if (!ready) {
        PrepareContest();
        WriteFileBytes("TEST.LOG", ContestLog(2900, ContestCalls(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT")));
        ready = true;
    }
    RunHeadless({"TEST"}, keys);
    Screen screen;
    std::memcpy(screen.video, VideoRam, VideoBytes);
    screen.cursorColumn = Console.cursorX;
    screen.cursorRow = Console.cursorY;
    screen.shape = Console.shape;
    return screen;
}

// `rows`: those that may differ from the screen shown before, as video
// memory marks them.
void Present(const Screen& screen, uint32_t rows = AllVideoRows) {
    TerminalPresent(screen.video, rows, screen.cursorColumn, screen.cursorRow, screen.shape);
}

uint32_t RowsThatDiffer(const Screen& first, const Screen& second) {
    constexpr int RowBytes = VideoBytes / ScreenRows;
    uint32_t rows = 0;
    for (int row = 0; row < ScreenRows; ++row)
        if (std::memcmp(first.video + row * RowBytes, second.video + row * RowBytes, RowBytes) != 0)
            rows |= uint32_t{1} << row;
    return rows;
}

bool Opened(const PtyTerminal& terminal, benchmark::State& state) {
    if (!terminal.open) state.SkipWithError("cannot open xterm-256color on a pty");
    return terminal.open;
}

void CountBytesPerPresent(benchmark::State& state, uint64_t before) {
    state.counters["bytes_per_present"] = benchmark::Counter(
        static_cast<double>(TerminalBytesWritten() - before) / static_cast<double>(state.iterations()));
}

// The two screens by turns, each present a change from the other.
void PresentByTurns(benchmark::State& state, const Screen& first, const Screen& second) {
    PtyTerminal terminal;
    if (!Opened(terminal, state)) return;
    Present(second);
    const uint32_t rows = RowsThatDiffer(first, second);
    const uint64_t before = TerminalBytesWritten();
    bool which = false;
    for (auto _ : state) {
        Present(which ? second : first, rows);
        which = !which;
    }
    CountBytesPerPresent(state, before);
}

// The help opened and closed over the main screen.
void BM_TerminalPresentFullChange(benchmark::State& state) {
    PresentByTurns(state, ProgramScreen(""), ProgramScreen("<Alt-H>"));
}
BENCHMARK(BM_TerminalPresentFullChange);

// A character typed into the call field, and taken back.
void BM_TerminalPresentTypedKey(benchmark::State& state) {
    PresentByTurns(state, ProgramScreen(""), ProgramScreen("d"));
}
BENCHMARK(BM_TerminalPresentTypedKey);

void BM_TerminalPresentUnchanged(benchmark::State& state) {
    const Screen screen = ProgramScreen("");
    PtyTerminal terminal;
    if (!Opened(terminal, state)) return;
    Present(screen);
    const uint64_t before = TerminalBytesWritten();
    for (auto _ : state) Present(screen, 0);
    CountBytesPerPresent(state, before);
}
BENCHMARK(BM_TerminalPresentUnchanged);

// Opening the terminal and its first full picture of the main screen; the
// timing includes the opening and closing, the byte counters do not mix them.
void BM_TerminalFirstPaint(benchmark::State& state) {
    const Screen screen = ProgramScreen("");
    uint64_t openBytes = 0;
    uint64_t paintBytes = 0;
    for (auto _ : state) {
        const uint64_t start = TerminalBytesWritten();
        PtyTerminal terminal;
        if (!Opened(terminal, state)) return;
        const uint64_t opened = TerminalBytesWritten();
        Present(screen);
        openBytes += opened - start;
        paintBytes += TerminalBytesWritten() - opened;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["open_bytes"] = benchmark::Counter(static_cast<double>(openBytes) / iterations);
    state.counters["first_paint_bytes"] = benchmark::Counter(static_cast<double>(paintBytes) / iterations);
}
BENCHMARK(BM_TerminalFirstPaint);

} // namespace
