// The quit dialog and the save that ends the run.
#include <gtest/gtest.h>

#include <cstdio>

#include "commands/clock.h"
#include "commands/quit.h"
#include "entry/startup.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

// Each test gets its own temporary folder, and PrepareContest runs before the body. The files a
// test reads back are named relative to it, so leftovers matter only between runs inside one test.
struct QuitTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { PrepareContest(); }
    static std::string ParLine(int line) {
        const std::string par = ReadFileBytes("TEST.PAR");
        std::size_t start = 0;
        // Lines count from 1 and end in CR LF, hence the step of 2. The line asked for must exist,
        // since a failed find would put the start at a wrong offset.
        for (int i = 1; i < line; ++i) start = par.find("\r\n", start) + 2;
        return par.substr(start, par.find("\r\n", start) - start);
    }
    // A run whose writes of one file fail after some bytes.
    static int RunWithFault(const std::string& script, const std::string& file, std::size_t bytes) {
        ResetProgramState();
        HeadlessStart(DefaultStartUtc());
        HeadlessType(script);
        PlanFileFaults();
        FileFaults.failFile = file;
        FileFaults.failAfterBytes = bytes;
        try {
            RunProgram({"TEST"});
        } catch (const ProgramEnd& end) {
            // The program ends by throwing, so the exit code is read here: 101 when the write of
            // the log fails.
            return end.code;
        }
    }
};

// One whole contact: the call, an empty partner's call, then 7 in the last field.
const std::string OneEntry = "dl1abc<Enter><Enter>7<Enter>";

TEST_F(QuitTest, YesSavesEverythingAndEnds) {
    for (const char* answer : {"y", "Y", "<Enter>"}) {
        SCOPED_TRACE(answer);
        // Without this the second answer's run would load the two saved entries and end with four
        // records instead of two.
        std::remove("TEST.LOG");
        EXPECT_EQ(RunHeadless({"TEST"}, OneEntry + "<wait:3000>" + "g3abc<Enter><Enter>12<Enter><Alt-X>" + answer), 0);
        const std::string log = ReadFileBytes("TEST.LOG");
        ASSERT_EQ(log.size(), 2u * 66);
        // Records are 66 bytes, so the second starts at 66. Its call lies 21 bytes in, as a length
        // byte (5) followed by the characters.
        EXPECT_EQ(log.substr(66 + 21, 6), std::string("\x05") + "G3ABC");
        EXPECT_EQ(ParLine(7), std::to_string(StationParams.WorkTicks));
        EXPECT_GT(StationParams.WorkTicks, 40); // three seconds of work
        EXPECT_EQ(GetTickVector(), Clock.SavedTimerVector);
        EXPECT_TRUE(RunErrorReport.empty());
        EXPECT_EQ(ScreenDump(), std::string(25, '\n')); // the screen is left clear
        EXPECT_EQ(Console.textAttr, Console.normAttr);
    }
}

TEST_F(QuitTest, OtherAnswersGoBackWithTheCallColumnBlank) {
    for (const char* answer : {"n", "<Esc>", "<Space>", "<Up>", "<F1>"}) {
        SCOPED_TRACE(answer);
        // Asked from the partner's call, which is edited on at once.
        EXPECT_EQ(RunHeadless({"TEST"}, std::string("dl1abc<Enter>g3abc<Alt-X>") + answer), ScriptRanDry);
        EXPECT_EQ(ScreenText(15, 6, 14), std::string(14, ' '));
        EXPECT_EQ(ScreenText(30, 6, 5), "G3ABC");
        EXPECT_EQ(LogEntry(1).Call.str(), "DL1ABC"); // only the screen is blanked
        EXPECT_EQ(LogEntry(1).Call2.str(), "G3ABC");
        // The cursor counts from 0 and the screen columns from 1. The partner's call starts in
        // column 30 and has 5 characters, so typing goes on at 35.
        EXPECT_EQ(Console.cursorX + 1, 35);
        EXPECT_FALSE(FileThere("TEST.LOG"));
        // Nothing of the answer is left for the field.
        EXPECT_EQ(RunHeadless({"TEST"}, std::string("<Alt-X>") + answer + "x"), ScriptRanDry);
        // An answer key that leaked through would show here: "n" would make the call NX.
        EXPECT_EQ(LogEntry(1).Call.str(), "X");
    }
}

