// The whole program as an operator meets it: the real binary in a pty, a
// log of 2900 entries, a contest's worth of entries typed key by key, then
// an idle spell, a running scroll and the start-up of the full log. Each
// figure is printed beside its goal. Usage:
//   ravn_program_bench [RAVNLOG [BARE_NCURSES]]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "support/harness.h"

namespace {

constexpr int LoggedEntries = 2900;
constexpr int TypedEntries = 100; // the log ends full: 3000 entries

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Program {
    pid_t pid = -1;
    int master = -1;
    int64_t startedNs = 0;
    uint64_t bytesRead = 0;
};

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
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return program;
}

// Reads what the program writes until it has been quiet for quietMs (after
// at least one byte, waited for up to firstMs); the time of the last byte.
int64_t ReadUntilQuiet(Program& program, int quietMs, int firstMs, uint64_t* bytes = nullptr) {
    char buffer[65536];
    int64_t last = -1;
    const int64_t giveUp = NowNs() + static_cast<int64_t>(firstMs) * 1000000;
    for (;;) {
        pollfd in{program.master, POLLIN, 0};
        int timeout = quietMs;
        if (last < 0) timeout = static_cast<int>(std::max<int64_t>(0, (giveUp - NowNs()) / 1000000));
        if (poll(&in, 1, timeout) <= 0) return last;
        const ssize_t got = read(program.master, buffer, sizeof buffer);
        if (got <= 0) return last;
        last = NowNs();
        program.bytesRead += static_cast<uint64_t>(got);
        if (bytes != nullptr) *bytes += static_cast<uint64_t>(got);
    }
}

// Reads what the program writes for durationMs; the updates counted are the
// bursts of output separated by a pause of at least gapMs.
int CountUpdates(Program& program, int durationMs, int gapMs, uint64_t* bytes) {
    char buffer[65536];
    int updates = 0;
    int64_t last = -1;
    const int64_t end = NowNs() + static_cast<int64_t>(durationMs) * 1000000;
    while (NowNs() < end) {
        pollfd in{program.master, POLLIN, 0};
        if (poll(&in, 1, static_cast<int>(std::max<int64_t>(1, (end - NowNs()) / 1000000))) <= 0) continue;
        const ssize_t got = read(program.master, buffer, sizeof buffer);
        if (got <= 0) break;
        const int64_t now = NowNs();
        if (last < 0 || now - last >= static_cast<int64_t>(gapMs) * 1000000) ++updates;
        last = now;
        program.bytesRead += static_cast<uint64_t>(got);
        *bytes += static_cast<uint64_t>(got);
    }
    return updates;
}

void Stop(Program& program) {
    kill(program.pid, SIGTERM);
    char buffer[4096];
    while (read(program.master, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(program.pid, &status, 0);
    close(program.master);
}

std::string ProcFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// CPU time of the program so far, nanoseconds.
int64_t CpuNs(pid_t pid) { return std::atoll(ProcFile(pid, "schedstat").c_str()); }

long StatusField(pid_t pid, const char* field) {
    const std::string status = ProcFile(pid, "status");
    const std::size_t at = status.find(field);
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + std::strlen(field) + 1);
}

// strace -c attached to the program while `work` runs; the number of calls.
struct SyscallCount {
    long total = -1;
    std::string table;
};

template <typename Work>
SyscallCount CountSyscalls(pid_t pid, const std::string& folder, Work work) {
    const std::string report = folder + "/strace.txt";
    const pid_t tracer = fork();
    if (tracer == 0) {
        const std::string target = std::to_string(pid);
        execlp("strace", "strace", "-q", "-c", "-o", report.c_str(), "-p", target.c_str(), nullptr);
        _exit(127);
    }
    usleep(300000); // attached
    work();
    usleep(100000);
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
            fields >> percent >> seconds >> usecs >> calls;
            count.total = std::atol(calls.c_str());
        }
    }
    return count;
}

struct KeyFigures {
    int keys = 0;
    int64_t cpuNs = 0;
    uint64_t bytes = 0;
    void add(int64_t cpu, uint64_t written) {
        ++keys;
        cpuNs += cpu;
        bytes += written;
    }
    double cpuUs() const { return keys ? static_cast<double>(cpuNs) / keys / 1000 : 0; }
    double bytesPerKey() const { return keys ? static_cast<double>(bytes) / keys : 0; }
};

// One key as an operator types it: sent, then the program's answer read.
void TypeKey(Program& program, const std::string& bytes, KeyFigures* figures) {
    const int64_t cpu = CpuNs(program.pid);
    uint64_t written = 0;
    if (write(program.master, bytes.data(), bytes.size()) < 0) return;
    ReadUntilQuiet(program, 3, 500, &written);
    if (figures != nullptr) figures->add(CpuNs(program.pid) - cpu, written);
}

struct Typing {
    KeyFigures all, echo, characters;
};

