// CONTEST.PAR: what is read from each line, the number on line 7, the
// DBASE switch on line 8, and the file written back.
#include <gtest/gtest.h>

#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

// Every test starts with reset parameters and the same names in Files, so ReadStationParams and
// WriteStationParams, which take no arguments, work on TEST.PAR.
struct StationParamsTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetStationParams();
        Files.ContestName = "TEST";
        Files.ParFileName = "TEST.PAR";
        Files.LogFileName = "TEST.LOG";
    }
    // Puts the text in TEST.PAR and reads it. 0 means the read came back; another value is the
    // code of the run-time error that stopped it.
    static int Read(const std::string& contents) {
        WriteFileBytes("TEST.PAR", contents);
        return ExitCodeOf(ReadStationParams);
    }
};

const std::string Call40 = "SP9ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"; // 40 characters

struct ReadCase {
    const char* name;
    std::string contents;
    std::string call, mode, op, home, portable, cls;
    int32_t ticks;
    bool dbase;
};

// The cut lines show the widths: MIXED keeps 3 characters as MIX, SINGLE-OPERATOR keeps 9 as
// SINGLE-OP. Lines missing at the end of the file give empty texts, 0 and DBASE on, and only FALSE
// in capitals with nothing after it switches DBASE off.
const ReadCase ReadCases[] = {
    {"all eight lines", "SP9XYZ\r\nCW\r\nJAN\r\nKRAKOW\r\nTATRY\r\nSINGLE-OP\r\n123\r\nFALSE\r\n", "SP9XYZ", "CW",
     "JAN", "KRAKOW", "TATRY", "SINGLE-OP", 123, false},
    {"a 40-character line 1 keeps 35, line 2 is still the mode",
     Call40 + "\r\nSSB\r\n\r\n\r\n\r\nMULTI-OP\r\n0\r\nFALSE\r\n", Call40.substr(0, 35), "SSB", "", "", "",
     "MULTI-OP", 0, false},
    {"long mode and class lines are cut", "A\r\nMIXED\r\n\r\n\r\n\r\nSINGLE-OPERATOR\r\n0\r\nFALSE\r\n", "A", "MIX", "",
     "", "", "SINGLE-OP", 0, false},
    {"six lines: no work time, DBASE on", "SP1A\r\nCW\r\nOP\r\nH\r\nP\r\nSINGLE-OP\r\n", "SP1A", "CW", "OP", "H", "P",
     "SINGLE-OP", 0, true},
    {"an empty file", "", "", "", "", "", "", "", 0, true},
    {"12345 and more text on line 7", "C\r\nCW\r\n\r\n\r\n\r\nX\r\n12345 more\r\nFALSE\r\n", "C", "CW", "", "", "",
     "X", 12345, false},
    {"a negative number", "C\r\nCW\r\n\r\n\r\n\r\nX\r\n-42\r\nTRUE\r\n", "C", "CW", "", "", "", "X", -42, true},
    {"false in small letters is on", "C\r\nCW\r\n\r\n\r\n\r\nX\r\n1\r\nfalse\r\n", "C", "CW", "", "", "", "X", 1,
     true},
    {"NO is on", "C\r\nCW\r\n\r\n\r\n\r\nX\r\n1\r\nNO\r\n", "C", "CW", "", "", "", "X", 1, true},
    {"FALSE with a blank after it is on", "C\r\nCW\r\n\r\n\r\n\r\nX\r\n1\r\nFALSE \r\n", "C", "CW", "", "", "", "X",
     1, true},
    {"Ctrl-Z ends the file", "C\r\nCW\x1A\r\nOP\r\n", "C", "CW", "", "", "", "", 0, true},
};

