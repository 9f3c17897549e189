// The entry loop as the operator meets it: keys typed into a whole run of
// the program, then the log in memory, the .LOG file and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/clock.h"
#include "commands/command_interpreter.h"
#include "console/log_window.h"
#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

// Log window row r is screen row 5 + r; window column c is screen column c + 1.
constexpr int TopRow = 5;

// Offset of the first byte where two files differ, -1 when they are equal
// (a readable failure where the whole of two large logs would not be).
long FirstDifference(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

QsoRecord RecordAt(const std::string& file, int index) {
    QsoRecord record;
    std::memcpy(&record, file.data() + 66 * (index - 1), 66);
    return record;
}

// The bytes after a text are not part of it: records compared field by field.
void ExpectSameEntry(const QsoRecord& stored, const QsoRecord& wanted) {
    EXPECT_EQ(stored.Nr.str(), wanted.Nr.str());
    EXPECT_EQ(stored.Date.str(), wanted.Date.str());
    EXPECT_EQ(stored.Utc.str(), wanted.Utc.str());
    EXPECT_EQ(stored.Band.str(), wanted.Band.str());
    EXPECT_EQ(stored.Call.str(), wanted.Call.str());
    EXPECT_EQ(stored.Call2.str(), wanted.Call2.str());
    EXPECT_EQ(stored.Ctrl.str(), wanted.Ctrl.str());
    EXPECT_EQ(stored.Mode.str(), wanted.Mode.str());
    EXPECT_EQ(stored.Mult.str(), wanted.Mult.str());
    EXPECT_EQ(stored.Points, wanted.Points);
}

// Every record but `index` byte for byte as before; that one as `wanted`.
void ExpectOnlyRecordChanged(const std::string& before, const std::string& after, int index,
                             const QsoRecord& wanted) {
    ASSERT_EQ(after.size(), before.size());
    const std::size_t at = 66 * (index - 1);
    EXPECT_EQ(FirstDifference(before.substr(0, at), after.substr(0, at)), -1);
    EXPECT_EQ(FirstDifference(before.substr(at + 66), after.substr(at + 66)), -1);
    ExpectSameEntry(RecordAt(after, index), wanted);
}

struct EntryLoopTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { PrepareContest(); }
    void TearDown() override { ResetLogState(); }

    int Run(const std::string& script) { return RunHeadless({"TEST"}, script); }
};

TEST_F(EntryLoopTest, FirstEntryOfAFreshContestIsStoredAsItsRecord) {
    // A foreign call, an empty partner call and the serial 7.
    EXPECT_EQ(Run("dl1abc<Enter><Enter>7<Enter>"), ScriptRanDry);
    EXPECT_EQ(Log.NextIndex, 2);
    EXPECT_EQ(Log.CursorIndex, 2);
    EXPECT_EQ(LogView.LogRow, 2);
    const QsoRecord expected = MakeRecord(1, "010624", "1200", "20 ", "DL1ABC", "", "007", "S", "DL   ", 1);
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), RecordBytes(expected));
    EXPECT_EQ(RecordBytes(LogEntry(1)), RecordBytes(expected));
    // Row 1: band, time, call, serial, mode, points, multiplier.
    EXPECT_EQ(TrimmedRight(ScreenText(6, TopRow + 1, 53)),
              "20  1200 DL1ABC                        007  S 1 DL");
    // The next new entry waits on row 2 with its band and mode.
    EXPECT_EQ(ScreenText(6, TopRow + 2, 3), "20 ");
    EXPECT_EQ(WhereX(), 14);
    EXPECT_EQ(WhereY(), 2);
}

TEST_F(EntryLoopTest, StoredRecordsMatchTheLayoutWhateverWasTypedBefore) {
    // Edits leave stale characters behind the texts; field by field the
    // records are those of the layout.
    EXPECT_EQ(Run("ok1abcdef<BS><BS><BS><Enter>dl2xyz<Enter>12<Enter>"
                  "sp5aa<Enter><Enter>k<Enter>"),
              ScriptRanDry);
    const std::string expected =
        RecordBytes(MakeRecord(1, "010624", "1200", "20 ", "OK1ABC", "DL2XYZ", "012", "S", "OK   ", 1)) +
        RecordBytes(MakeRecord(2, "010624", "1200", "20 ", "SP5AA", "", "K", "S", "K", 3));
    const std::string file = ReadFileBytes("TEST.LOG");
    ASSERT_EQ(file.size(), 132u);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        ExpectSameEntry(RecordAt(file, k), RecordAt(expected, k));
    }
}

