// How a run of the program ends: DosExit throws ProgramEnd, which main()
// (or a test) catches after the stack has unwound.
#pragma once

#include <new>
#include <string>

#include "platform/dos_program.h"

struct ProgramEnd {
    int code;
};

// "Runtime error N at place" of the last run (or why its start was
// refused), empty after an orderly end.
extern std::string RunErrorReport;

// Exit code of a headless run whose key script ran dry.
constexpr int ScriptRanDry = -1;

// Runs `body`: a memory request that cannot be met anywhere in it (the
// new-handler throws std::bad_alloc) ends the run like any other run-time
// error, as error 203 at "memory allocation", with the terminal given back
// rather than the program aborted.
template <class Body>
void EndOnHeapOverflow(Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        HeapOverflow("memory allocation");
    }
}
