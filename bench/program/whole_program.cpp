// The whole program as an operator meets it: the real binary in a pty, a
// log of 2900 entries, a contest's worth of entries typed key by key, then
// an idle spell, a running scroll and the start-up of the full log. Every
// key goes in turn, the order turning with each key, to the program without
// a known-calls database, to the program with Debian's MASTER.SCP in its
// folder and to a floor that only reads a key and writes it back: this
// host's absolute figures move 3x in a day, their ratios hold. Each figure
// is printed beside its goal. Usage:
//   ravn_program_bench [RAVNLOG [FLOOR [BARE_NCURSES]]]
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/contest_log.h"
#include "bench/program/pty_program.h"
#include "scoring/known_calls.h"
#include "support/harness.h"

namespace {

constexpr int LoggedEntries = 2900;
constexpr int TypedEntries = 100; // the log ends full: 3000 entries
constexpr const char* DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";

enum KeyKind { EchoOnly, Checked, Saving, OtherKey, KindCount };

// The CPU time of a kind of key is its median: a key that met a busy
// moment of the host (a migration, another program's burst) does not count
// more than one that did not.
struct Figures {
    int keys = 0;
    uint64_t bytes = 0;
    std::vector<double> cpuUsOfKeys;
    void add(const KeyCost& cost) {
        ++keys;
        bytes += cost.bytes;
        cpuUsOfKeys.push_back(static_cast<double>(cost.cpuNs) / 1000);
    }
    double cpuUs() const { return Median(cpuUsOfKeys); }
    double bytesPerKey() const { return keys ? static_cast<double>(bytes) / keys : 0; }
};

// The programs that get every key, and what each kind of key cost each.
struct Contestants {
    std::vector<Program*> programs;
    std::vector<std::array<Figures, KindCount>> figures;
    int turn = 0;
    bool recording = true;
    const std::vector<std::string>* calls = nullptr;
    int firstEntry = 0, lastEntry = 0; // what TypeEntries types
};

void TypeToAll(Contestants& all, const std::string& key, KeyKind kind) {
    const int count = static_cast<int>(all.programs.size());
    for (int i = 0; i < count; ++i) {
        const int at = (all.turn + i) % count;
        const KeyCost cost = TypeKey(*all.programs[at], key);
        if (all.recording) all.figures[at][kind].add(cost);
    }
    ++all.turn;
}

// An entry typed: call, Enter, partner's call, Enter, exchange, Enter. The
// first two characters of a call only echo (the check starts at the third).
void TypeEntry(Contestants& all, const TypedEntry& entry) {
    for (const std::string* text : {&entry.call, &entry.call2}) {
        for (std::size_t i = 0; i < text->size(); ++i)
            TypeToAll(all, std::string(1, (*text)[i]), i < 2 ? EchoOnly : Checked);
        TypeToAll(all, "\r", OtherKey);
    }
    for (char c : entry.ctrl) TypeToAll(all, std::string(1, c), OtherKey);
    TypeToAll(all, "\r", Saving);
}

void TypeEntries(void* context) {
    Contestants& all = *static_cast<Contestants*>(context);
    for (int i = all.firstEntry; i <= all.lastEntry; ++i) TypeEntry(all, ContestEntry(LoggedEntries + i, *all.calls));
}

// Keys that only echo: two characters and two backspaces, again and again.
void TypeEchoKeys(void* context) {
    Contestants& all = *static_cast<Contestants*>(context);
    for (int i = 0; i < 50; ++i)
        for (const char* key : {"d", "l", "\x7f", "\x7f"}) TypeToAll(all, key, EchoOnly);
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
    std::printf("  %-46s %-26s %s\n", figure, measured.c_str(), goal.c_str());
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "1.23x (45.6 us)": the program's CPU per key over the floor's.
std::string Ratio(const Figures& program, const Figures& floor) {
    if (program.keys == 0 || floor.cpuUs() <= 0) return "n/a";
    return Format("%.2fx", program.cpuUs() / floor.cpuUs()) + Format(" (%.1f us)", program.cpuUs());
}

void CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

// A contest folder: the prefix list, the station, the 2900-entry log.
void PrepareFolder(const std::string& folder, const std::vector<std::string>& calls) {
    CopyFile(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT", folder + "/ZOVIDA.DAT");
    std::ofstream(folder + "/TEST.PAR", std::ios::binary) << ParText("SP9XYZ");
    std::ofstream(folder + "/TEST.LOG", std::ios::binary) << ContestLog(LoggedEntries, calls);
}

} // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : RAVN_BINARY_DIR "/ravnlog";
    const std::string floorBinary = argc > 2 ? argv[2] : RAVN_BINARY_DIR "/echo_floor";
    const std::string bare = argc > 3 ? argv[3] : RAVN_BINARY_DIR "/bare_ncurses";
    char pattern[] = "/tmp/ravn-program-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string folder = pattern;
    const std::string scpFolder = folder + "/scp";
    if (mkdir(scpFolder.c_str(), 0700) != 0) return 1;
    const std::vector<std::string> calls = ContestCalls(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT");
    PrepareFolder(folder, calls);
    PrepareFolder(scpFolder, calls);
    const bool withDatabase = ReadKnownCalls(DebianCalls).empty();
    const long databaseCalls = KnownCalls.CallCount;
    ResetKnownCalls();
    if (withDatabase) CopyFile(DebianCalls, scpFolder + "/MASTER.SCP");
    const std::vector<std::string> run = {binary, "TEST"};
    std::printf("ravnlog in a pty (xterm-256color, 80 x 25, C.UTF-8): %s\n", binary.c_str());
    if (!withDatabase) std::printf("no %s (Debian package hamradio-files): no figures with a database\n", DebianCalls);

    // The contest typed into the 2900-entry logs and keys that only echo:
    // the first half for the CPU and the bytes, the second half with strace
    // on the program without a database, for the system calls.
    Program plain = Spawn(run, folder);
    Program known = Spawn(run, scpFolder);
    Program floor = Spawn({floorBinary}, folder);
    Program pollFloor = Spawn({floorBinary, "--ppoll"}, folder);
    for (Program* program : {&plain, &known, &floor, &pollFloor}) ReadUntilQuiet(*program, 60, 5000);
    Contestants all;
    all.programs = {&plain, &floor, &pollFloor};
    if (withDatabase) all.programs.insert(all.programs.begin() + 1, &known);
    all.figures.resize(all.programs.size());
    const std::size_t floorAt = all.programs.size() - 2;
    all.calls = &calls;
    all.firstEntry = 1;
    all.lastEntry = TypedEntries / 2;
    TypeEntries(&all);
    TypeEchoKeys(&all);
    all.recording = false;
    all.firstEntry = TypedEntries / 2 + 1;
    all.lastEntry = TypedEntries;
    int before = all.turn;
    const SyscallCount entryCalls = CountSyscalls(plain.pid, folder, TypeEntries, &all);
    const int tracedKeys = all.turn - before;
    before = all.turn;
    const SyscallCount echoCalls = CountSyscalls(plain.pid, folder, TypeEchoKeys, &all);
    const int echoKeys = all.turn - before;
    // The database's memory: the two programs after the same keys.
    const long typedPeakKb = StatusField(plain.pid, "VmHWM:");
    const long knownPeakKb = withDatabase ? StatusField(known.pid, "VmHWM:") : -1;
    for (Program* program : {&plain, &known, &floor, &pollFloor}) Stop(*program);
    // Every typed entry is completed and on disk before the program ends.
    std::vector<TypedEntry> typedEntries;
    for (int i = 1; i <= TypedEntries; ++i) typedEntries.push_back(ContestEntry(LoggedEntries + i, calls));
    const LoggedCheck logged = CheckLogged(folder + "/TEST.LOG", LoggedEntries, typedEntries);
    const LoggedCheck knownLogged =
        withDatabase ? CheckLogged(scpFolder + "/TEST.LOG", LoggedEntries, typedEntries) : logged;

    // The full log: idle, then Ctrl-Home from its end.
    Program program = Spawn(run, folder);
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
    const long peakKb = StatusField(program.pid, "VmHWM:"); // started, idle, scrolled
    Stop(program);

    // Start-ups in turn, the order turning with each round.
    std::vector<double> startups, knownStartups, bareStartups;
    long barePeakKb = -1;
    for (int round = 0; round < 9; ++round)
        for (int i = 0; i < 3; ++i) switch ((round + i) % 3) {
            case 0: startups.push_back(StartupMs(run, folder)); break;
            case 1: if (withDatabase) knownStartups.push_back(StartupMs(run, scpFolder)); break;
            default: bareStartups.push_back(StartupMs({bare}, folder, &barePeakKb));
            }
    const double startup = Median(startups);

    const std::array<Figures, KindCount>& ravn = all.figures[0];
    const std::array<Figures, KindCount>& base = all.figures[floorAt];
    const std::array<Figures, KindCount>& pollBase = all.figures[floorAt + 1];
    const std::array<Figures, KindCount>* withCalls = withDatabase ? &all.figures[1] : nullptr;
    std::printf("\n  %-46s %-26s %s\n", "figure", "measured", "goal");
    std::printf("  CPU per key (median) over the floor's (the same keys, in turn; floor: read a key, write it\n"
                "  back)\n");
    Row("character with the partial check", Ratio(ravn[Checked], base[Checked]), "<= 1.3x");
    Row(("  with the " + std::to_string(databaseCalls) + "-call database").c_str(),
        withCalls ? Ratio((*withCalls)[Checked], base[Checked]) : "n/a", "<= 1.4x");
    Row("key that only echoes", Ratio(ravn[EchoOnly], base[EchoOnly]), "<= 1.2x");
    Row("  with the database", withCalls ? Ratio((*withCalls)[EchoOnly], base[EchoOnly]) : "n/a", "<= 1.2x");
    Row("Enter that saves the entry", Ratio(ravn[Saving], base[Saving]), "(its fsync stays)");
    Row("  the floor's own key", Format("%.1f us", base[EchoOnly].cpuUs()), "");
    Row("  a floor that waits in ppoll, as the program", Ratio(pollBase[EchoOnly], base[EchoOnly]), "");
    Row("key that only echoes, over that floor", Ratio(ravn[EchoOnly], pollBase[EchoOnly]), "");
    Row("character with the check, over that floor", Ratio(ravn[Checked], pollBase[Checked]), "");
    Row("peak RSS, 3000-entry log (idle, scrolled)", Format("%.2f MiB", peakKb / 1024.0),
        "<= 3.0 MiB (bare ncursesw " + Format("%.2f MiB)", barePeakKb / 1024.0));
    Row("  with the database (after the same keys)",
        withDatabase ? Format("+%.2f MiB", (knownPeakKb - typedPeakKb) / 1024.0) : "n/a", "<= +2 MiB");
    Row("start-up to the first full screen, 3000", Format("%.1f ms", startup),
        "<= bare + 1 ms (bare ncursesw " + Format("%.1f ms)", Median(bareStartups)));
    Row("  with the database", withDatabase ? Format("%+.1f ms", Median(knownStartups) - startup) : "n/a",
        "<= +10 ms");
    Row("system calls per key that only echoes",
        Format("%.2f", echoKeys ? static_cast<double>(echoCalls.total) / echoKeys : -1), "<= 4");
    Row("system calls per typed key, whole entries",
        Format("%.2f", tracedKeys > 0 ? static_cast<double>(entryCalls.total) / tracedKeys : -1),
        "(entry saved on Enter)");
    Row("bytes to the terminal per key (echo only)", Format("%.1f", ravn[EchoOnly].bytesPerKey()), "<= 12");
    Row("bytes per character with the partial check", Format("%.1f", ravn[Checked].bytesPerKey()), "");
    Row("wake-ups per second while idle (10 s)", Format("%.1f", static_cast<double>(switches) / idleSeconds),
        "<= 2");
    Row("terminal output while idle", Format("%.1f B/s", static_cast<double>(idleBytes) / idleSeconds),
        "<= 20 B/s");
    Row("running scroll (Ctrl-Home), steps a second",
        Format("%.1f", slowSteps / 3.0) + ", after 3 s " + Format("%.1f", fastSteps / 3.0),
        "about 30, then 60 (a held arrow key)");
    Row("  bytes and CPU per step",
        Format("%.0f B", scrollSteps > 0 ? static_cast<double>(scrollBytes) / scrollSteps : -1) + ", " +
            Format("%.0f us", scrollSteps > 0 ? scrollCpuUs / scrollSteps : -1),
        "<= 500 B");
    Row("typed entries in the .LOG, in order",
        std::to_string(logged.matching) + " and " + std::to_string(knownLogged.matching) + " of " +
            std::to_string(TypedEntries),
        "all, in both");
    std::printf("\nsystem calls of the keys that only echo (strace -c):\n%s", echoCalls.table.c_str());
    std::printf("system calls of the whole entries (strace -c):\n%s", entryCalls.table.c_str());
    std::string remove = "rm -rf '" + folder + "'";
    const bool removed = std::system(remove.c_str()) == 0;
    const bool allLogged = logged.matching == TypedEntries && logged.reached == TypedEntries &&
                           knownLogged.matching == TypedEntries && knownLogged.reached == TypedEntries;
    return removed && allLogged ? 0 : 1;
}
