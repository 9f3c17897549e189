// A short whole run (a contest, an export, a repair) again and again, its
// Nth file system call failing each time, for every N it makes: once, from
// the Nth on, and once more during the roll-back of the first. Nothing
// logged is lost, no file is left half-written (a record half-written by a
// roll-back that failed too is finished at the next start), the run either
// ends with the run-time error or writes everything, and the next start
// finds every file old or new.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/clock.h"
#include "entry/startup.h"
#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "log/log_repair.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

enum class Folder { Stored, Empty, Torn };
enum class Mode { Once, Persisting, Twice };
enum class Command { Program, Cabrillo, Adif, Repair };

// A run in steps; after each, the program waits for a key.
struct Scenario {
    const char* name;
    Folder folder;
    Command command;
    std::vector<std::string> args;
    std::vector<std::string> steps;
    std::vector<std::string> watched;
    std::vector<std::string> restartArgs; // the contest started again after a failed run
};

const std::string Printlog = "PRINTLOG<Enter>IC-R75<Enter>GP<Enter>SP9XYZ<Enter>SP-DX<Enter>me@example.org<Enter>";

const Scenario StoredContest = {
    "stored contest",
    Folder::Stored,
    Command::Program,
    {"TEST"},
    {
        "",                                        // start-up
        "dl1abc<Enter><Enter>7<Enter><wait:2000>", // a new entry, and work time
        "g3abc<Enter>sp9aa<Enter>12<Enter>",       // another
        "<Up><Up><Up><Up><Enter><Enter>9<Enter>",  // entry 1 re-completed with a changed serial
        "<Ctrl-End>ok1ab<Enter><Enter>5<Enter>",   // a new entry after the edit
        "ADIF<Enter>",
        Printlog,
        "<Alt-X>y", // quit: .PAR and .LOG rewritten
    },
    {"TEST.LOG", "TEST.PAR", "TEST.CBR", "TEST.ADI"},
    {"TEST"},
};

// Named at the chooser's prompt: the setup form writes the .PAR, the first
// entry makes the .LOG.
const Scenario NewContest = {
    "new contest",
    Folder::Empty,
    Command::Program,
    {},
    {
        "",
        "new<Enter>sp5abc<Enter>3<Enter>jan<Enter>krakow<Enter><Enter>2<Enter><Ctrl-J>",
        "<Esc><Enter><Enter>", // the help, then GMT OK?
        "dl1abc<Enter><Enter>7<Enter><wait:2000>",
        "<Alt-X>y",
    },
    {"new.LOG", "new.PAR"},
    {"new"},
};

// Chosen from the list of stored contests; an old entry edited twice.
const Scenario ChosenContest = {
    "chosen contest",
    Folder::Stored,
    Command::Program,
    {},
    {
        "",
        "test<Enter>",
        "<Up><Enter><Enter>4<Enter>",
        "<Up><Up><Enter><Enter>6<Enter>",
        "<Alt-X>y",
    },
    {"TEST.LOG", "TEST.PAR"},
    {"TEST"},
};

const Scenario CabrilloExport = {
    "Cabrillo export", Folder::Stored, Command::Cabrillo, {"TEST"}, {""}, {"TEST.LOG", "TEST.CBR"}, {"TEST"}};
const Scenario AdifExport = {
    "ADIF export", Folder::Stored, Command::Adif, {"TEST"}, {""}, {"TEST.LOG", "TEST.ADI"}, {"TEST"}};
const Scenario Repair = {"repair", Folder::Torn, Command::Repair, {"TEST"}, {""}, {"TEST.LOG"}, {}};

using Files = std::map<std::string, std::string>; // name: contents, "<none>" when absent

// An empty .LOG is a log of no entries, as no .LOG is (a run that can make
// no lock file makes it).
Files Snapshot(const Scenario& scenario) {
    Files files;
    for (const std::string& name : scenario.watched) {
        const bool there = FileThere(name);
        files[name] = there ? ReadFileBytes(name) : "<none>";
        if (name.ends_with(".LOG") && there && files[name].empty()) files[name] = "<none>";
    }
    return files;
}

const std::string TornLog = SampleLog(3) + std::string(10, 'z');

void PrepareFolder(Folder folder) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    WriteFileBytes("ZOVIDA.DAT", SmallPrefixList());
    if (folder == Folder::Empty) return;
    WriteFileBytes("TEST.PAR", ParText());
    WriteFileBytes("TEST.LOG", folder == Folder::Torn ? TornLog : SampleLog(2));
    WriteFileBytes("TEST.CBR", "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
    WriteFileBytes("TEST.ADI", "an older export <eoh>\r\n");
}