TEST_F(StationParamsTest, ReadsEachLineToItsWidth) {
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.name);
        // StationParams is shared by all cases; without the reset a value left by the case before
        // could pass for one just read.
        ResetStationParams();
        ASSERT_EQ(Read(c.contents), 0) << RunErrorReport;
        EXPECT_EQ(StationParams.StationCall, c.call);
        EXPECT_EQ(StationParams.StationMode, c.mode);
        EXPECT_EQ(StationParams.Operator, c.op);
        EXPECT_EQ(StationParams.HomeAddress, c.home);
        EXPECT_EQ(StationParams.PortableAddress, c.portable);
        EXPECT_EQ(StationParams.StationClass, c.cls);
        EXPECT_EQ(StationParams.WorkTicks, c.ticks);
        EXPECT_EQ(StationParams.DbaseOn, c.dbase);
    }
}

TEST_F(StationParamsTest, AnEmptyLine7TakesLine8AsTheNumberAndStops) {
    EXPECT_EQ(Read("SP9XYZ\r\nCW\r\n\r\n\r\n\r\nSINGLE-OP\r\n\r\nFALSE\r\n"), 106);
    EXPECT_EQ(RunErrorReport, "Runtime error 106 at ReadStationParams (TEST.PAR)");
    EXPECT_EQ(Read("SP9XYZ\r\nCW\r\n\r\n\r\n\r\nSINGLE-OP\r\n12x\r\nFALSE\r\n"), 106);
}

// The fixture makes no TEST.PAR, so the read finds no file and ends with DOS error 2.
TEST_F(StationParamsTest, AMissingFileStopsTheProgram) { EXPECT_EQ(ExitCodeOf(ReadStationParams), 2); }

TEST_F(StationParamsTest, WritesEightCrLfLinesAndReadsThemBack) {
    StationParams = {Call40, "SSB", "JAN KOWALSKI", "UL. DLUGA 1, KRAKOW", "", "MULTI-OP", -7, true};
    WriteStationParams();
    // The call goes out uncut, as its width is applied only on reading. The empty portable address
    // still takes a line of its own, or the class and all after it would be read one line too
    // early.
    EXPECT_EQ(ReadFileBytes("TEST.PAR"),
              Call40 + "\r\nSSB\r\nJAN KOWALSKI\r\nUL. DLUGA 1, KRAKOW\r\n\r\nMULTI-OP\r\n-7\r\nTRUE\r\n");
    ResetStationParams();
    ReadStationParams();
    EXPECT_EQ(StationParams.StationCall, Call40.substr(0, 35));
    EXPECT_EQ(StationParams.StationMode, "SSB");
    EXPECT_EQ(StationParams.Operator, "JAN KOWALSKI");
    EXPECT_EQ(StationParams.HomeAddress, "UL. DLUGA 1, KRAKOW");
    EXPECT_EQ(StationParams.PortableAddress, "");
    EXPECT_EQ(StationParams.StationClass, "MULTI-OP");
    EXPECT_EQ(StationParams.WorkTicks, -7);
    EXPECT_TRUE(StationParams.DbaseOn);

    StationParams.DbaseOn = false;
    // The largest value an int32_t holds must survive the way through text and back.
    StationParams.WorkTicks = 2147483647;
    WriteStationParams();
    ResetStationParams();
    ReadStationParams();
    EXPECT_EQ(StationParams.WorkTicks, 2147483647);
    EXPECT_FALSE(StationParams.DbaseOn);
}

// The first new line, SP9NEW with its line end, is 8 bytes long, so a limit of 10 bytes stops the
// write inside the new text. The old file must still be there byte for byte, not shortened or
// mixed with the new one.
TEST_F(StationParamsTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = ParText("SP9OLD", 99, true);
    WriteFileBytes("TEST.PAR", old);
    StationParams = {"SP9NEW", "CW", "", "", "", "SINGLE-OP", 5, false};
    PlanFileFaults();
    FileFaults.failFile = "TEST.PAR";
    FileFaults.failAfterBytes = 10;
    EXPECT_EQ(ExitCodeOf(WriteStationParams), 101);
    EXPECT_EQ(RunErrorReport, "Runtime error 101 at WriteStationParams (TEST.PAR)");
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), old);
}

} // namespace
