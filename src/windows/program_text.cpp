// The program's own text and the system (platform/console_start.h): the
// arguments and the environment from their wide forms, the console's text
// as UTF-16.
#include <windows.h>

#include <cstdio>

#include "platform/console_start.h"
#include "windows/utf16.h"

// The C run-time's wide arguments (its _startupinfo is one int), under
// msvcrt's own name.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expandWildcards,
                              int* startupInfo);

// argv is in the ANSI code page, which lacks most letters of a path such as
// C:\Łódź (and gives even those it has as bytes that are no UTF-8).
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    int startupInfo = 0;
    if (__wgetmainargs(&count, &wide, &environment, 0, &startupInfo) != 0 || wide == nullptr)
        return {argv + 1, argv + argc};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8Of(wide[i]));
    return args;
}

std::string EnvironmentValue(const char* name) {
    const std::wstring wideName = Utf16Of(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return Utf8Of(value);
}

// A console is given UTF-16, which it shows whatever its code page (437 and
// 850 would take UTF-8 bytes for other characters); a file or a pipe gets
// the UTF-8 bytes, each line ending in CR LF.
void PrintText(const std::string& utf8, std::FILE* stream) {
    std::fflush(stream);
    const HANDLE output = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (DWORD mode = 0; !GetConsoleMode(output, &mode)) {
        std::fputs(utf8.c_str(), stream); // the C run-time's text mode makes \n CR LF
        std::fflush(stream);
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
