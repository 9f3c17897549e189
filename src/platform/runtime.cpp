// Program end, run-time errors, the heap error and the random generator.
#include <new>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/program_end.h"

std::string RunErrorReport;

namespace {

uint32_t RandomSeed = 0;
// A handful at most: each piece that holds something adds one.
constexpr int MaxExitProcs = 8;
void (*ExitProcs[MaxExitProcs])() = {};
int ExitProcCount = 0;

// A memory request that cannot be met ends the program like any other
// run-time error, with the terminal given back, rather than aborting.
void OutOfMemory() { HeapOverflow("memory allocation"); }
[[maybe_unused]] const bool NewHandlerInstalled = (std::set_new_handler(OutOfMemory), true);

} // namespace

void AddExitProc(void (*proc)()) {
    for (int i = 0; i < ExitProcCount; ++i)
        if (ExitProcs[i] == proc) return;
    if (ExitProcCount < MaxExitProcs) ExitProcs[ExitProcCount++] = proc;
}

void DosExit(int code) {
    for (int i = ExitProcCount - 1; i >= 0; --i) ExitProcs[i]();
    throw ProgramEnd{code};
}

void RunError(int code, const std::string& place, const std::string& advice) {
    RunErrorReport = "Runtime error " + std::to_string(code) + " at " + place;
    if (!advice.empty()) RunErrorReport += "\n" + advice;
    DosExit(code);
}

void RefuseStart(const std::string& message) {
    RunErrorReport = message;
    DosExit(2);
}

void HeapOverflow(const char* operation) { RunError(203, operation); }

void DosRandomize(uint32_t seed) { RandomSeed = seed; }

uint32_t DosRandom(uint32_t range) {
    // The linear congruence of the classic Pascal run-time.
    RandomSeed = RandomSeed * 134775813u + 1u;
    return range == 0 ? 0 : static_cast<uint32_t>((static_cast<uint64_t>(RandomSeed) * range) >> 32);
}
