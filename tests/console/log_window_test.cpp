// The log window after loading, the rows of an entry, and the cursor moves
// through the log, read back from the screen.
#include <gtest/gtest.h>

#include <string>

#include "console/log_window.h"
#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

// Log window row r is screen row 5 + r; window column c is screen column c + 1.
constexpr int TopRow = 5;

std::string SampleCall(int index) { return "DL" + std::to_string(index) + "AA"; }

struct LogWindowTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetLogState();
        ResetLogWindowState();
        ClearScoring();
        Files.LogFileName = "TEST.LOG";
        AllocateLog();
        MakeLogWindowCurrent();
        ClrScr();
    }
    void TearDown() override { ResetLogState(); }

    // Loads a sample log of n entries and shows it, as the start-up does.
    void LoadAndShow(int entries) {
        WriteFileBytes("TEST.LOG", SampleLog(entries));
        LoadLog();
        ShowLastEntries();
    }
    // The cursor on entry `index`, window row `row`, with the window drawn
    // to match (as a search or jump leaves it).
    void PlaceCursor(int index, int row) {
        Log.CursorIndex = index - (row - 1);
        RedrawLogWindow(LogRedraw::CursorAtTop);
        Log.CursorIndex = index;
        LogView.LogRow = row;
    }
    // The entries shown on rows 1..12: their calls, "new" for the entry
    // being typed, "" for an empty row.
    void ExpectRows(int firstIndex, int lastIndex) {
        for (int row = 1; row <= 12; ++row) {
            const int index = firstIndex + row - 1;
            if (index <= lastIndex && index < Log.NextIndex)
                EXPECT_EQ(CallOnRow(row), SampleCall(index)) << "row " << row;
            else if (index <= lastIndex)
                EXPECT_EQ(LogRowText(row), std::string(45, ' ') + " 0") << "row " << row;
            else
                EXPECT_EQ(LogRowText(row), "") << "row " << row;
        }
    }
};

struct ShownCase {
    int entries;
    int firstShown; // entry on row 1
    int lastShown;  // the new entry
    int logRow;
};

TEST_F(LogWindowTest, AfterLoadingTheLastEntriesAndTheNewOneAreShown) {
    const ShownCase cases[] = {{0, 1, 1, 1}, {5, 1, 6, 6}, {10, 1, 11, 11}, {11, 2, 12, 11}, {100, 91, 101, 11}};
    for (const ShownCase& c : cases) {
        SCOPED_TRACE("entries " + std::to_string(c.entries));
        SetUp();
        LoadAndShow(c.entries);
        EXPECT_EQ(LogView.LogRow, c.logRow);
        EXPECT_EQ(Log.CursorIndex, c.entries + 1);
        EXPECT_EQ(Log.NextIndex, c.entries + 1);
        ExpectRows(c.firstShown, c.lastShown);
        TearDown();
    }
}

TEST_F(LogWindowTest, AnEntryRowSitsUnderTheColumnHeader) {
    WriteFileBytes("TEST.LOG", RecordBytes(MakeRecord(1, "010624", "0959", "160", "SP9ABC", "DL1AA", "K", "C",
                                                      "K", 3)));
    LoadLog();
    ShowLastEntries();
    // BAND at screen column 6, UTC 10, CALL 15 and 30, CTRL 45, M 50, P 52, MULT 54.
    std::string expected(54, ' ');
    auto put = [&](int screenColumn, const std::string& text) { expected.replace(screenColumn - 6, text.size(), text); };
    put(6, "160");
    put(10, "0959");
    put(15, "SP9ABC");
    put(30, "DL1AA");
    put(45, "K");
    put(50, "C");
    put(52, "3");
    put(54, "K");
    EXPECT_EQ(LogRowText(1), TrimmedRight(expected));
    EXPECT_EQ(ScreenAttr(6, TopRow + 1), 0x2F);  // white on green
    EXPECT_EQ(ScreenAttr(59, TopRow + 1), 0x2F);
    EXPECT_EQ(ScreenAttr(2, TopRow + 12), 0x2F);
}

// A four-digit serial drawn on a row leaves nothing behind when a shorter
// exchange is drawn there later: a stale digit would read as another serial.
TEST_F(LogWindowTest, ARedrawLeavesNoDigitOfALongerExchange) {
    std::string bytes;
    for (int i = 1; i <= 13; ++i)
        bytes += RecordBytes(MakeRecord(i, "010624", "1200", "20 ", SampleCall(i), "", i == 1 ? "1234" : "007",
                                        "C", "", 1));
    WriteFileBytes("TEST.LOG", bytes);
    LoadLog();
    PlaceCursor(1, 1); // entry 1 (serial 1234) on row 1
    PlaceCursor(2, 1); // entry 2 (serial 007) drawn over it
    EXPECT_EQ(ScreenText(45, TopRow + 1, 5), "007  ");
}

TEST_F(LogWindowTest, ShowFieldBlanksItsWidthAndWritesTheWholeText) {
    GotoXY(1, 3);
    WriteText(std::string(20, 'x'));
    ShowField({2, 3}, 3, "AB");
    EXPECT_EQ(ScreenText(2, TopRow + 3, 20), "xAB  xxxxxxxxxxxxxxx");
    ShowField({2, 1}, 3, "LONGER");
    EXPECT_EQ(ScreenText(2, TopRow + 3, 20), "xLONGERxxxxxxxxxxxxx");
}

