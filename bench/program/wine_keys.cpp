// The Windows part of make bench: the cost of a key of ravnlog.exe beside
// a floor .exe that only reads a key with ReadConsoleInputW and writes it
// back as one cell with WriteConsoleOutputW (bench/program/console_floor.cpp).
// Each runs under Wine in a pty of 80 x 25 of its own (Wine in a terminal,
// as the tmux tests run it) and in a Wine prefix of its own, so that each
// has a wineserver of its own; ravnlog.exe twice, on a log of 2900 entries
// without and with Debian's MASTER.SCP. Every key goes to each in turn, the
// order turning with every key, and what a key cost is the CPU time of all
// the prefix's processes (the program, Wine's console host for the terminal,
// the wineserver): under Wine that is Wine's cost too. Beside it the
// program's process alone. A kind of key is its median. Usage:
//   ravn_wine_bench RAVNLOG_EXE CONSOLE_FLOOR_EXE
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "bench/program/pty_program.h"
#include "support/harness.h"

namespace {

constexpr const char* Wine = "/usr/lib/wine/wine64";
constexpr const char* WineServer = "/usr/lib/wine/wineserver";
constexpr const char* DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";
constexpr int LoggedEntries = 2900;
constexpr int TypedEntries = 40;
constexpr int EchoRounds = 25; // four keys each
// Wine's console host passes a key on and draws in steps of its own: an
// answer is whole once the pty has been quiet this long.
constexpr int AnswerQuietMs = 25;

enum KeyKind { EchoOnly, Checked, KindCount };
enum Share { WholeWine, ProcessAlone, ShareCount };

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every thread's time on a CPU, nanoseconds (Wine's processes have several).
int64_t ThreadsCpuNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return 0;
    int64_t total = 0;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.') total += std::atoll(ReadText(tasks + "/" + entry->d_name + "/schedstat").c_str());
    closedir(folder);
    return total;
}

// The processes that run in a Wine prefix: its wineserver and every Windows
// process, the console host among them, carry WINEPREFIX in their
// environment.
std::vector<pid_t> PrefixProcesses(const std::string& prefix) {
    const std::string mark = "WINEPREFIX=" + prefix;
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return pids;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        const std::string environment = ReadText("/proc/" + std::to_string(pid) + "/environ");
        for (std::size_t at = 0; at < environment.size();) {
            std::size_t end = environment.find('\0', at);
            if (end == std::string::npos) end = environment.size();
            if (environment.compare(at, end - at, mark) == 0) {
                pids.push_back(pid);
                break;
            }
            at = end + 1;
        }
    }
    closedir(proc);
    return pids;
}

struct WineProgram {
    std::string name;
    std::string prefix;
    Program program;
    std::vector<pid_t> processes; // of the prefix, once started
    std::array<std::vector<double>, KindCount> cpuUs[ShareCount];
};

void MakePrefix(const std::string& prefix) {
    const std::string command = "WINEPREFIX='" + prefix + "' WINEDEBUG=-all timeout 120 " + Wine +
                                " wineboot --init >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "wineboot failed for %s\n", prefix.c_str());
}

void Start(WineProgram& wine, const std::vector<std::string>& args, const std::string& folder) {
    std::vector<std::string> argv = {"/usr/bin/env", "WINEPREFIX=" + wine.prefix, "WINEDEBUG=-all", Wine};
    argv.insert(argv.end(), args.begin(), args.end());
    wine.program = Spawn(argv, folder);
    ReadUntilQuiet(wine.program, 500, 60000);
    wine.processes = PrefixProcesses(wine.prefix);
}

void End(WineProgram& wine) {
    const std::string command = "WINEPREFIX='" + wine.prefix + "' " + WineServer + " -k 2>/dev/null";
    if (std::system(command.c_str()) != 0) kill(wine.program.pid, SIGKILL);
    int status = 0;
    waitpid(wine.program.pid, &status, 0);
    close(wine.program.master);
}

int64_t PrefixCpuNs(const WineProgram& wine) {
    int64_t total = 0;
    for (const pid_t pid : wine.processes) total += ThreadsCpuNs(pid);
    return total;
}

void TypeKey(WineProgram& wine, const std::string& key, KeyKind kind) {
    const int64_t whole = PrefixCpuNs(wine);
    const int64_t alone = ThreadsCpuNs(wine.program.pid);
    if (write(wine.program.master, key.data(), key.size()) < 0) return;
    ReadUntilQuiet(wine.program, AnswerQuietMs, 1000);
    wine.cpuUs[WholeWine][kind].push_back(static_cast<double>(PrefixCpuNs(wine) - whole) / 1000);
    wine.cpuUs[ProcessAlone][kind].push_back(static_cast<double>(ThreadsCpuNs(wine.program.pid) - alone) / 1000);
}

struct Contestants {
    std::vector<WineProgram*> programs;
    int turn = 0;
};

void TypeToAll(Contestants& all, const std::string& key, int kind) {
    const int count = static_cast<int>(all.programs.size());
    for (int i = 0; i < count; ++i) {
        WineProgram& wine = *all.programs[(all.turn + i) % count];
        if (kind < KindCount)
            TypeKey(wine, key, static_cast<KeyKind>(kind));
        else { // a key whose cost is not counted (Enter, the exchange)
            if (write(wine.program.master, key.data(), key.size()) < 0) return;
            ReadUntilQuiet(wine.program, AnswerQuietMs, 1000);
        }
    }
    ++all.turn;
}

constexpr int Uncounted = KindCount;