// The exit code of the run, with the folder as it is.
int Run(Command command, const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    int code = 0;
    try {
        if (command == Command::Program) RunProgram(args);
        if (command == Command::Cabrillo) RunExportCommand("cabrillo", args[0]);
        if (command == Command::Adif) RunExportCommand("adif", args[0]);
        if (command == Command::Repair) RunRepairCommand(args[0], WrittenFileExtensions());
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    ::testing::internal::GetCapturedStdout();
    return code;
}

// The run of the first `steps` steps with the planned faults.
int RunScenario(const Scenario& scenario, std::size_t steps, const FileFaultPlan& plan) {
    PrepareFolder(scenario.folder);
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    for (std::size_t i = 0; i < steps; ++i) HeadlessType(scenario.steps[i]);
    PlanFileFaults(plan);
    return Run(scenario.command, scenario.args);
}

long Repairs = 0;

int Start(Command command, const std::vector<std::string>& args) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    return Run(command, args);
}

// A start of the contest without faults after the failed run. An append
// whose cut back failed too leaves part of a record at the end of the log;
// the start refuses it and the repair cuts it off.
void Restart(const Scenario& scenario, Mode mode) {
    if (scenario.restartArgs.empty()) {
        EXPECT_EQ(Start(Command::Repair, scenario.args), 0) << RunErrorReport;
        return;
    }
    int code = Start(Command::Program, scenario.restartArgs);
    if (mode != Mode::Once && code == 100 && RunErrorReport.find("is torn") != std::string::npos) {
        ++Repairs;
        EXPECT_EQ(Start(Command::Repair, scenario.restartArgs), 0) << RunErrorReport;
        code = Start(Command::Program, scenario.restartArgs);
    }
    EXPECT_EQ(code, ScriptRanDry) << RunErrorReport;
}

bool LeftOver(const std::string& extension) {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == extension) return true;
    return false;
}

struct Sweep {
    long operations = 0;
    long runs = 0;
    long passed = 0; // runs that ended well in spite of the fault
    Files prepared;           // before the run
    std::vector<Files> state; // after each step without faults
};

// Each file as it was before the step that failed, or whole as the step
// left it: the entries of the steps before are there.
void ExpectOldOrNew(const Scenario& scenario, const Sweep& sweep, std::size_t step) {
    const Files now = Snapshot(scenario);
    const Files& before = step > 0 ? sweep.state[step - 1] : sweep.prepared;
    const Files& after = sweep.state[step];
    for (const std::string& name : scenario.watched)
        EXPECT_TRUE(now.at(name) == before.at(name) || now.at(name) == after.at(name))
            << name << " is neither the old nor the new file";
    // Never cut without a whole copy kept aside (a copy whose write and
    // removal both failed may stand beside it).
    if (scenario.folder == Folder::Torn && now.at("TEST.LOG") != TornLog) {
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            kept = kept || (entry.path().filename().string().starts_with("TEST.LOG.torn") &&
                            ReadFileBytes(entry.path().filename().string()) == TornLog);
        EXPECT_TRUE(kept) << "cut without a copy kept";
    }
}

void ExpectFailedRunLosesNothing(const Scenario& scenario, const Sweep& sweep, std::size_t step, int code,
                                 Mode mode) {
    if (code == 0) {
        EXPECT_EQ(Snapshot(scenario), sweep.state.back()) << "an orderly end without every file written";
        return;
    }
    EXPECT_TRUE(code == 2 || code == 5 || code == 100 || code == 101) << code;
    const std::string report = code == 2 ? "ravnlog: " : "Runtime error " + std::to_string(code) + " at ";
    EXPECT_EQ(RunErrorReport.rfind(report, 0), 0u) << RunErrorReport;
    if (scenario.command == Command::Program) {
        EXPECT_NE(GetTickVector(), &TickHandler);
    }
    // A roll-back that failed too may leave a half-written record for the
    // journal to finish, part of an appended one for the repair, and a new
    // copy for the next start to remove.
    if (mode == Mode::Once) {
        if (scenario.folder != Folder::Torn) {
            for (const auto& [name, bytes] : Snapshot(scenario)) {
                if (name.ends_with(".LOG") && bytes != "<none>") {
                    EXPECT_EQ(bytes.size() % 66, 0u) << name;
                }
            }
        }
        EXPECT_FALSE(LeftOver(".new"));
        ExpectOldOrNew(scenario, sweep, step);
    }
    Restart(scenario, mode);
    EXPECT_FALSE(LeftOver(".new"));
    EXPECT_FALSE(AJournalHoldsARecord());
    ExpectOldOrNew(scenario, sweep, step);
}

