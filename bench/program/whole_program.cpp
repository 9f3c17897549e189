// The whole program as an operator meets it: the real binary in a pty, a
// log of 2900 entries, a contest's worth of entries typed key by key, then
// an idle spell, a running scroll and the start-up of the full log. Every
// key goes in turn to the program without a known-calls database, to the
// program with Debian's MASTER.SCP in its folder and to a floor that only
// reads a key and writes it back (and to the floor that first waits in
// ppoll): this host's absolute figures move 3x in a day, their ratios hold.
// A program run right after another copy of the same binary finds its code
// warm and costs 10-15 % less, so the order alternates a copy of ravnlog
// and a floor, and it turns by two with each key (each copy of ravnlog
// first and third by turns). The keys are typed in three rounds, each into
// programs started afresh on the 2900 entries; a ratio is the median of
// the three, printed with their spread and the floor's median CPU for
// that kind of key. Everything runs on one CPU, the one the benchmark
// starts on: a key's cost does not depend on which core each program
// landed on, and every program finds the caches as the others left them,
// as a program woken once per key does. Each figure is printed beside its
// goal. Usage:
//   ravn_program_bench [RAVNLOG [FLOOR [BARE_NCURSES]]]
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
constexpr int Rounds = 3;
// The host's floor over a round: the medians of its stretches of keys.
constexpr int FloorStretch = 100;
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

// The programs that get every key, in their order: ravnlog, floor,
// ravnlog, floor.
enum Contestant { Plain, Floor, Known, PollFloor, ContestantCount };
using KindFigures = std::array<Figures, KindCount>;

// What each kind of key cost each program, and the floor's every key in
// the order typed.
struct Contestants {
    std::array<Program*, ContestantCount> programs{};
    std::array<KindFigures, ContestantCount> figures;
    std::vector<double> floorUs;
    int turn = 0;
    bool recording = true;
    const std::vector<std::string>* calls = nullptr;
    int firstEntry = 0, lastEntry = 0; // what TypeEntries types
};

