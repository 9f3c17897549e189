// `ravnlog --keys` (platform/console_start.h): shows what the program makes
// of every key the console reports, one line per key, as ReadKeyCode would
// return it; the console's modes are given back at the end.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/console_start.h"
#include "platform/pc_keys.h"
#include "windows/windows_console.h"

namespace {

// Prints the keys as ReadKeyCode gives them; true after Ctrl-C.
bool PrintKeys(const std::vector<uint8_t>& dos) {
    for (std::size_t i = 0; i < dos.size(); ++i) {
        int code = dos[i];
        if (code == KeyExtended && i + 1 < dos.size()) code = Extended(dos[++i]);
        std::printf("%04X\n", code);
        if (code == KeyCtrlC) return true;
    }
    std::fflush(stdout);
    return false;
}

} // namespace

int RunKeysDiagnostic() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (!GetConsoleMode(input, &saved)) {
        std::fprintf(stderr, "ravnlog --keys needs a console\n");
        return 1;
    }
    SetConsoleMode(input, ENABLE_EXTENDED_FLAGS);
    std::printf("Press keys to see their codes; Ctrl-C ends.\n");
    std::fflush(stdout);
    std::vector<uint8_t> keys;
    bool done = false;
    while (!done && WaitForSingleObject(input, INFINITE) == WAIT_OBJECT_0) {
        keys.clear();
        ReadConsoleKeys(input, keys);
        done = PrintKeys(keys);
    }
    std::fflush(stdout);
    SetConsoleMode(input, saved);
    return 0;
}
