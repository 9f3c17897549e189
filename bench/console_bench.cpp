// The key path from the bytes a terminal sends: real sequences of the
// terminals the README lists decoded into keyboard-buffer bytes, and
// console writes into video memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "headless/headless.h"
#include "posix/key_decoder.h"

namespace {

// One contest entry as xterm, tmux, urxvt, kitty and the Linux console send
// it, with the feature keys an operator uses between entries; each string
// is one key.
std::vector<std::string> OperatorKeys() {
    std::vector<std::string> keys;
    for (const char* text : {"DL1ABC", "SP9XYZ", "599"}) {
        for (const char* c = text; *c != '\0'; ++c) keys.emplace_back(1, *c);
        keys.emplace_back("\r");
    }
    for (const char* sequence : {
             "\x7f",            // Backspace
             "\x1b[A", "\x1b[B", // Up, Down (xterm, tmux, urxvt, kitty)
             "\x1bOA",          // Up in keypad mode
             "\x1b[1~", "\x1b[4~", "\x1b[7~", "\x1b[8~", // Home, End (tmux, urxvt)
             "\x1b[5~", "\x1b[6~", "\x1b[3~",           // PgUp, PgDn, Del
             "\x1b[1;5H", "\x1b[1;5F", "\x1b[7^",       // Ctrl-Home, Ctrl-End, urxvt's Ctrl-Home
             "\x1b[23~", "\x1b[1;3P", "\x1b\x1b[11~",   // F11, Alt-F1 (xterm, urxvt)
             "\x1bw", "\0331",                          // Alt-W, Alt-1 (Esc prefix)
             "\x1b[119;3u", "\x1b[27;5;13~",           // kitty's Alt-W, modifyOtherKeys Ctrl-Enter
             "\x1b[200~DL1ABC\x1b[201~",               // a paste
         })
        keys.emplace_back(sequence);
    return keys;
}

void BM_DecodeTerminalKeys(benchmark::State& state) {
    const std::vector<std::string> keys = OperatorKeys();
    KeyDecoder decoder;
    std::vector<uint8_t> out;
    out.reserve(64);
    for (auto _ : state) {
        for (const std::string& key : keys) {
            out.clear();
            DecodeKeyBytes(decoder, reinterpret_cast<const unsigned char*>(key.data()), key.size(), out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_DecodeTerminalKeys);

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
