// User instructions per kind of key of the real binary, counted by
// callgrind: unlike the CPU time of a key they do not move from run to run
// or with what else the host runs, so a change to a key's path is weighed
// here. The program runs under valgrind in a pty on a log of 2900 entries,
// without and with Debian's MASTER.SCP, and the entries of the contest are
// typed into it key by key; a key costs what the program ran from the key
// to its next sleep. Usage:
//   ravn_key_instructions [--keep FOLDER] [RAVNLOG]
// With --keep the dumps stay in FOLDER/plain and FOLDER/scp, each beside a
// file "kinds" that names the key of every dump ("N echo", "N checked",
// "N other"); the session then also scrolls the log and ends with Alt-X, so
// that tools/function-order.py finds in them every function a session runs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "bench/program/pty_program.h"
#include "support/harness.h"

namespace {

constexpr int LoggedEntries = 2900;
constexpr int TypedEntries = 50; // the log ends at 2950 entries
constexpr const char* DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";

enum KeyKind { EchoOnly, Checked, KindCount };
constexpr const char* KindNames[] = {"echo", "checked", "other"};

// Callgrind writes what the program ran since the last dump each time it
// goes to sleep in ppoll (--dump-before=ppoll): FOLDER/callgrind.out.N, N
// counting from 1, its line "totals: N" the instructions of that wake.
struct Dumps {
    std::string folder;
    int seen = 0; // files read so far
    bool keep = false; // the kind of each dump written to FOLDER/kinds
};

std::string DumpName(const Dumps& dumps, int number) {
    return dumps.folder + "/callgrind.out." + std::to_string(number);
}

// The totals of the dumps written since the last look.
std::vector<long long> NewDumps(Dumps& dumps) {
    std::vector<long long> totals;
    for (;;) {
        std::ifstream in(DumpName(dumps, dumps.seen + 1));
        if (!in) return totals;
        ++dumps.seen;
        long long total = -1;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("totals: ", 0) == 0) total = std::atoll(line.c_str() + 8);
        totals.push_back(total);
    }
}

struct Counts {
    std::array<std::vector<double>, KindCount> perKey;
    int tickedKeys = 0; // keys whose wake a tick of the clock shared or split
};

// One key as the operator types it, its answer read until the program
// sleeps again. A key is counted when it was the only wake in that time.
void TypeCounted(Program& program, Dumps& dumps, const std::string& key, int kind, Counts& counts) {
    NewDumps(dumps);
    TypeKey(program, key);
    ReadUntilQuiet(program, 50, 50);
    const std::vector<long long> totals = NewDumps(dumps);
    if (dumps.keep) {
        std::ofstream kinds(dumps.folder + "/kinds", std::ios::app);
        for (std::size_t i = 0; i < totals.size(); ++i)
            kinds << dumps.seen - static_cast<int>(totals.size() - 1 - i) << ' '
                  << KindNames[totals.size() == 1 ? kind : KindCount] << '\n';
    }
    if (kind >= KindCount) return;
    if (totals.size() == 1 && totals[0] >= 0)
        counts.perKey[kind].push_back(static_cast<double>(totals[0]));
    else
        ++counts.tickedKeys;
}

// What a session does besides typing, for the functions it runs: the log
// scrolled to its top and back, then Alt-X answered with Y.
void EndSession(Program& program, Dumps& dumps, Counts& counts) {
    for (int i = 0; i < 20; ++i) TypeCounted(program, dumps, "\x1b[1;5H", KindCount, counts);
    TypeCounted(program, dumps, "\x1b[1;5F", KindCount, counts);
    TypeCounted(program, dumps, "\x1bx", KindCount, counts);
    TypeCounted(program, dumps, "y", KindCount, counts);
}

