// PrintText (platform/console_start.h): a console is given UTF-16, which it
// shows whatever its code page (437 and 850 would take UTF-8 bytes for
// other characters); a file or a pipe gets the UTF-8 bytes, each line
// ending in CR LF.
#include <windows.h>

#include <cstdio>

#include "platform/console_start.h"
#include "windows/utf16.h"

void PrintText(const std::string& utf8) {
    std::fflush(stdout);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (DWORD mode = 0; !GetConsoleMode(output, &mode)) {
        std::fputs(utf8.c_str(), stdout); // the C run-time's text mode makes \n CR LF
        std::fflush(stdout);
        return;
    }
    std::wstring wide;
    for (const wchar_t c : Utf16Of(utf8)) {
        if (c == L'\n') wide += L'\r';
        wide += c;
    }
    DWORD written = 0;
    WriteConsoleW(output, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
}
