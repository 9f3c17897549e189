// Programs in a pty for the whole-program benchmark.
#include "bench/program/pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Runs a program as the child of a new pty, writes keys to the master end, times and counts what
// comes back, and samples its CPU time and status from /proc. Spawn fills a Program, whose pid and
// master the other functions use until Stop reaps the child and closes the descriptor. TypeKey
// joins the parts: a CPU sample, a write, ReadUntilQuiet, a second sample. Times are monotonic
// nanoseconds, good for differences only.
int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Program Spawn(const std::vector<std::string>& argv, const std::string& folder) {
    Program program;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    program.startedNs = NowNs();
    program.pid = forkpty(&program.master, nullptr, nullptr, &size);
    if (program.pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("RAVNLOG_SCP");
        unsetenv("RAVNLOG_RIG");
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when exec failed; _exit keeps the child from flushing its copy of the
        // parent's stdio buffers.
        _exit(127);
    }
    return program;
}

int64_t ReadUntilQuiet(Program& program, int quietMs, int firstMs, uint64_t* bytes) {
    char buffer[65536];
    int64_t last = -1;
    const int64_t giveUp = NowNs() + static_cast<int64_t>(firstMs) * 1000000;
    for (;;) {
        pollfd in{program.master, POLLIN, 0};
        int timeout = quietMs;
        // Until the first byte the wait shrinks towards one deadline; afterwards each read
        // restarts quietMs. The clamp matters, as a negative timeout would make poll wait forever.
        if (last < 0) timeout = static_cast<int>(std::max<int64_t>(0, (giveUp - NowNs()) / 1000000));
        if (poll(&in, 1, timeout) <= 0) return last;
        const ssize_t got = read(program.master, buffer, sizeof buffer);
        if (got <= 0) return last;
        last = NowNs();
        if (bytes != nullptr) *bytes += static_cast<uint64_t>(got);
    }
}

int CountUpdates(Program& program, int durationMs, int gapMs, uint64_t* bytes) {
    char buffer[65536];
    int updates = 0;
    int64_t last = -1;
    const int64_t end = NowNs() + static_cast<int64_t>(durationMs) * 1000000;
    while (NowNs() < end) {
        pollfd in{program.master, POLLIN, 0};
        // At least 1 ms, or the last fraction of a millisecond would round to 0 and spin.
        if (poll(&in, 1, static_cast<int>(std::max<int64_t>(1, (end - NowNs()) / 1000000))) <= 0) continue;
        const ssize_t got = read(program.master, buffer, sizeof buffer);
        if (got <= 0) break;
        const int64_t now = NowNs();
        // The pause is measured from the previous read, not from the burst's start: with gapMs 8,
        // reads at 0, 3, 6 and 20 ms make two updates.
        if (last < 0 || now - last >= static_cast<int64_t>(gapMs) * 1000000) ++updates;
        last = now;
        *bytes += static_cast<uint64_t>(got);
    }
    return updates;
}

void Stop(Program& program) {
    kill(program.pid, SIGTERM);
    char buffer[4096];
    // Drained before waitpid, since a program blocked on a full pty could not exit. The read fails
    // once the terminal's other end is closed.
    while (read(program.master, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(program.pid, &status, 0);
    close(program.master);
}

namespace {

std::string ProcFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int64_t CpuNs(pid_t pid) { return std::atoll(ProcFile(pid, "schedstat").c_str()); }

long StatusField(pid_t pid, const char* field) {
    const std::string status = ProcFile(pid, "status");
    const std::size_t at = status.find(field);
    // Takes the first match anywhere in the text, then skips one separator: "VmHWM:", a tab and
    // "5120 kB" give 5120.
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + std::strlen(field) + 1);
}

KeyCost TypeKey(Program& program, const std::string& bytes) {
    KeyCost cost;
    const int64_t cpu = CpuNs(program.pid);
    if (write(program.master, bytes.data(), bytes.size()) < 0) return cost;
    ReadUntilQuiet(program, 3, 500, &cost.bytes);
    cost.cpuNs = CpuNs(program.pid) - cpu;
    return cost;
}

SyscallCount CountSyscalls(pid_t pid, const std::string& folder, void (*work)(void*), void* context) {
    const std::string report = folder + "/strace.txt";
    const pid_t tracer = fork();
    if (tracer == 0) {
        const std::string target = std::to_string(pid);
        execlp("strace", "strace", "-q", "-c", "-o", report.c_str(), "-p", target.c_str(), nullptr);
        _exit(127);
    }
    usleep(300000); // attached
    work(context);
    usleep(100000);
    // strace writes its -c summary as it ends, so it is interrupted and reaped before the report
    // is read.
    kill(tracer, SIGINT);
    int status = 0;
    waitpid(tracer, &status, 0);
    SyscallCount count;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        count.table += "    " + line + "\n";
        if (line.find(" total") != std::string::npos) {
            std::istringstream fields(line);
            std::string percent, seconds, usecs, calls;
            // The calls are the fourth column: "100.00 0.004200 3 1400 total" gives 1400. Without
            // such a row the total stays -1.
            fields >> percent >> seconds >> usecs >> calls;
            count.total = std::atol(calls.c_str());
        }
    }
    return count;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle value: 1, 2, 3, 4 gives 3.
    return values.empty() ? 0 : values[values.size() / 2];
}