TEST_F(QuitTest, TheDialogAsksInItsFrame) {
    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-X>"), ScriptRanDry);
    EXPECT_EQ(ScreenText(18, 22, 28), "\xC9" + std::string(10, '\xCD') + " QUIT " + std::string(10, '\xCD') + "\xBB");
    EXPECT_EQ(ScreenText(19, 23, 26), "   Are you sure ?  (Y/N)  ");
    // Column 30 is the Q of the title and column 18 the frame's corner, which have different
    // colours.
    EXPECT_EQ(ScreenAttr(30, 22), 12);
    EXPECT_EQ(ScreenAttr(18, 22), 14);
    // The text starts in column 19, so the cursor stands on the Y of (Y/N).
    EXPECT_EQ(Console.cursorX + 1, 39);
    EXPECT_EQ(Console.cursorY + 1, 23);
}

TEST_F(QuitTest, QuitCommandAndEditsInMemoryAreSaved) {
    WriteFileBytes("TEST.LOG", SampleLog(3));
    // Alt-F on entry 3 changes its time in memory only; the quit writes it.
    EXPECT_EQ(RunHeadless({"TEST"}, "<Up><Alt-F>0930<Enter><Enter><Down>QUIT<Enter>y"), 0);
    const std::string log = ReadFileBytes("TEST.LOG");
    ASSERT_EQ(log.size(), 3u * 66);
    EXPECT_EQ(log.substr(0, 2 * 66), SampleLog(3).substr(0, 2 * 66));
    // The third record starts at 132 and its time 12 bytes further. The length byte is a separate
    // literal because "\x040930" would be read as a single hex escape.
    EXPECT_EQ(log.substr(2 * 66 + 12, 5), std::string("\x04") + "0930");
}

TEST_F(QuitTest, AnEmptyLogLeavesAnEmptyFile) {
    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-X>y"), 0);
    EXPECT_TRUE(FileThere("TEST.LOG"));
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), "");
    EXPECT_EQ(ParLine(1), "SP9XYZ");
    EXPECT_EQ(ParLine(8), "FALSE");
}

TEST_F(QuitTest, AFailedRewriteOfTheLogLeavesTheOldOneWhole) {
    // The limit of 100 lets the single 66-byte record through but stops the rewrite of four
    // records, 264 bytes.
    WriteFileBytes("TEST.LOG", SampleLog(3));
    // The new entry is written alone (66 bytes); the whole log at quit fails.
    EXPECT_EQ(RunWithFault("dl9zz<Enter><Enter>7<Enter><wait:2000><Alt-X>y", "TEST.LOG", 100), 101);
    EXPECT_EQ(RunErrorReport, "Runtime error 101 at ConfirmQuit (TEST.LOG)");
    const std::string log = ReadFileBytes("TEST.LOG");
    ASSERT_EQ(log.size(), 4u * 66);
    EXPECT_EQ(log.substr(0, 3 * 66), SampleLog(3));
    // Five bytes are compared: the length byte and the first four of the call's five characters.
    EXPECT_EQ(log.substr(3 * 66 + 21, 5), std::string("\x05") + "DL9Z");
    // The timer vector must be released on the error path too, not only after a normal quit.
    EXPECT_NE(GetTickVector(), &TickHandler);
    EXPECT_GT(StationParams.WorkTicks, 0);
    EXPECT_EQ(ParLine(7), std::to_string(StationParams.WorkTicks)); // written before the log
}

} // namespace
