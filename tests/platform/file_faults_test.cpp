// A short whole contest run again and again, its Nth file operation failing
// each time, for every N it makes and every kind of error: nothing logged is
// lost, no file is left half-written, and the run ends with the run-time
// error and the tick handler gone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include "commands/clock.h"
#include "core/startup.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/program_end.h"
#include "support/harness.h"

namespace {

// The contest in steps; after each, the program waits for a key.
const char* const Steps[] = {
    "",                                        // start-up
    "dl1abc<Enter><Enter>7<Enter><wait:2000>", // a new entry, and work time
    "g3abc<Enter>sp9aa<Enter>12<Enter>",       // another
    "<Up><Up><Up><Up><Enter><Enter>9<Enter>",  // entry 1 re-completed with a changed serial
    "<Ctrl-End>ok1ab<Enter><Enter>5<Enter>",   // a new entry after the edit
    "ADIF<Enter>",
    "PRINTLOG<Enter>IC-R75<Enter>GP<Enter>SP9XYZ<Enter>SP-DX<Enter>me@example.org<Enter>",
    "<Alt-X>y",                                // quit: .PAR and .LOG rewritten
};
constexpr int StepCount = sizeof Steps / sizeof Steps[0];

const char* const Watched[] = {"TEST.LOG", "TEST.PAR", "TEST.CBR", "TEST.ADI"};

using Files = std::map<std::string, std::string>; // name: contents, "<none>" when absent

Files Snapshot() {
    Files files;
    for (const char* name : Watched) files[name] = FileThere(name) ? ReadFileBytes(name) : "<none>";
    return files;
}

void PrepareFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(2));
    WriteFileBytes("TEST.CBR", "START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n");
    WriteFileBytes("TEST.ADI", "an older export <eoh>\r\n");
}

std::string Script(int steps) {
    std::string script;
    for (int i = 0; i < steps; ++i) script += Steps[i];
    return script;
}

// The run of the first `steps` steps with operation `failAt` failing.
int RunContest(int steps, long failAt, int error) {
    PrepareFolder();
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(Script(steps));
    DosFaults.failAt = failAt;
    DosFaults.error = error;
    try {
        RunProgram({"TEST"});
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}

bool TemporaryCopyLeft() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".new") return true;
    return false;
}

TEST(FileFaults, EveryFailingFileOperationOfAContestLosesNothing) {
    TempFolder folder;
    // Without faults: the operations each step ends after, and the files then.
    long after[StepCount];
    Files state[StepCount];
    for (int step = 0; step < StepCount; ++step) {
        EXPECT_EQ(RunContest(step + 1, 0, 0), step + 1 < StepCount ? ScriptRanDry : 0);
        after[step] = DosFaults.operations;
        state[step] = Snapshot();
    }
    // Every step changed what it should.
    EXPECT_EQ(state[0].at("TEST.LOG"), SampleLog(2));
    EXPECT_EQ(state[2].at("TEST.LOG").size(), 4u * 66);
    EXPECT_NE(state[3].at("TEST.LOG").substr(0, 66), SampleLog(1));
    EXPECT_EQ(state[4].at("TEST.LOG").size(), 5u * 66);
    EXPECT_NE(state[5].at("TEST.ADI"), state[4].at("TEST.ADI"));
    EXPECT_NE(state[6].at("TEST.CBR"), state[5].at("TEST.CBR"));
    EXPECT_NE(state[7].at("TEST.PAR"), state[6].at("TEST.PAR"));

    const int errors[] = {ENOSPC, EIO, EFBIG, EACCES};
    long runs = 0;
    for (long n = 1; n <= after[StepCount - 1]; ++n) {
        int step = 0;
        while (n > after[step]) ++step;
        for (const int error : errors) {
            SCOPED_TRACE("operation " + std::to_string(n) + " (step " + std::to_string(step) + ") errno " +
                         std::to_string(error));
            ++runs;
            const int code = RunContest(StepCount, n, error);
            EXPECT_EQ(code, error == EACCES ? 5 : (code == 100 ? 100 : 101)) << RunErrorReport;
            EXPECT_EQ(RunErrorReport.rfind("Runtime error " + std::to_string(code) + " at ", 0), 0u)
                << RunErrorReport;
            EXPECT_NE(GetTickVector(), &TickHandler);
            EXPECT_FALSE(TemporaryCopyLeft());
            const Files now = Snapshot();
            EXPECT_EQ(now.at("TEST.LOG").size() % 66, 0u);
            // Each file as it was before the step that failed, or whole as
            // the step left it: the entries of the steps before are there.
            const Files& before = state[step > 0 ? step - 1 : 0];
            for (const char* name : Watched)
                EXPECT_TRUE(now.at(name) == before.at(name) || now.at(name) == state[step].at(name))
                    << name << " is neither the old nor the new file";
        }
    }
    std::printf("[ faults   ] %d-step contest: %ld file operations, %ld failing runs\n", StepCount,
                after[StepCount - 1], runs);
}

} // namespace