// An entry typed: call, Enter, partner's call, Enter, exchange, Enter. The
// first two characters of the call only echo (the check starts at the third).
void TypeEntry(Program& program, const TypedEntry& entry, Typing& typing) {
    const auto typeText = [&](const std::string& text, bool isCall) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            KeyFigures key;
            TypeKey(program, std::string(1, text[i]), &key);
            typing.all.add(key.cpuNs, key.bytes);
            typing.characters.add(key.cpuNs, key.bytes);
            if (isCall && i < 2) typing.echo.add(key.cpuNs, key.bytes);
        }
        TypeKey(program, "\r", &typing.all);
    };
    typeText(entry.call, true);
    typeText(entry.call2, false);
    typeText(entry.ctrl, false);
}

// The entries past the first `logged` of a .LOG that reached the disk, and
// how many of them are the typed ones in their order (call, partner's call).
struct LoggedCheck {
    int reached = 0;
    int matching = 0;
};

LoggedCheck CheckLogged(const std::string& path, int logged, const std::vector<TypedEntry>& typed) {
    const std::string bytes = ReadFileBytes(path);
    LoggedCheck check;
    check.reached = static_cast<int>(bytes.size() / sizeof(QsoRecord)) - logged;
    for (int i = 0; i < check.reached && i < static_cast<int>(typed.size()); ++i) {
        QsoRecord record;
        std::memcpy(&record, bytes.data() + (logged + i) * sizeof(QsoRecord), sizeof record);
        if (record.Call == std::string_view(typed[i].call).substr(0, 14) &&
            record.Call2 == std::string_view(typed[i].call2).substr(0, 14))
            ++check.matching;
    }
    return check;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Start-up to the first full screen: the last byte of the first burst of
// output. Also the peak resident size once started.
double StartupMs(const std::vector<std::string>& argv, const std::string& folder, long* peakKb = nullptr) {
    Program program = Spawn(argv, folder);
    const int64_t last = ReadUntilQuiet(program, 60, 5000);
    if (peakKb != nullptr) *peakKb = StatusField(program.pid, "VmHWM:");
    Stop(program);
    return last < 0 ? -1 : static_cast<double>(last - program.startedNs) / 1e6;
}

void Row(const char* figure, const std::string& measured, const std::string& goal) {
    std::printf("  %-44s %-22s %s\n", figure, measured.c_str(), goal.c_str());
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : RAVN_BINARY_DIR "/ravnlog";
    const std::string bare = argc > 2 ? argv[2] : RAVN_BINARY_DIR "/bare_ncurses";
    char pattern[] = "/tmp/ravn-program-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string folder = pattern;
    const std::string prefixList = RAVN_SOURCE_DIR "/data/ZOVIDA.DAT";
    const std::vector<std::string> calls = ContestCalls(prefixList);
    {
        std::ifstream in(prefixList, std::ios::binary);
        std::ofstream out(folder + "/ZOVIDA.DAT", std::ios::binary);
        out << in.rdbuf();
    }
    std::ofstream(folder + "/TEST.PAR", std::ios::binary) << ParText("SP9XYZ");
    std::ofstream(folder + "/TEST.LOG", std::ios::binary) << ContestLog(LoggedEntries, calls);
    const std::vector<std::string> run = {binary, "TEST"};
    std::printf("ravnlog in a pty (xterm-256color, 80 x 25, C.UTF-8): %s\n", binary.c_str());

    // The contest typed into the 2900-entry log: the first half for the CPU
    // and the bytes, the second half under strace for the system calls.
    Program program = Spawn(run, folder);
    ReadUntilQuiet(program, 60, 5000);
    Typing typing;
    for (int i = 1; i <= TypedEntries / 2; ++i) TypeEntry(program, ContestEntry(LoggedEntries + i, calls), typing);
    Typing traced;
    const SyscallCount entryCalls = CountSyscalls(program.pid, folder, [&] {
        for (int i = TypedEntries / 2 + 1; i <= TypedEntries; ++i)
            TypeEntry(program, ContestEntry(LoggedEntries + i, calls), traced);
    });
    // Every typed entry is completed and on disk before the program ends.
    std::vector<TypedEntry> typedEntries;
    for (int i = 1; i <= TypedEntries; ++i) typedEntries.push_back(ContestEntry(LoggedEntries + i, calls));
    const LoggedCheck logged = CheckLogged(folder + "/TEST.LOG", LoggedEntries, typedEntries);
    // Keys that only echo: two characters and two backspaces, again and again.
    KeyFigures echoOnly;
    const SyscallCount echoCalls = CountSyscalls(program.pid, folder, [&] {
        for (int i = 0; i < 50; ++i)
            for (const char* key : {"d", "l", "\x7f", "\x7f"}) TypeKey(program, key, &echoOnly);
    });
    Stop(program);

    // The full log: idle, then Ctrl-Home from its end.
    program = Spawn(run, folder);
    ReadUntilQuiet(program, 60, 5000);
    const long switchesBefore = StatusField(program.pid, "voluntary_ctxt_switches:");
    uint64_t idleBytes = 0;
    const int64_t idleStart = NowNs();
    while (NowNs() - idleStart < 10000000000LL) ReadUntilQuiet(program, 200, 200, &idleBytes);
    const double idleSeconds = static_cast<double>(NowNs() - idleStart) / 1e9;
    const long switches = StatusField(program.pid, "voluntary_ctxt_switches:") - switchesBefore;
    // Ctrl-Home, three seconds at the slow pace and three at the fast one,
    // then a key stops it.
    const int64_t scrollCpu = CpuNs(program.pid);
    uint64_t scrollBytes = 0;
    if (write(program.master, "\x1b[1;5H", 6) < 0) return 1;
    const int slowSteps = CountUpdates(program, 3000, 8, &scrollBytes);
    const int fastSteps = CountUpdates(program, 3000, 6, &scrollBytes);
    const double scrollCpuUs = static_cast<double>(CpuNs(program.pid) - scrollCpu) / 1e3;
    if (write(program.master, "x", 1) < 0) return 1;
    ReadUntilQuiet(program, 100, 1000);
    const int scrollSteps = slowSteps + fastSteps;
    const long peakKb = StatusField(program.pid, "VmHWM:");
    Stop(program);

    std::vector<double> startups, bareStartups;
    long barePeakKb = -1;
    for (int i = 0; i < 7; ++i) {
        startups.push_back(StartupMs(run, folder));
        bareStartups.push_back(StartupMs({bare}, folder, &barePeakKb));
    }
    const double startup = Median(startups);
    const double bareStartup = Median(bareStartups);

    // The yardstick of a key: the bare ncursesw program reading and echoing it.
    program = Spawn({bare}, folder);
    ReadUntilQuiet(program, 60, 5000);
    KeyFigures bareKeys;
    for (int i = 0; i < 200; ++i) TypeKey(program, std::string(1, static_cast<char>('a' + i % 26)), &bareKeys);
    Stop(program);

    const double keys = traced.all.keys;
    std::printf("\n  %-44s %-22s %s\n", "figure", "measured", "goal");
    Row("CPU per typed key, 2900-entry log", Format("%.1f us", typing.all.cpuUs()),
        "<= 30 us (bare ncursesw echo " + Format("%.1f us)", bareKeys.cpuUs()));
    Row("  of which characters (partial check on)", Format("%.1f us", typing.characters.cpuUs()), "");
    Row("  of which keys that only echo", Format("%.1f us", typing.echo.cpuUs()), "");
    Row("system calls per key that only echoes",
        Format("%.2f", echoOnly.keys ? static_cast<double>(echoCalls.total) / echoOnly.keys : -1), "<= 4");
    Row("system calls per typed key, whole entries",
        Format("%.2f", keys > 0 ? static_cast<double>(entryCalls.total) / keys : -1), "(entry saved on Enter)");
    Row("bytes to the terminal per key (echo only)", Format("%.1f", echoOnly.bytesPerKey()), "<= 12");
    Row("bytes per typed character of a call's start", Format("%.1f", typing.echo.bytesPerKey()), "");
    Row("bytes per typed key, whole entries", Format("%.1f", typing.all.bytesPerKey()), "");
    Row("wake-ups per second while idle (10 s)", Format("%.1f", static_cast<double>(switches) / idleSeconds),
        "<= 2");
    Row("terminal output while idle", Format("%.1f B/s", static_cast<double>(idleBytes) / idleSeconds),
        "<= 20 B/s");
    Row("peak RSS, 3000-entry log", Format("%.2f MiB", peakKb / 1024.0),
        "<= 3.0 MiB (bare ncursesw " + Format("%.2f MiB)", barePeakKb / 1024.0));
    Row("start-up to the first full screen, 3000", Format("%.1f ms", startup),
        "<= bare + 1 ms (bare ncursesw " + Format("%.1f ms)", bareStartup));
    Row("running scroll (Ctrl-Home), steps a second",
        Format("%.1f", slowSteps / 3.0) + ", after 3 s " + Format("%.1f", fastSteps / 3.0),
        "about 30, then 60 (a held arrow key)");
    Row("  bytes and CPU per step",
        Format("%.0f B", scrollSteps > 0 ? static_cast<double>(scrollBytes) / scrollSteps : -1) + ", " +
            Format("%.0f us", scrollSteps > 0 ? scrollCpuUs / scrollSteps : -1),
        "<= 500 B");
    Row("typed entries in the .LOG, in order",
        std::to_string(logged.matching) + " of " + std::to_string(TypedEntries),
        "all (" + std::to_string(logged.reached) + " entries written)");
    std::printf("\nsystem calls of the keys that only echo (strace -c):\n%s", echoCalls.table.c_str());
    std::printf("system calls of the whole entries (strace -c):\n%s", entryCalls.table.c_str());
    std::string remove = "rm -rf '" + folder + "'";
    const bool removed = std::system(remove.c_str()) == 0;
    return removed && logged.matching == TypedEntries && logged.reached == TypedEntries ? 0 : 1;
}
