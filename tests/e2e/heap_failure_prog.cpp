// Memory that cannot be had, in the program's own allocations: the log's
// slots (a new(std::nothrow)) and a pop-up (a plain new). The global
// operator new is replaced here so that the next request fails, as a large
// one does while small ones are still met; as the C++ library's own, it
// calls the installed new-handler before it gives up, and the nothrow forms
// return null for whatever that throws. For each case
// prints the exit code, the report, how often the exit procedures ran and
// whether the contest lock was still held when they did.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/popup.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "platform/program_end.h"

namespace {

bool FailNextAllocation = false;
int ExitProcRuns = 0;
bool LockHeldAtEnd = false;
std::string ReportAtEnd;

// Added after the lock's own, so it runs before the lock is given back.
void NoteEnd() {
    ++ExitProcRuns;
    LockHeldAtEnd = DosFileExists("TEST.LCK");
    ReportAtEnd = RunErrorReport;
}

void* Allocate(std::size_t size) {
    for (;;) {
        if (!FailNextAllocation)
            if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
        FailNextAllocation = false;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void Run(const char* name, void (*body)()) {
    ExitProcRuns = 0;
    LockHeldAtEnd = false;
    ReportAtEnd.clear();
    RunErrorReport.clear();
    if (!DosLockContest("TEST")) {
        std::printf("%s: no lock\n", name);
        return;
    }
    AddExitProc(NoteEnd);
    int code = 0;
    FailNextAllocation = true;
    try {
        EndOnHeapOverflow(body);
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    std::printf("%s: exit %d, ends %d, lock held %s, report %s, at end %s\n", name, code, ExitProcRuns,
                LockHeldAtEnd ? "yes" : "no", RunErrorReport.c_str(), ReportAtEnd.c_str());
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

int main() {
    Run("log slots", AllocateLog);
    Run("pop-up", [] { OpenPopup(10, 5, 50, 15, " POP-UP ", 11, 12); });
    return 0;
}