Counts CountKeys(const std::string& binary, const std::string& folder, const std::vector<std::string>& calls,
                 bool keep) {
    Counts counts;
    Dumps dumps{folder, 0, keep};
    // Names as linked, so that the kept dumps name the functions as the
    // linker knows them.
    Program program = Spawn({"valgrind", "--tool=callgrind", "--dump-before=ppoll", "--demangle=no",
                             "--callgrind-out-file=" + folder + "/callgrind.out", binary, "TEST"},
                            folder);
    ReadUntilQuiet(program, 500, 60000);
    for (int i = 1; i <= TypedEntries; ++i) {
        const TypedEntry entry = ContestEntry(LoggedEntries + i, calls);
        for (const std::string* text : {&entry.call, &entry.call2}) {
            for (std::size_t c = 0; c < text->size(); ++c)
                TypeCounted(program, dumps, std::string(1, (*text)[c]), c < 2 ? EchoOnly : Checked, counts);
            TypeCounted(program, dumps, "\r", KindCount, counts);
        }
        for (char c : entry.ctrl) TypeCounted(program, dumps, std::string(1, c), KindCount, counts);
        TypeCounted(program, dumps, "\r", KindCount, counts);
    }
    if (keep) EndSession(program, dumps, counts);
    Stop(program);
    return counts;
}

void PrepareFolder(const std::string& folder, const std::vector<std::string>& calls) {
    WriteContestFolder(folder, RAVN_SOURCE_DIR "/data/ZOVIDA.DAT", LoggedEntries, calls);
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// A check of a session once also makes what the checks share (the index
// of the calls one edit away): the dearest check is shown apart.
void Print(const char* name, const Counts& counts) {
    std::vector<double> checked = counts.perKey[Checked];
    const std::vector<double>& echo = counts.perKey[EchoOnly];
    std::sort(checked.begin(), checked.end());
    const double dearest = checked.empty() ? 0 : checked.back();
    if (!checked.empty()) checked.pop_back();
    std::printf("  %-32s %8.0f %8.0f %10.0f %8.0f %8.0f   (%zu and %zu keys, %d shared a tick)\n", name, Mean(checked),
                Median(checked), dearest, Mean(echo), Median(echo), checked.size() + 1, echo.size(),
                counts.tickedKeys);
}

} // namespace

int main(int argc, char** argv) {
    std::string keep;
    int arg = 1;
    if (arg + 1 < argc && std::string(argv[arg]) == "--keep") {
        keep = argv[arg + 1];
        arg += 2;
    }
    const std::string binary = arg < argc ? argv[arg] : RAVN_BINARY_DIR "/ravnlog";
    if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
        std::printf("no valgrind (Debian package valgrind): no instruction counts\n");
        return 0;
    }
    char pattern[] = "/tmp/ravn-key-instructions-XXXXXX";
    if (keep.empty() && mkdtemp(pattern) == nullptr) return 1;
    if (!keep.empty() && mkdir(keep.c_str(), 0700) != 0) {
        std::fprintf(stderr, "ravn_key_instructions: cannot make %s (it must not exist yet)\n", keep.c_str());
        return 1;
    }
    // The program runs in the folder: callgrind's file must be named whole.
    char* whole = keep.empty() ? nullptr : realpath(keep.c_str(), nullptr);
    const std::string top = whole != nullptr ? std::string(whole) : std::string(pattern);
    std::free(whole);
    const std::string folder = keep.empty() ? top : top + "/plain";
    const std::string scpFolder = top + "/scp";
    if ((!keep.empty() && mkdir(folder.c_str(), 0700) != 0) || mkdir(scpFolder.c_str(), 0700) != 0) return 1;
    const std::vector<std::string> calls = ContestCalls(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT");
    PrepareFolder(folder, calls);
    PrepareFolder(scpFolder, calls);
    const bool withDatabase = std::ifstream(DebianCalls).good();
    if (withDatabase) CopyWholeFile(DebianCalls, scpFolder + "/MASTER.SCP");
    std::printf("\nuser instructions per key (callgrind), %d entries typed into a log of %d: %s\n",
                TypedEntries, LoggedEntries, binary.c_str());
    std::printf("  %-32s %28s %17s\n", "", "checked character", "key that echoes");
    std::printf("  %-32s %8s %8s %10s %8s %8s\n", "", "mean", "median", "dearest", "mean", "median");
    const bool kept = !keep.empty();
    Print("without a known-calls database", CountKeys(binary, folder, calls, kept));
    if (withDatabase) Print("with MASTER.SCP", CountKeys(binary, scpFolder, calls, kept));
    if (kept) return 0;
    const std::string remove = "rm -rf '" + top + "'";
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}
