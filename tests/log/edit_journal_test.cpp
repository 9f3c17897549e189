// The journal of an edit of an old entry (TEST.LOG.jnl) as every run that
// settles a contest meets it: the logger, the exports, the report and the
// repair. A journal that is not played is named, dropped, and the .LOG is
// left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "entry/startup.h"
#include "exports/export_command.h"
#include "exports/report_command.h"
#include "headless/headless.h"
#include "log/log_repair.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

enum class Command { Logger, Export, Report, Repair };
const Command Commands[] = {Command::Logger, Command::Export, Command::Report, Command::Repair};

const char* NameOf(Command command) {
    switch (command) {
    case Command::Logger: return "logger";
    case Command::Export: return "export";
    case Command::Report: return "report";
    case Command::Repair: break;
    }
    return "repair";
}

struct Run {
    int code = 0;
    std::string said;   // on standard error
    std::string screen; // the 25 rows, as they are, one after the other
};

// The run of `command` on TEST, the logger typing `keys`.
Run RunCommand(Command command, const std::string& keys = "") {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(keys);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Run run;
    try {
        EndOnHeapOverflow([&] {
            if (command == Command::Logger) RunProgram({"TEST"});
            if (command == Command::Export) RunExportCommand("cabrillo", "TEST");
            if (command == Command::Report) RunReportCommand("TEST");
            if (command == Command::Repair) RunRepairCommand("TEST");
        });
    } catch (const ProgramEnd& end) {
        run.code = end.code;
    }
    ::testing::internal::GetCapturedStdout();
    run.said = ::testing::internal::GetCapturedStderr();
    for (int row = 1; row <= 25; ++row) run.screen += ScreenRow(row);
    return run;
}

struct EditJournalTest : ::testing::Test {
    TempFolder folder;
    const std::string log = SampleLog(10);
    void SetUp() override { PrepareContest(); }
};

// Every run names a journal it drops, each after `prepare` has made the
// folder: the logger on its start-up lines, waiting for a key before the
// main screen, the others on standard error.
void ExpectNamed(Command command, const std::function<void()>& prepare, const std::string& note) {
    SCOPED_TRACE(NameOf(command));
    prepare();
    const Run run = RunCommand(command);
    if (command == Command::Logger) {
        EXPECT_EQ(run.code, ScriptRanDry) << RunErrorReport;
        EXPECT_NE(run.screen.find(note + " "), std::string::npos) << ScreenDump();
        EXPECT_NE(run.screen.find("Press a key to go on."), std::string::npos) << ScreenDump();
        EXPECT_EQ(run.screen.find("BAND"), std::string::npos) << "the main screen came at once";
        prepare();
        EXPECT_EQ(RunCommand(command, "<Enter>").code, ScriptRanDry) << RunErrorReport;
        EXPECT_EQ(CallOnRow(10), "DL10AA");
    } else {
        EXPECT_EQ(run.code, 0) << RunErrorReport;
        EXPECT_EQ(run.said, "ravnlog: " + note + "\n");
    }
}

// A journal larger than that of one record is none of ours, and is never
// read: a sparse one of 64 GiB ended every start with the heap's run-time
// error.
TEST_F(EditJournalTest, AJournalLargerThanOneRecordsIsNamedAndNeverRead) {
    for (const uint64_t size : {uint64_t{64} << 30, uint64_t{1} << 20}) {
        for (const Command command : Commands) {
            SCOPED_TRACE(std::to_string(size) + " bytes");
            const auto prepare = [&] {
                WriteFileBytes("TEST.LOG", log);
                WriteFileBytes("TEST.LOG.jnl", "");
                std::filesystem::resize_file("TEST.LOG.jnl", size);
            };
            ExpectNamed(command, prepare, "TEST.LOG.jnl holds " + std::to_string(size) +
                                     " bytes, more than the journal of a record of TEST.LOG (98): no journal of "
                                     "ravnlog's, dropped; TEST.LOG left as it was");
            EXPECT_FALSE(FileThere("TEST.LOG.jnl"));
            EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
        }
    }
}

} // namespace
