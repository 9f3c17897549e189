// Every entry of the table of file calls, failing from its first call on,
// as a broken disk or a refusing system would: the run ends with the
// run-time error (or the refusal of the start, naming the reason), never
// in a crash and never as if all had been written. Two failures are passed
// over by design, and the user sees what comes instead.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "entry/startup.h"
#include "exports/export_formats.h"
#include "headless/headless.h"
#include "log/log_repair.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

enum class Command { Program, Repair };

// A stored contest chosen from the list: an old entry edited (the journal),
// a new one appended, the ADIF export (a replace) and the quit.
const std::string ProgramKeys = "test<Enter><Up><Enter><Enter>4<Enter><Ctrl-End>ok1ab<Enter><Enter>5<Enter>"
                                "ADIF<Enter><Alt-X>y";

// With a copy an interrupted run left, which the start removes.
void PrepareFolder(Command run) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    PrepareContest();
    WriteFileBytes("TEST.PAR.new", "half a file");
    WriteFileBytes("TEST.LOG", SampleLog(2) + (run == Command::Repair ? std::string(10, 'z') : std::string()));
}

// The exit code; what the run said is in RunErrorReport and on the screen.
int RunWith(Command run, const FileFaultPlan& plan, const std::string& keys = ProgramKeys) {
    PrepareFolder(run);
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(keys);
    PlanFileFaults(plan);
    ::testing::internal::CaptureStdout();
    int code = 0;
    try {
        if (run == Command::Program) RunProgram({});
        RunRepairCommand("TEST", WrittenFileExtensions());
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    ::testing::internal::GetCapturedStdout();
    return code;
}

struct FileCallsTest : ::testing::Test {
    TempFolder folder;
};

TEST_F(FileCallsTest, EveryEntryFailingEndsTheRunWithTheRunTimeError) {
    const std::regex runError(R"(Runtime error (2|3|5|100|101) at [A-Za-z]+ \(.+\))");
    for (int i = 0; i < FileCallCount; ++i) {
        const auto call = static_cast<FileCall>(i);
        if (!SystemHasFileCall(call)) continue;
        SCOPED_TRACE(FileCallName(call));
        // The run that makes this call: the program, or the repair (the
        // only one that cuts a file when nothing fails).
        Command run = Command::Program;
        ASSERT_EQ(RunWith(run, {}), 0) << RunErrorReport;
        const std::string written = ReadFileBytes("TEST.LOG") + ReadFileBytes("test.ADI");
        if (FileFaults.calls[i] == 0) {
            run = Command::Repair;
            ASSERT_EQ(RunWith(run, {}), 0) << RunErrorReport;
        }
        ASSERT_GT(FileFaults.calls[i], 0) << "no run makes this call";

        FileFaultPlan plan;
        plan.failAt = 1;
        plan.persists = true;
        plan.error = EIO;
        plan.onlyCall = call;
        const int code = RunWith(run, plan);
        std::printf("[ failing  ] %-13s -> %d %s\n", FileCallName(call), code, RunErrorReport.c_str());
        if (call == FileCall::DiskFree) {
            // The free room, when the drive does not tell it, is shown as none.
            EXPECT_EQ(code, 0) << RunErrorReport;
            EXPECT_EQ(RunWith(run, plan, ""), ScriptRanDry);
            EXPECT_NE(ScreenDump().find("       0 kB free"), std::string::npos) << ScreenDump();
        } else if (call == FileCall::CurrentFolder) {
            // The lock file is then named from the folder the run is in.
            EXPECT_EQ(code, 0) << RunErrorReport;
            EXPECT_EQ(ReadFileBytes("TEST.LOG") + ReadFileBytes("test.ADI"), written);
        } else if (RunErrorReport.rfind("ravnlog: ", 0) == 0) {
            // A lock that cannot be had refuses the start, saying why.
            EXPECT_EQ(code, 2);
            EXPECT_EQ(RunErrorReport.rfind("ravnlog: the contest TEST cannot be locked against a second run: ", 0), 0u)
                << RunErrorReport;
        } else {
            std::smatch number;
            ASSERT_TRUE(std::regex_match(RunErrorReport, number, runError)) << code << ": " << RunErrorReport;
            EXPECT_EQ(number[1], std::to_string(code));
        }
    }
}

} // namespace