struct ControlCase {
    const char* name;
    const char* script;
    int nextIndex;     // after the script has run dry
    const char* ctrl;  // of entry 1
    long fileSize;     // -1: no .LOG
};

const ControlCase ControlCases[] = {
    {"SerialPaddedToThreeDigits", "ok1abc<Enter><Enter>7<Enter>", 2, "007", 66},
    {"TwoDigitSerialPadded", "ok1abc<Enter><Enter>42<Enter>", 2, "042", 66},
    {"FourDigitSerialKept", "ok1abc<Enter><Enter>1234<Enter>", 2, "1234", 66},
    {"HomeCallRefusesX", "sp5abc<Enter><Enter>x<Enter>", 1, "", -1},
    {"HomeCallTakesKAfterX", "sp5abc<Enter><Enter>x<Enter>k<Enter>", 2, "K", 66},
    {"HomeCallRefusesTwoLetters", "sp5abc<Enter><Enter>kb<Enter>", 1, "", -1},
    {"SpaceGoesBackToTheCall", "ok1abc<Enter><Enter>12<Space>", 1, "12", -1},
    {"TabStaysInTheControlField", "ok1abc<Enter><Enter>12<Tab>", 1, "12", -1},
    {"EnterWithoutCallCompletesNothing", "<Enter>12<Enter>", 1, "12", -1},
};

