// A program run in a pty of 80 x 25 as the benchmark's operator meets it:
// spawned, fed keys, its answer read, its CPU time and memory read from /proc.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

int64_t NowNs();

struct Program {
    pid_t pid = -1;
    int master = -1;
    int64_t startedNs = 0;
};

Program Spawn(const std::vector<std::string>& argv, const std::string& folder);
// Reads what the program writes until it has been quiet for quietMs (after
// at least one byte, waited for up to firstMs); the time of the last byte.
int64_t ReadUntilQuiet(Program& program, int quietMs, int firstMs, uint64_t* bytes = nullptr);
// Reads what the program writes for durationMs; the updates counted are the
// bursts of output separated by a pause of at least gapMs.
int CountUpdates(Program& program, int durationMs, int gapMs, uint64_t* bytes);
// SIGTERM, then everything it still writes read until it is gone.
void Stop(Program& program);

// CPU time of the program so far, nanoseconds.
int64_t CpuNs(pid_t pid);
// A number of /proc/PID/status ("VmHWM:"), -1 when it is not there.
long StatusField(pid_t pid, const char* field);

// One key as an operator types it: sent, then the program's answer read.
// The CPU time it cost and the bytes it wrote.
struct KeyCost {
    int64_t cpuNs = 0;
    uint64_t bytes = 0;
};
KeyCost TypeKey(Program& program, const std::string& bytes);

// strace -c attached to the program while `work` runs; the number of calls.
struct SyscallCount {
    long total = -1;
    std::string table;
};
SyscallCount CountSyscalls(pid_t pid, const std::string& folder, void (*work)(void*), void* context);

double Median(std::vector<double> values);
