// The program's own text and the system: its arguments in and its console
// text out (platform/console_start.h). A POSIX system and its terminal
// speak UTF-8 as it is.
#include <cstdio>
#include <cstdlib>

#include "platform/console_start.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void PrintText(const std::string& utf8, std::FILE* stream) { std::fputs(utf8.c_str(), stream); }