// Up on row 1 puts the new cursor entry on top, Down on row 12 at the bottom.
TEST_F(LogWindowTest, ALineMoveAtTheWindowEdgeRedraws) {
    const struct {
        void (*move)();
        int row, index, firstShown;
    } cases[] = {{LineUp, 1, 39, 39}, {LineDown, 12, 41, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        SetUp();
        LoadAndShow(100);
        PlaceCursor(40, c.row);
        c.move();
        EXPECT_EQ(Log.CursorIndex, c.index);
        EXPECT_EQ(LogView.LogRow, c.row);
        ExpectRows(c.firstShown, c.firstShown + 11);
        TearDown();
    }
}

TEST_F(LogWindowTest, PageUpStopsAtTheFirstEntryWithoutARedraw) {
    LoadAndShow(30);
    PlaceCursor(5, 5);
    GotoXY(27, 3);
    WriteChar('#'); // in the blanks of row 3's call field: a redraw would wipe it
    PageUp();
    EXPECT_EQ(Log.CursorIndex, 1);
    EXPECT_EQ(LogView.LogRow, 1);
    EXPECT_EQ(ScreenChar(28, TopRow + 3), '#');
}

TEST_F(LogWindowTest, PageDownMovesTwelveEntriesWithOneRedraw) {
    LoadAndShow(30);
    PlaceCursor(1, 1);
    PageDown();
    EXPECT_EQ(Log.CursorIndex, 13);
    EXPECT_EQ(LogView.LogRow, 12);
    ExpectRows(2, 13);
    PageDown();
    PageDown(); // stops on the new entry
    EXPECT_EQ(Log.CursorIndex, 31);
    EXPECT_EQ(LogView.LogRow, 12);
    ExpectRows(20, 31);
}

TEST_F(LogWindowTest, TheRunningScrollGoesToTheEndUnlessAKeyWaits) {
    LoadAndShow(100);
    PlaceCursor(1, 1);
    ScrollToLogEnd();
    EXPECT_EQ(Log.CursorIndex, 101);
    EXPECT_EQ(LogView.LogRow, 12);
    ExpectRows(90, 101);

    ScrollToLogStart();
    EXPECT_EQ(Log.CursorIndex, 1);
    EXPECT_EQ(LogView.LogRow, 1);
    ExpectRows(1, 12);

    HeadlessType("<ahead>x<ahead>y");
    ScrollToLogEnd();
    EXPECT_EQ(Log.CursorIndex, 2); // stopped after the first step
    EXPECT_EQ(LogView.LogRow, 2);
    EXPECT_FALSE(KeyPressed()); // both keys were discarded
    EXPECT_TRUE(HeadlessScriptEmpty());

    PlaceCursor(60, 6);
    HeadlessType("<ahead>x");
    ScrollToLogStart();
    EXPECT_EQ(Log.CursorIndex, 59);
    EXPECT_EQ(LogView.LogRow, 5);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(LogWindowTest, JumpsDoNothingWhileTheLogFitsTheWindow) {
    LoadAndShow(10);
    const std::string before = ScreenDump();
    JumpToLogStart();
    EXPECT_EQ(Log.CursorIndex, 11);
    EXPECT_EQ(LogView.LogRow, 11);
    JumpToLogEnd();
    EXPECT_EQ(Log.CursorIndex, 11);
    EXPECT_EQ(LogView.LogRow, 11);
    EXPECT_EQ(ScreenDump(), before);
}

TEST_F(LogWindowTest, JumpsGoToTheFirstAndTheNewEntry) {
    LoadAndShow(11);
    JumpToLogStart();
    EXPECT_EQ(Log.CursorIndex, 1);
    EXPECT_EQ(LogView.LogRow, 1);
    EXPECT_EQ(WhereX(), 14);
    EXPECT_EQ(WhereY(), 1);
    ExpectRows(1, 12);
    JumpToLogEnd();
    EXPECT_EQ(Log.CursorIndex, 12);
    EXPECT_EQ(LogView.LogRow, 12);
    EXPECT_EQ(WhereX(), 14);
    EXPECT_EQ(WhereY(), 12);
    ExpectRows(1, 12);
}

TEST_F(LogWindowTest, RowsPastTheLastSlotAreEmpty) {
    AllocateLogSlots(20);
    WriteFileBytes("TEST.LOG", SampleLog(18));
    LoadLog();
    ShowLastEntries();
    PlaceCursor(15, 1);
    ExpectRows(15, 20); // 19 new, 20 a numbered empty slot, then nothing

    // With the log full the spare slot holds the entry being typed.
    SetUp();
    AllocateLogSlots(20);
    WriteFileBytes("TEST.LOG", SampleLog(20));
    LoadLog();
    ShowLastEntries();
    PlaceCursor(15, 1);
    ExpectRows(15, 21);
}

// The same moves reached through the keys of the running program.
TEST(LogWindowKeys, AltBThenARunningScrollStoppedByAKey) {
    TempFolder folder;
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(100));
    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-B>"), ScriptRanDry);
    EXPECT_EQ(Log.CursorIndex, 1);
    EXPECT_EQ(LogView.LogRow, 1);
    EXPECT_EQ(CallOnRow(1), "DL1AA");
    EXPECT_EQ(CallOnRow(12), "DL12AA");

    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-B><Ctrl-End><ahead>x"), ScriptRanDry);
    EXPECT_EQ(Log.CursorIndex, 2);
    EXPECT_EQ(LogView.LogRow, 2);
    EXPECT_EQ(LogEntry(2).Call, "DL2AA"); // the x was dropped, not typed
    ResetLogState();
}

} // namespace
