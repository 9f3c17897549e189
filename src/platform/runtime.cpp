// Program end, run-time errors, the heap error and the random generator.
#include <algorithm>
#include <new>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/program_end.h"

std::string RunErrorReport;

namespace {

uint32_t RandomSeed = 0;
// Each piece that holds something adds one, however many there are.
std::vector<void (*)()> ExitProcs;

// A memory request that cannot be met: a new-handler may only throw
// std::bad_alloc. A new(std::nothrow) then gives its caller a null pointer,
// which ends the run at its own place; any other new passes it up to
// EndOnHeapOverflow, which ends the run there. Either way the exit
// procedures run once, with the error already known.
void OutOfMemory() { throw std::bad_alloc(); }
[[maybe_unused]] const bool NewHandlerInstalled = (std::set_new_handler(OutOfMemory), true);

} // namespace

void AddExitProc(void (*proc)()) {
    if (std::find(ExitProcs.begin(), ExitProcs.end(), proc) == ExitProcs.end()) ExitProcs.push_back(proc);
}

void ForgetExitProcs() { ExitProcs.clear(); }

void DosExit(int code) {
    // The latest first; by index, so that one that adds another leaves the
    // walk valid.
    for (std::size_t i = ExitProcs.size(); i-- > 0;) ExitProcs[i]();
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
