// A short whole contest run again and again, its Nth file operation failing
// each time, for every N it makes and every kind of error: nothing logged is
// lost, no file is left half-written, and the run ends with the run-time
// error and the tick handler gone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "commands/clock.h"
#include "entry/startup.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/program_end.h"
#include "support/harness.h"

namespace {

// A contest in steps; after each, the program waits for a key.
struct Contest {
    std::vector<std::string> args;
    bool stored; // a contest with a log, a Cabrillo entry and an ADIF file; else a new one
    std::vector<std::string> steps;
    std::vector<std::string> watched;
};

const Contest StoredContest = {
    {"TEST"},
    true,
    {
        "",                                        // start-up
        "dl1abc<Enter><Enter>7<Enter><wait:2000>", // a new entry, and work time
        "g3abc<Enter>sp9aa<Enter>12<Enter>",       // another
        "<Up><Up><Up><Up><Enter><Enter>9<Enter>",  // entry 1 re-completed with a changed serial
        "<Ctrl-End>ok1ab<Enter><Enter>5<Enter>",   // a new entry after the edit
        "ADIF<Enter>",
        "PRINTLOG<Enter>IC-R75<Enter>GP<Enter>SP9XYZ<Enter>SP-DX<Enter>me@example.org<Enter>",
        "<Alt-X>y", // quit: .PAR and .LOG rewritten
    },
    {"TEST.LOG", "TEST.PAR", "TEST.CBR", "TEST.ADI"},
};

// Named at the chooser's prompt: the setup form writes the .PAR, the first
// entry makes the .LOG.
const Contest NewContest = {
    {},
    false,
    {
        "",
        "new<Enter>sp5abc<Enter>3<Enter>jan<Enter>krakow<Enter><Enter>2<Enter><Ctrl-J>",
        "<Esc><Enter><Enter>", // the help, then GMT OK?
        "dl1abc<Enter><Enter>7<Enter><wait:2000>",
        "<Alt-X>y",
    },
    {"new.LOG", "new.PAR"},
};

using Files = std::map<std::string, std::string>; // name: contents, "<none>" when absent

Files Snapshot(const Contest& contest) {
    Files files;
    for (const std::string& name : contest.watched) files[name] = FileThere(name) ? ReadFileBytes(name) : "<none>";
    return files;
}

void PrepareFolder(const Contest& contest) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    WriteFileBytes("ZOVIDA.DAT", SmallPrefixList());
    if (!contest.stored) return;
    WriteFileBytes("TEST.PAR", ParText());
    WriteFileBytes("TEST.LOG", SampleLog(2));
    WriteFileBytes("TEST.CBR", "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
    WriteFileBytes("TEST.ADI", "an older export <eoh>\r\n");
}

// The run of the first `steps` steps with operation `failAt` failing.
int RunContest(const Contest& contest, std::size_t steps, long failAt, int error) {
    PrepareFolder(contest);
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    for (std::size_t i = 0; i < steps; ++i) HeadlessType(contest.steps[i]);
    DosFaults.failAt = failAt;
    DosFaults.error = error;
    try {
        RunProgram(contest.args);
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}

bool TemporaryCopyLeft() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".new") return true;
    return false;
}

// Runs the contest failing each of its operations in turn with each kind
// of error; the states of its files after each step without faults, and
// the number of operations and runs.
std::vector<Files> Sweep(const Contest& contest, long& operations, long& runs) {
    const std::size_t count = contest.steps.size();
    std::vector<long> after(count);
    std::vector<Files> state(count);
    for (std::size_t step = 0; step < count; ++step) {
        EXPECT_EQ(RunContest(contest, step + 1, 0, 0), step + 1 < count ? ScriptRanDry : 0);
        after[step] = DosFaults.operations;
        state[step] = Snapshot(contest);
    }
    operations = after[count - 1];
    runs = 0;
    for (long n = 1; n <= operations; ++n) {
        std::size_t step = 0;
        while (n > after[step]) ++step;
        for (const int error : {ENOSPC, EIO, EFBIG, EACCES}) {
            SCOPED_TRACE("operation " + std::to_string(n) + " (step " + std::to_string(step) + ") errno " +
                         std::to_string(error));
            ++runs;
            const int code = RunContest(contest, count, n, error);
            EXPECT_EQ(code, error == EACCES ? 5 : (code == 100 ? 100 : 101)) << RunErrorReport;
            EXPECT_EQ(RunErrorReport.rfind("Runtime error " + std::to_string(code) + " at ", 0), 0u)
                << RunErrorReport;
            EXPECT_NE(GetTickVector(), &TickHandler);
            EXPECT_FALSE(TemporaryCopyLeft());
            const Files now = Snapshot(contest);
            for (const auto& [name, bytes] : now) {
                if (name.find(".LOG") == std::string::npos || bytes == "<none>") continue;
                EXPECT_EQ(bytes.size() % 66, 0u) << name << " holds a part record";
            }
            // Each file as it was before the step that failed, or whole as
            // the step left it: the entries of the steps before are there.
            const Files& before = state[step > 0 ? step - 1 : 0];
            for (const std::string& name : contest.watched)
                EXPECT_TRUE(now.at(name) == before.at(name) || now.at(name) == state[step].at(name))
                    << name << " is neither the old nor the new file";
        }
    }
    std::printf("[ faults   ] %zu-step contest: %ld file operations, %ld failing runs\n", count, operations, runs);
    return state;
}

TEST(FileFaults, EveryFailingFileOperationOfAStoredContestLosesNothing) {
    TempFolder folder;
    long operations = 0, runs = 0;
    const std::vector<Files> state = Sweep(StoredContest, operations, runs);
    // Every step changed what it should.
    EXPECT_EQ(state[0].at("TEST.LOG"), SampleLog(2));
    EXPECT_EQ(state[2].at("TEST.LOG").size(), 4u * 66);
    EXPECT_NE(state[3].at("TEST.LOG").substr(0, 66), SampleLog(1));
    EXPECT_EQ(state[4].at("TEST.LOG").size(), 5u * 66);
    EXPECT_NE(state[5].at("TEST.ADI"), state[4].at("TEST.ADI"));
    EXPECT_NE(state[6].at("TEST.CBR"), state[5].at("TEST.CBR"));
    EXPECT_NE(state[7].at("TEST.PAR"), state[6].at("TEST.PAR"));
    EXPECT_GT(operations, 50);
}

TEST(FileFaults, EveryFailingFileOperationOfANewContestLosesNothing) {
    TempFolder folder;
    long operations = 0, runs = 0;
    const std::vector<Files> state = Sweep(NewContest, operations, runs);
    EXPECT_EQ(state[0].at("new.PAR"), "<none>");
    EXPECT_EQ(state[1].at("new.PAR").substr(0, 8), "SP5ABC\r\n");
    EXPECT_EQ(state[2].at("new.LOG"), "<none>");
    EXPECT_EQ(state[3].at("new.LOG").size(), 66u);
    EXPECT_NE(state[4].at("new.PAR"), state[3].at("new.PAR"));
    EXPECT_GT(operations, 20);
}

} // namespace
