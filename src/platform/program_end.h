// How a run of the program ends: DosExit throws ProgramEnd, which main()
// (or a test) catches after the stack has unwound.
#pragma once

#include <string>

struct ProgramEnd {
    int code;
};

// "Runtime error N at place" of the last run (or why its start was
// refused), empty after an orderly end.
extern std::string RunErrorReport;

// Exit code of a headless run whose key script ran dry.
constexpr int ScriptRanDry = -1;