struct ControlFieldTest : EntryLoopTest, ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlFieldTest, CompletesOrWaits) {
    const ControlCase& c = GetParam();
    EXPECT_EQ(Run(c.script), ScriptRanDry);
    EXPECT_EQ(Log.NextIndex, c.nextIndex);
    EXPECT_EQ(LogEntry(1).Ctrl.str(), c.ctrl);
    if (c.fileSize < 0)
        EXPECT_FALSE(FileThere("TEST.LOG"));
    else
        EXPECT_EQ(static_cast<long>(ReadFileBytes("TEST.LOG").size()), c.fileSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlFieldTest, ::testing::ValuesIn(ControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryLoopTest, CompletedEntryIsStampedWithTheClock) {
    ASSERT_EQ(RunHeadless({"TEST"}, "ok1abc<Enter><Enter>7<Enter>", UtcMicros(2025, 12, 31, 23, 7, 30)),
              ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Date.str(), "311225");
    EXPECT_EQ(LogEntry(1).Utc.str(), "2307");
    EXPECT_EQ(ScreenText(10, TopRow + 1, 4), "2307");
}

TEST_F(EntryLoopTest, SpaceLeavesTheCursorInTheCallFieldOfTheSameEntry) {
    EXPECT_EQ(Run("ok1abc<Enter><Enter>12<Space>"), ScriptRanDry);
    EXPECT_EQ(Log.CursorIndex, 1);
    EXPECT_EQ(WhereX(), 14 + 6); // after OK1ABC
    EXPECT_EQ(WhereY(), 1);
}

TEST_F(EntryLoopTest, CompletingOnTheLastRowScrollsTheWindow) {
    // 11 loaded entries: 2..11 and the new one on rows 1..11.
    WriteFileBytes("TEST.LOG", SampleLog(11));
    EXPECT_EQ(Run("ok1aa<Enter><Enter>1<Enter>ok1bb<Enter><Enter>2<Enter>ok1cc<Enter><Enter>3<Enter>"),
              ScriptRanDry);
    EXPECT_EQ(LogView.LogRow, 12);
    EXPECT_EQ(Log.NextIndex, 15);
    EXPECT_EQ(CallOnRow(1), "DL4AA");
    EXPECT_EQ(CallOnRow(9), "OK1AA");
    EXPECT_EQ(CallOnRow(10), "OK1BB");
    EXPECT_EQ(CallOnRow(11), "OK1CC");
    EXPECT_EQ(CallOnRow(12), "");
    EXPECT_EQ(ScreenText(6, TopRow + 12, 3), "20 ");
    EXPECT_EQ(ReadFileBytes("TEST.LOG").size(), 14u * 66);
}

TEST_F(EntryLoopTest, ReCompletingAnOldEntryRewritesOnlyItsRecord) {
    const std::string before = SampleLog(10);
    WriteFileBytes("TEST.LOG", before);
    // Up six times from the new entry on row 11 reaches entry 5 on row 5.
    EXPECT_EQ(Run("<Up><Up><Up><Up><Up><Up><Enter>dl9x<Enter><Enter>"), ScriptRanDry);
    ExpectOnlyRecordChanged(before, ReadFileBytes("TEST.LOG"), 5,
                            MakeRecord(5, "010624", "1200", "20 ", "DL5AA", "DL9X", "005", "C", "", 1));
    EXPECT_EQ(Log.NextIndex, 11);
    EXPECT_EQ(Log.CursorIndex, 6);
    EXPECT_EQ(LogView.LogRow, 6);
    EXPECT_EQ(WhereY(), 6);
    // The SUM row of the statistics counts the ten logged entries.
    EXPECT_EQ(ScreenText(67, 14, 4), "  10");
}

TEST_F(EntryLoopTest, CommandWordIsRunAndNotLogged) {
    EXPECT_EQ(Run("mem<Enter>"), ScriptRanDry);
    EXPECT_EQ(Log.NextIndex, 1);
    EXPECT_TRUE(LogEntry(1).Call.empty());
    EXPECT_FALSE(FileThere("TEST.LOG"));
    EXPECT_EQ(TrimmedRight(ScreenText(3, 25, 36)), "  Memory available for 3000 QSO`s");
    EXPECT_EQ(CallOnRow(1), "");
}

TEST_F(EntryLoopTest, CommandInFixSpModeLeavesSpInTheCallField) {
    EXPECT_EQ(Run("fixsp<Enter><BS><BS>mem<Enter>"), ScriptRanDry);
    EXPECT_TRUE(Commands.FixSpOn);
    EXPECT_EQ(LogEntry(1).Call.str(), "SP");
    EXPECT_EQ(CallOnRow(1), "SP");
    EXPECT_FALSE(FileThere("TEST.LOG"));
}

TEST_F(EntryLoopTest, PartnerCallIsNeverACommand) {
    EXPECT_EQ(Run("ok1abc<Enter>mem<Enter>1<Enter>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Call2.str(), "MEM");
    EXPECT_EQ(Log.NextIndex, 2);
}

TEST_F(EntryLoopTest, CallWithoutADigitBeepsAndIsAccepted) {
    EXPECT_EQ(Run("abc<Enter>"), ScriptRanDry);
    EXPECT_EQ(HeadlessBellCount(), 1);
    // Already in the partner's call field.
    EXPECT_EQ(WhereX(), 29);
    EXPECT_EQ(Run("abc1<Enter>"), ScriptRanDry);
    EXPECT_EQ(HeadlessBellCount(), 0);
}

TEST_F(EntryLoopTest, DuplicateCallTurnsLightRedAndScoresNormally) {
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Run("dl2aa<Enter>"), ScriptRanDry);
    EXPECT_TRUE(Scoring.CallIsDupe);
    EXPECT_EQ(ScreenText(15, TopRow + 4, 5), "DL2AA");
    EXPECT_EQ(ScreenAttr(15, TopRow + 4), 0x2C);
    EXPECT_EQ(Run("dl2aa<Enter><Enter>9<Enter>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(4).Points, 1);
    EXPECT_FALSE(Scoring.CallIsDupe);
}

TEST_F(EntryLoopTest, NoArgumentAsksForTheNameBelowTheList) {
    // "ab.c" and an empty line are refused; the name is used as typed.
    EXPECT_EQ(RunHeadless({}, "ab.c<Enter><Enter>test<Enter>"), ScriptRanDry);
    EXPECT_EQ(Files.ContestName, "test");
    EXPECT_EQ(Files.ParFileName, "test.PAR");
    EXPECT_EQ(Files.LogFileName, "test.LOG");
    EXPECT_EQ(ScreenText(6, 4, 18), "F I L E   :   TEST");
}

TEST_F(EntryLoopTest, NewContestRunsTheSetupFormThenHelpThenTheClockDialog) {
    const std::string setup = "test<Enter>sp9abc<Enter><Enter><Enter><Enter><Enter><Enter><Ctrl-Enter>";
    // Each run starts without the .PAR that the form of the run before wrote.
    const auto runNew = [&](const std::string& more) {
        std::remove("TEST.PAR");
        std::remove("test.PAR");
        return RunHeadless({}, setup + more);
    };
    EXPECT_EQ(runNew(""), ScriptRanDry);
    EXPECT_TRUE(NewContest);
    EXPECT_NE(ScreenRow(1).find(" H E L P "), std::string::npos);
    EXPECT_EQ(runNew("<Esc>"), ScriptRanDry);
    EXPECT_NE(ScreenRow(3).find(" GMT OK? "), std::string::npos);
    EXPECT_NE(GetTickVector(), TickHandler); // the clock starts after the dialog
    EXPECT_EQ(runNew("<Esc><Esc>"), ScriptRanDry);
    EXPECT_EQ(GetTickVector(), TickHandler);
    EXPECT_EQ(ScreenText(34, 4, 20), "C A L L   :   SP9ABC");
    EXPECT_EQ(ReadFileBytes("test.PAR").substr(0, 8), "SP9ABC\r\n");
    EXPECT_EQ(WhereX(), 14);
    EXPECT_EQ(WhereY(), 1);
}

TEST_F(EntryLoopTest, ArgumentIsUpperCasedAndCutToEightCharacters) {
    PrepareContest("WINTER20");
    EXPECT_EQ(RunHeadless({"winter2024log"}, ""), ScriptRanDry);
    EXPECT_EQ(Files.ContestName, "WINTER20");
    EXPECT_EQ(Files.LogFileName, "WINTER20.LOG");
    EXPECT_EQ(ScreenText(6, 4, 22), "F I L E   :   WINTER20");
}

TEST_F(EntryLoopTest, MissingPrefixListEndsTheProgram) {
    std::remove("ZOVIDA.DAT");
    EXPECT_EQ(Run("ok1abc<Enter>"), 0);
    EXPECT_EQ(TrimmedRight(ScreenRow(1)), "ZOVIDA.DAT - missing-program aborted..");
    EXPECT_EQ(Console.cursorY, 1);
    EXPECT_FALSE(FileThere("TEST.LOG"));
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), ParText());
}

TEST_F(EntryLoopTest, RestartShowsTheStoredEntries) {
    ASSERT_EQ(Run("ok1abc<Enter><Enter>7<Enter>sp5aa<Enter><Enter>k<Enter><Alt-X>y"), 0);
    ASSERT_EQ(ReadFileBytes("TEST.LOG").size(), 132u);
    EXPECT_EQ(Run(""), ScriptRanDry);
    EXPECT_EQ(Log.NextIndex, 3);
    EXPECT_EQ(CallOnRow(1), "OK1ABC");
    EXPECT_EQ(CallOnRow(2), "SP5AA");
    EXPECT_EQ(LogView.LogRow, 3);
}

// The log holds MaxLogEntries; the entry typed after that is never stored.
struct FullLogTest : EntryLoopTest {
    void SetUp() override {
        EntryLoopTest::SetUp();
        WriteFileBytes("TEST.LOG", SampleLog(MaxLogEntries));
    }
};

TEST_F(FullLogTest, EntryCompletedWhenFullIsRefusedWithAWarning) {
    EXPECT_EQ(Run("ok1zz<Enter><Enter>5<Enter>"), ScriptRanDry);
    EXPECT_EQ(ScreenText(20, 22, 26), " log full - Alt-X to quit ");
    EXPECT_EQ(ScreenAttr(20, 22), 0x5F);
    EXPECT_EQ(HeadlessBellCount(), 1);
    EXPECT_EQ(Log.NextIndex, MaxLogEntries + 1);
    EXPECT_EQ(Log.CursorIndex, MaxLogEntries + 1);
    EXPECT_EQ(FirstDifference(ReadFileBytes("TEST.LOG"), SampleLog(MaxLogEntries)), -1);
    // Back in the call field of the same, unstored entry.
    EXPECT_EQ(LogEntry(Log.CursorIndex).Call.str(), "OK1ZZ");
    EXPECT_EQ(WhereX(), 14 + 5);
}

TEST_F(FullLogTest, OldEntriesCanStillBeCompletedAndQuitSavesAll) {
    EXPECT_EQ(Run("<Up><Enter>dl9x<Enter><Enter><Alt-X>y"), 0);
    const std::string before = SampleLog(MaxLogEntries);
    QsoRecord edited = RecordAt(before, MaxLogEntries);
    edited.Call2 = "DL9X";
    ExpectOnlyRecordChanged(before, ReadFileBytes("TEST.LOG"), MaxLogEntries, edited);
}

TEST_F(FullLogTest, RecordsBeyondTheCapacityAreReportedAndKept) {
    const std::string stored = SampleLog(MaxLogEntries + 2);
    WriteFileBytes("TEST.LOG", stored);
    EXPECT_EQ(Run(""), ScriptRanDry);
    EXPECT_EQ(ScreenText(20, 22, 26), " log full (+2 on disk)    ");
    EXPECT_EQ(Log.NextIndex, MaxLogEntries + 1);
    EXPECT_EQ(Run("<Alt-X>y"), 0);
    EXPECT_EQ(FirstDifference(ReadFileBytes("TEST.LOG"), stored), -1);
}

} // namespace