// Turning by two keeps every copy of ravnlog right after a floor, and
// every floor right after ravnlog.
void TypeToAll(Contestants& all, const std::string& key, KeyKind kind) {
    for (int i = 0; i < ContestantCount; ++i) {
        const int at = (2 * all.turn + i) % ContestantCount;
        const KeyCost cost = TypeKey(*all.programs[at], key);
        if (!all.recording) continue;
        all.figures[at][kind].add(cost);
        if (at == Floor) all.floorUs.push_back(static_cast<double>(cost.cpuNs) / 1000);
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
    std::printf("  %-46s %-36s %s\n", figure, measured.c_str(), goal.c_str());
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A contest folder: the prefix list, the station, the 2900-entry log.
void PrepareFolder(const std::string& folder, const std::vector<std::string>& calls) {
    WriteContestFolder(folder, RAVN_SOURCE_DIR "/data/ZOVIDA.DAT", LoggedEntries, calls);
}

// One round of typing: the first half of the entries and the keys that
// only echo into programs started on the 2900 entries, for the CPU and the
// bytes; in the last round, the second half and the echoing keys again
// with strace on the program without a database, for the system calls.
struct Round {
    std::array<KindFigures, ContestantCount> figures;
    std::vector<double> floorStretches; // the floor's median of each stretch of keys
    int typed = 0;                      // entries
    LoggedCheck logged, knownLogged;
    SyscallCount entryCalls, echoCalls;
    int tracedKeys = 0, echoKeys = 0;
    long typedPeakKb = -1, knownPeakKb = -1; // after the same keys
};

Round TypeRound(const std::string& binary, const std::string& floorBinary, const std::string& folder,
                const std::string& scpFolder, const std::vector<std::string>& calls, bool traced) {
    PrepareFolder(folder, calls);
    PrepareFolder(scpFolder, calls);
    const std::vector<std::string> run = {binary, "TEST"};
    Program plain = Spawn(run, folder);
    Program known = Spawn(run, scpFolder);
    Program floor = Spawn({floorBinary}, folder);
    Program pollFloor = Spawn({floorBinary, "--ppoll"}, folder);
    Contestants all;
    all.programs = {&plain, &floor, &known, &pollFloor};
    for (Program* program : all.programs) ReadUntilQuiet(*program, 60, 5000);
    all.calls = &calls;
    all.firstEntry = 1;
    all.lastEntry = TypedEntries / 2;
    TypeEntries(&all);
    TypeEchoKeys(&all);
    Round round;
    round.typed = TypedEntries / 2;
    if (traced) {
        all.recording = false;
        all.firstEntry = TypedEntries / 2 + 1;
        all.lastEntry = TypedEntries;
        int before = all.turn;
        round.entryCalls = CountSyscalls(plain.pid, folder, TypeEntries, &all);
        round.tracedKeys = all.turn - before;
        before = all.turn;
        round.echoCalls = CountSyscalls(plain.pid, folder, TypeEchoKeys, &all);
        round.echoKeys = all.turn - before;
        round.typed = TypedEntries;
    }
    round.typedPeakKb = StatusField(plain.pid, "VmHWM:");
    round.knownPeakKb = StatusField(known.pid, "VmHWM:");
    for (Program* program : all.programs) Stop(*program);
    // Every typed entry is completed and on disk before the program ends.
    std::vector<TypedEntry> typedEntries;
    for (int i = 1; i <= round.typed; ++i) typedEntries.push_back(ContestEntry(LoggedEntries + i, calls));
    round.logged = CheckLogged(folder + "/TEST.LOG", LoggedEntries, typedEntries);
    round.knownLogged = CheckLogged(scpFolder + "/TEST.LOG", LoggedEntries, typedEntries);
    round.figures = all.figures;
    for (std::size_t at = 0; at + FloorStretch <= all.floorUs.size(); at += FloorStretch)
        round.floorStretches.push_back(
            Median(std::vector<double>(all.floorUs.begin() + at, all.floorUs.begin() + at + FloorStretch)));
    return round;
}

bool AllLogged(const LoggedCheck& check, int typed) { return check.matching == typed && check.reached == typed; }

// "1.23x (1.20-1.31; floor 45.6 us)": the program's CPU per key of a kind
// over a floor's, the median of the rounds, their spread, and the median
// of the floor's own CPU for that kind.
std::string Ratio(const std::vector<Round>& rounds, Contestant program, Contestant floor, KeyKind kind) {
    std::vector<double> ratios, floorUs;
    for (const Round& round : rounds) {
        const Figures& over = round.figures[program][kind];
        const Figures& under = round.figures[floor][kind];
        if (over.keys == 0 || under.cpuUs() <= 0) continue;
        ratios.push_back(over.cpuUs() / under.cpuUs());
        floorUs.push_back(under.cpuUs());
    }
    if (ratios.empty()) return "n/a";
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return Format("%.2fx", Median(ratios)) + Format(" (%.2f", *low) + Format("-%.2f;", *high) +
           Format(" floor %.1f us)", Median(floorUs));
}

// The median over the rounds of a figure of each.
template <typename Figure> double RoundsMedian(const std::vector<Round>& rounds, Figure figure) {
    std::vector<double> values;
    values.reserve(rounds.size());
    for (const Round& round : rounds) values.push_back(figure(round));
    return Median(values);
}

} // namespace

int main(int argc, char** argv) {
    // The programs started inherit it.
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return 1;
    const std::string binary = argc > 1 ? argv[1] : RAVN_BINARY_DIR "/ravnlog";
    const std::string floorBinary = argc > 2 ? argv[2] : RAVN_BINARY_DIR "/echo_floor";
    const std::string bare = argc > 3 ? argv[3] : RAVN_BINARY_DIR "/bare_ncurses";
    char pattern[] = "/tmp/ravn-program-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string folder = pattern;
    const std::string scpFolder = folder + "/scp";
    if (mkdir(scpFolder.c_str(), 0700) != 0) return 1;
    const std::vector<std::string> calls = ContestCalls(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT");
    const bool withDatabase = ReadKnownCalls(DebianCalls).empty();
    const long databaseCalls = KnownCalls.CallCount;
    ResetKnownCalls();
    if (withDatabase) CopyWholeFile(DebianCalls, scpFolder + "/MASTER.SCP");
    const std::vector<std::string> run = {binary, "TEST"};
    std::printf("ravnlog in a pty (xterm-256color, 80 x 25, C.UTF-8), everything on CPU %d: %s\n", cpu,
                binary.c_str());
    if (!withDatabase) std::printf("no %s (Debian package hamradio-files): no figures with a database\n", DebianCalls);

    // The contest typed into the 2900-entry logs, in rounds. Without the
    // database the second copy of ravnlog runs all the same, for the order.
    std::vector<Round> rounds;
    rounds.reserve(Rounds);
    for (int i = 0; i < Rounds; ++i)
        rounds.push_back(TypeRound(binary, floorBinary, folder, scpFolder, calls, i == Rounds - 1));
    const Round& traced = rounds.back();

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

    std::vector<double> stretches;
    for (const Round& round : rounds)
        stretches.insert(stretches.end(), round.floorStretches.begin(), round.floorStretches.end());
    const auto [floorLow, floorHigh] = std::minmax_element(stretches.begin(), stretches.end());
    std::printf("\n  %-46s %-36s %s\n", "figure", "measured", "goal");
    std::printf("  CPU per key (median) over the floor's (the same keys, in turn; floor: read a key, write it\n"
                "  back): the median of %d rounds (their spread; the floor's median)\n", Rounds);
    Row("character with the partial check", Ratio(rounds, Plain, Floor, Checked), "<= 1.3x");
    Row(("  with the " + std::to_string(databaseCalls) + "-call database").c_str(),
        withDatabase ? Ratio(rounds, Known, Floor, Checked) : "n/a", "<= 1.35x");
    Row("key that only echoes", Ratio(rounds, Plain, Floor, EchoOnly), "<= 1.15x");
    Row("  with the database", withDatabase ? Ratio(rounds, Known, Floor, EchoOnly) : "n/a", "<= 1.15x");
    Row("Enter that saves the entry", Ratio(rounds, Plain, Floor, Saving), "(its fsync stays)");
    Row("  a floor that waits in ppoll, as the program", Ratio(rounds, PollFloor, Floor, EchoOnly), "");
    Row("key that only echoes, over that floor", Ratio(rounds, Plain, PollFloor, EchoOnly), "");
    Row("character with the check, over that floor", Ratio(rounds, Plain, PollFloor, Checked), "");
    Row("  the floor's key, a median of 100 keys",
        stretches.empty() ? "n/a" : Format("%.1f", *floorLow) + Format("-%.1f us", *floorHigh),
        "(this host, over the rounds)");
    Row("peak RSS, 3000-entry log (idle, scrolled)", Format("%.2f MiB", peakKb / 1024.0),
        "<= bare + 0.5 MiB (bare ncursesw " + Format("%.2f MiB)", barePeakKb / 1024.0));
    Row("  with the database (after the same keys)",
        withDatabase ? Format("+%.2f MiB", RoundsMedian(rounds, [](const Round& round) {
                                  return static_cast<double>(round.knownPeakKb - round.typedPeakKb) / 1024.0;
                              }))
                     : "n/a",
        "<= +2 MiB");
    Row("start-up to the first full screen, 3000", Format("%.1f ms", startup),
        "<= bare + 1 ms (bare ncursesw " + Format("%.1f ms)", Median(bareStartups)));
    Row("  with the database", withDatabase ? Format("%+.1f ms", Median(knownStartups) - startup) : "n/a",
        "<= +10 ms");
    Row("system calls per key that only echoes",
        Format("%.2f", traced.echoKeys ? static_cast<double>(traced.echoCalls.total) / traced.echoKeys : -1),
        "<= 4");
    Row("system calls per typed key, whole entries",
        Format("%.2f",
               traced.tracedKeys > 0 ? static_cast<double>(traced.entryCalls.total) / traced.tracedKeys : -1),
        "(entry saved on Enter)");
    Row("bytes to the terminal per key (echo only)",
        Format("%.1f", RoundsMedian(rounds, [](const Round& round) {
                   return round.figures[Plain][EchoOnly].bytesPerKey();
               })),
        "<= 12");
    Row("bytes per character with the partial check",
        Format("%.1f", RoundsMedian(rounds, [](const Round& round) {
                   return round.figures[Plain][Checked].bytesPerKey();
               })),
        "");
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
    bool allLogged = true;
    std::string loggedText;
    for (const Round& round : rounds) {
        allLogged = allLogged && AllLogged(round.logged, round.typed) && AllLogged(round.knownLogged, round.typed);
        loggedText += (loggedText.empty() ? "" : ", ") + std::to_string(round.logged.matching) + "+" +
                      std::to_string(round.knownLogged.matching) + " of " + std::to_string(round.typed);
    }
    Row("typed entries in the .LOG, in order", loggedText, "all, in both");
    std::printf("\nsystem calls of the keys that only echo (strace -c):\n%s", traced.echoCalls.table.c_str());
    std::printf("system calls of the whole entries (strace -c):\n%s", traced.entryCalls.table.c_str());
    std::string remove = "rm -rf '" + folder + "'";
    const bool removed = std::system(remove.c_str()) == 0;
    return removed && allLogged ? 0 : 1;
}