Sweep RunSweep(const Scenario& scenario, Mode mode) {
    Sweep sweep;
    const std::size_t count = scenario.steps.size();
    std::vector<long> after(count);
    for (std::size_t step = 0; step < count; ++step) {
        const int code = RunScenario(scenario, step + 1, FileFaultPlan{});
        EXPECT_EQ(code, step + 1 < count ? ScriptRanDry : 0) << RunErrorReport;
        after[step] = FileFaults.operations;
        sweep.state.push_back(Snapshot(scenario));
    }
    sweep.operations = after[count - 1];
    PrepareFolder(scenario.folder);
    sweep.prepared = Snapshot(scenario);
    const std::vector<int> errors =
        mode == Mode::Once ? std::vector<int>{ENOSPC, EIO, EFBIG, EACCES} : std::vector<int>{EIO, ENOSPC};
    const std::vector<long> seconds = mode == Mode::Twice ? std::vector<long>{1, 2, 3, 4} : std::vector<long>{0};
    for (long n = 1; n <= sweep.operations; ++n) {
        std::size_t step = 0;
        while (n > after[step]) ++step;
        for (const int error : errors) {
            for (const long second : seconds) {
                SCOPED_TRACE(std::string(scenario.name) + ": operation " + std::to_string(n) + " (step " +
                             std::to_string(step) + ") errno " + std::to_string(error) +
                             (second != 0 ? " and operation " + std::to_string(n + second) : "") +
                             (mode == Mode::Persisting ? " and every later one" : ""));
                FileFaultPlan plan;
                plan.failAt = n;
                plan.error = error;
                plan.persists = mode == Mode::Persisting;
                plan.failAgainAt = second != 0 ? n + second : 0;
                ++sweep.runs;
                const int code = RunScenario(scenario, count, plan);
                if (code == 0) ++sweep.passed;
                ExpectFailedRunLosesNothing(scenario, sweep, step, code, mode);
            }
        }
    }
    std::printf("[ faults   ] %s, %s: %ld file system calls, %ld failing runs, %ld of them ended well, %ld "
                "repaired\n",
                scenario.name, mode == Mode::Once ? "one fault" : mode == Mode::Twice ? "two faults" : "persisting",
                sweep.operations, sweep.runs, sweep.passed, Repairs);
    Repairs = 0;
    return sweep;
}

struct FileFaults : ::testing::TestWithParam<Mode> {
    TempFolder folder;
};

TEST_P(FileFaults, AStoredContestLosesNothing) {
    const Sweep sweep = RunSweep(StoredContest, GetParam());
    // Every step changed what it should.
    const std::vector<Files>& state = sweep.state;
    EXPECT_EQ(state[0].at("TEST.LOG"), SampleLog(2));
    EXPECT_EQ(state[2].at("TEST.LOG").size(), 4u * 66);
    EXPECT_NE(state[3].at("TEST.LOG").substr(0, 66), SampleLog(1));
    EXPECT_EQ(state[4].at("TEST.LOG").size(), 5u * 66);
    EXPECT_NE(state[5].at("TEST.ADI"), state[4].at("TEST.ADI"));
    EXPECT_NE(state[6].at("TEST.CBR"), state[5].at("TEST.CBR"));
    EXPECT_NE(state[7].at("TEST.PAR"), state[6].at("TEST.PAR"));
    EXPECT_GT(sweep.operations, 80);
}

TEST_P(FileFaults, ANewContestLosesNothing) {
    const Sweep sweep = RunSweep(NewContest, GetParam());
    const std::vector<Files>& state = sweep.state;
    EXPECT_EQ(state[0].at("new.PAR"), "<none>");
    EXPECT_EQ(state[1].at("new.PAR").substr(0, 8), "SP5ABC\r\n");
    EXPECT_EQ(state[2].at("new.LOG"), "<none>");
    EXPECT_EQ(state[3].at("new.LOG").size(), 66u);
    EXPECT_NE(state[4].at("new.PAR"), state[3].at("new.PAR"));
    EXPECT_GT(sweep.operations, 40);
}

TEST_P(FileFaults, AContestChosenFromTheListLosesNothing) {
    const Sweep sweep = RunSweep(ChosenContest, GetParam());
    const std::vector<Files>& state = sweep.state;
    EXPECT_NE(state[2].at("TEST.LOG").substr(66), state[1].at("TEST.LOG").substr(66));
    EXPECT_NE(state[3].at("TEST.LOG").substr(0, 66), state[2].at("TEST.LOG").substr(0, 66));
}

TEST_P(FileFaults, ExportsAndTheRepairLoseNothing) {
    const Sweep cabrillo = RunSweep(CabrilloExport, GetParam());
    EXPECT_EQ(cabrillo.state[0].at("TEST.CBR").rfind("START-OF-LOG: 2.0\r\n", 0), 0u);
    EXPECT_NE(cabrillo.state[0].at("TEST.CBR").find("QSO:"), std::string::npos);
    const Sweep adif = RunSweep(AdifExport, GetParam());
    EXPECT_NE(adif.state[0].at("TEST.ADI").find("<call:5>DL1AA"), std::string::npos);
    const Sweep repair = RunSweep(Repair, GetParam());
    EXPECT_EQ(repair.state[0].at("TEST.LOG"), SampleLog(3));
    EXPECT_GT(repair.operations, 20);
}

INSTANTIATE_TEST_SUITE_P(Modes, FileFaults, ::testing::Values(Mode::Once, Mode::Persisting, Mode::Twice),
                         [](const auto& info) {
                             return info.param == Mode::Once         ? std::string("OneFault")
                                    : info.param == Mode::Persisting ? std::string("PersistingFault")
                                                                     : std::string("SecondFaultInTheRollBack");
                         });

} // namespace