// As the Linux part: the first two characters of a call only echo, the
// check starts at the third.
void TypeEntry(Contestants& all, const TypedEntry& entry) {
    for (const std::string* text : {&entry.call, &entry.call2}) {
        for (std::size_t i = 0; i < text->size(); ++i)
            TypeToAll(all, std::string(1, (*text)[i]), i < 2 ? EchoOnly : Checked);
        TypeToAll(all, "\r", Uncounted);
    }
    for (char c : entry.ctrl) TypeToAll(all, std::string(1, c), Uncounted);
    TypeToAll(all, "\r", Uncounted);
}

void PrepareFolder(const std::string& folder, const std::vector<std::string>& calls) {
    mkdir(folder.c_str(), 0700);
    WriteContestFolder(folder, RAVN_SOURCE_DIR "/data/ZOVIDA.DAT", LoggedEntries, calls);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Ratio(const WineProgram& program, const WineProgram& floor, Share share, KeyKind kind) {
    const double floorUs = Median(floor.cpuUs[share][kind]);
    if (program.cpuUs[share][kind].empty() || floorUs <= 0) return "n/a";
    const double us = Median(program.cpuUs[share][kind]);
    return Format("%.2fx", us / floorUs) + Format(" (%.0f us)", us);
}

void Row(const char* figure, const std::string& measured, const std::string& goal) {
    std::printf("  %-46s %-26s %s\n", figure, measured.c_str(), goal.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ravn_wine_bench RAVNLOG_EXE CONSOLE_FLOOR_EXE\n");
        return 2;
    }
    if (access(Wine, X_OK) != 0) {
        std::printf("no %s (Debian package wine64): no figures of the Windows program\n", Wine);
        return 0;
    }
    // The programs start in their contest folders.
    char* program = realpath(argv[1], nullptr);
    char* floorProgram = realpath(argv[2], nullptr);
    if (program == nullptr || floorProgram == nullptr) {
        std::fprintf(stderr, "ravn_wine_bench: no %s\n", program == nullptr ? argv[1] : argv[2]);
        return 2;
    }
    char pattern[] = "/tmp/ravn-wine-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string folder = pattern;
    const std::vector<std::string> calls = ContestCalls(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT");
    const bool withDatabase = access(DebianCalls, R_OK) == 0;
    PrepareFolder(folder + "/plain", calls);
    PrepareFolder(folder + "/scp", calls);
    if (withDatabase) CopyWholeFile(DebianCalls, folder + "/scp/MASTER.SCP");
    mkdir((folder + "/floor").c_str(), 0700);

    WineProgram plain{"ravnlog.exe", folder + "/prefix-plain", {}, {}, {}};
    WineProgram known{"ravnlog.exe with MASTER.SCP", folder + "/prefix-scp", {}, {}, {}};
    WineProgram floor{"console floor", folder + "/prefix-floor", {}, {}, {}};
    std::vector<WineProgram*> programs = {&plain, &floor};
    if (withDatabase) programs.insert(programs.begin() + 1, &known);
    std::printf("ravnlog.exe under Wine in a pty (xterm-256color, 80 x 25): %s\n", program);
    for (WineProgram* wine : programs) MakePrefix(wine->prefix);
    Start(plain, {program, "TEST"}, folder + "/plain");
    if (withDatabase) Start(known, {program, "TEST"}, folder + "/scp");
    Start(floor, {floorProgram}, folder + "/floor");

    Contestants all;
    all.programs = programs;
    for (int i = 1; i <= TypedEntries; ++i) TypeEntry(all, ContestEntry(LoggedEntries + i, calls));
    for (int i = 0; i < EchoRounds; ++i)
        for (const char* key : {"d", "l", "\x7f", "\x7f"}) TypeToAll(all, key, EchoOnly);
    for (WineProgram* wine : programs) End(*wine);
    const std::size_t logged = ReadFileBytes(folder + "/plain/TEST.LOG").size() / sizeof(QsoRecord);

    std::printf("\n  %-46s %-26s %s\n", "figure", "measured", "goal (Linux's)");
    std::printf("  CPU per key (median) over the floor's, the whole Wine of each (the program, Wine's\n"
                "  console host, the wineserver)\n");
    Row("key that only echoes", Ratio(plain, floor, WholeWine, EchoOnly), "<= 1.2x");
    Row("  with the database", withDatabase ? Ratio(known, floor, WholeWine, EchoOnly) : "n/a", "<= 1.2x");
    Row("character with the partial check", Ratio(plain, floor, WholeWine, Checked), "<= 1.3x");
    Row("  with the database", withDatabase ? Ratio(known, floor, WholeWine, Checked) : "n/a", "<= 1.4x");
    Row("  the floor's own key", Format("%.0f us", Median(floor.cpuUs[WholeWine][EchoOnly])), "");
    std::printf("  the program's process alone over the floor's process alone\n");
    Row("key that only echoes", Ratio(plain, floor, ProcessAlone, EchoOnly), "");
    Row("  with the database", withDatabase ? Ratio(known, floor, ProcessAlone, EchoOnly) : "n/a", "");
    Row("character with the partial check", Ratio(plain, floor, ProcessAlone, Checked), "");
    Row("  with the database", withDatabase ? Ratio(known, floor, ProcessAlone, Checked) : "n/a", "");
    Row("  the floor's process's own key", Format("%.0f us", Median(floor.cpuUs[ProcessAlone][EchoOnly])), "");
    Row("typed entries in the .LOG", std::to_string(logged - LoggedEntries) + " of " + std::to_string(TypedEntries),
        "all");
    const std::string remove = "rm -rf '" + folder + "'";
    const bool removed = std::system(remove.c_str()) == 0;
    std::free(program);
    std::free(floorProgram);
    return removed && logged == LoggedEntries + TypedEntries ? 0 : 1;
}
