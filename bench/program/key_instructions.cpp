// User instructions per kind of key of the real binary, counted by
// callgrind: unlike the CPU time of a key they do not move from run to run
// or with what else the host runs, so a change to a key's path is weighed
// here. The program runs under valgrind in a pty on a log of 2900 entries,
// without and with Debian's MASTER.SCP, and the entries of the contest are
// typed into it key by key; a key costs what the program ran from the key
// to its next sleep. Usage:
//   ravn_key_instructions [RAVNLOG]
#include <sys/stat.h>
#include <unistd.h>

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
constexpr int TypedEntries = 20;
constexpr const char* DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";

enum KeyKind { EchoOnly, Checked, KindCount };

// Callgrind writes what the program ran since the last dump each time it
// goes to sleep in ppoll (--dump-before=ppoll): FOLDER/callgrind.out.N, N
// counting from 1, its line "totals: N" the instructions of that wake.
struct Dumps {
    std::string folder;
    int seen = 0; // files read so far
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
    if (kind >= KindCount) return;
    if (totals.size() == 1 && totals[0] >= 0)
        counts.perKey[kind].push_back(static_cast<double>(totals[0]));
    else
        ++counts.tickedKeys;
}

Counts CountKeys(const std::string& binary, const std::string& folder, const std::vector<std::string>& calls) {
    Counts counts;
    Dumps dumps{folder};
    Program program = Spawn({"valgrind", "--tool=callgrind", "--dump-before=ppoll",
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
    Stop(program);
    return counts;
}

void CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

void PrepareFolder(const std::string& folder, const std::vector<std::string>& calls) {
    CopyFile(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT", folder + "/ZOVIDA.DAT");
    std::ofstream(folder + "/TEST.PAR", std::ios::binary) << ParText("SP9XYZ");
    std::ofstream(folder + "/TEST.LOG", std::ios::binary) << ContestLog(LoggedEntries, calls);
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

void Print(const char* name, const Counts& counts) {
    const std::vector<double>& checked = counts.perKey[Checked];
    const std::vector<double>& echo = counts.perKey[EchoOnly];
    std::printf("  %-32s %8.0f %8.0f %8.0f %8.0f   (%zu and %zu keys, %d shared a tick)\n", name, Mean(checked),
                Median(checked), Mean(echo), Median(echo), checked.size(), echo.size(), counts.tickedKeys);
}

} // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : RAVN_BINARY_DIR "/ravnlog";
    if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
        std::printf("no valgrind (Debian package valgrind): no instruction counts\n");
        return 0;
    }
    char pattern[] = "/tmp/ravn-key-instructions-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string folder = pattern;
    const std::string scpFolder = folder + "/scp";
    if (mkdir(scpFolder.c_str(), 0700) != 0) return 1;
    const std::vector<std::string> calls = ContestCalls(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT");
    PrepareFolder(folder, calls);
    PrepareFolder(scpFolder, calls);
    const bool withDatabase = std::ifstream(DebianCalls).good();
    if (withDatabase) CopyFile(DebianCalls, scpFolder + "/MASTER.SCP");
    std::printf("\nuser instructions per key (callgrind), %d entries typed into a log of %d: %s\n",
                TypedEntries, LoggedEntries, binary.c_str());
    std::printf("  %-32s %17s %17s\n", "", "checked character", "key that echoes");
    std::printf("  %-32s %8s %8s %8s %8s\n", "", "mean", "median", "mean", "median");
    Print("without a known-calls database", CountKeys(binary, folder, calls));
    if (withDatabase) Print("with MASTER.SCP", CountKeys(binary, scpFolder, calls));
    const std::string remove = "rm -rf '" + folder + "'";
    return std::system(remove.c_str()) == 0 ? 0 : 1;
}
