// Help pages, the search and jump of the log, the partial check and the
// worked-before list, on a log filled in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/call_lists.h"
#include "commands/help.h"
#include "commands/search.h"
#include "console/log_window.h"
#include "console/popup.h"
#include "entry/field_editor.h"
#include "entry/startup.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/state_resets.h"
#include "support/harness.h"
#include "support/run_with_keys.h"

namespace {

// A log of `entries` calls OKxxx (no digits 2 or 5 in them), the cursor on
// the new entry on the window's last row, the log window current.
void FillLog(int entries) {
    // The log gets 100 slots, so entries must stay below 100 to leave room for the new entry and
    // must not be used to index past the end by a test.
    AllocateLogSlots(100);
    for (int i = 1; i <= entries; ++i) {
        QsoRecord& e = LogEntry(i);
        e.Utc = "1234";
        e.Band = "20 ";
        e.Mode = "C";
        e.Ctrl = "001";
        // The two last letters count in base 26: entry 1 is OK1AB, 25 is OK1AZ and 26 is OK1BA.
        // Without a 2 or 5 in the calls, a search for 25 can match just the entry number.
        e.Call = std::string("OK1") + static_cast<char>('A' + i / 26) + static_cast<char>('A' + i % 26);
    }
    Log.NextIndex = entries + 1;
    Log.CursorIndex = entries + 1;
    LogView.LogRow = 12;
    MakeLogWindowCurrent();
}

// Runs a modal operation until its key script runs dry, leaving its screen
// as it stood while it waited for the next key.
template <typename Operation>
void RunUntilScriptDry(const std::string& script, Operation operation) {
    // A false return is the expected outcome. The operation's popup stays open, so its screen can
    // be read afterwards.
    EXPECT_FALSE(RunWithKeys(script, operation)) << "the operation ended on " << script;
}

class LogAidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        HeadlessStart(DefaultStartUtc());
    }
    void TearDown() override {
        // Drops popups that tests left open by letting their keys run out.
        InitPopups();
        ReleaseLog();
    }
};

// ---- Help

TEST(HelpText, ThirtyOneLinesOfAtMostSeventy) {
    // The lines are numbered from 1, and slot 0 is not looked at. Text starts in screen column 7,
    // where 73 columns are left up to the frame, so 70 characters fit.
    for (int line = 1; line <= 31; ++line) EXPECT_LE(std::strlen(HelpText[line]), 70u) << line;
    EXPECT_STREQ(HelpText[30], "");
    // The label has 25 characters and 14 blanks follow, so the text after it begins at offset 39.
    EXPECT_EQ(std::string(HelpText[31]).substr(0, 39), "Always newest version at:" + std::string(14, ' '));
    // The address is the installed man page.
    EXPECT_STREQ(HelpText[31] + 39, "man ravnlog");
    for (int line : {1, 13}) {
        const std::string text = HelpText[line];
        // Characters 0x18 and 0x19 are the up and down arrows of the DOS character set.
        EXPECT_EQ(text.substr(text.size() - 3), "\x18,\x19") << line;
    }
}

// Tab moves on to the next field, as the entry loop does; the line keeps
// its place and its length.
TEST(HelpText, TabLineSaysWhatTabDoes) {
    EXPECT_STREQ(HelpText[27], "Tab                -  jump forward to next field");
    // Compares with another wording of equal length, which pins the line's length without a bare
    // number.
    EXPECT_EQ(std::strlen(HelpText[27]), std::strlen("Tab                -  back to the previous field"));
}

struct HelpCase {
    std::string keys;
    // The help line expected in the window's top row.
    int firstLine;
};

class HelpScroll : public LogAidsTest, public ::testing::WithParamInterface<HelpCase> {};

// With 23 of 31 lines visible, the top line can be at most 31 - 23 + 1 = 9. The cases push against
// both ends of that range.
TEST_P(HelpScroll, ShowsTwentyThreeLinesFromTheTop) {
    const HelpCase c = GetParam();
    RunUntilScriptDry(c.keys, ShowHelp);
    EXPECT_EQ(ScreenText(36, 1, 9), " H E L P ");
    for (int row = 1; row <= 23; ++row) {
        const std::string line = HelpText[c.firstLine + row - 1];
        EXPECT_EQ(ScreenText(7, row + 1, static_cast<int>(line.size())), line) << "window row " << row;
        EXPECT_EQ(ScreenText(2, row + 1, 5), "     ");
        EXPECT_EQ(ScreenText(7 + static_cast<int>(line.size()), row + 1, 73 - static_cast<int>(line.size())),
                  std::string(73 - line.size(), ' '));
    }
}

std::string Repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
}

// Eight steps down reach the last position and the ninth changes nothing. PgDn goes there at once
// and PgUp back to the top. Keys without a meaning here, such as x, F1 and Enter, leave the page
// alone.
INSTANTIATE_TEST_SUITE_P(Keys, HelpScroll,
                         ::testing::Values(HelpCase{"", 1}, HelpCase{"<Down>", 2}, HelpCase{"<Up>", 1},
                                           HelpCase{"<Down><Down><Up>", 2},
                                           HelpCase{Repeat("<Down>", 8), 9},
                                           HelpCase{Repeat("<Down>", 9), 9},
                                           HelpCase{"<PgDn>", 9}, HelpCase{"<PgDn><Up>", 8},
                                           HelpCase{"<PgDn><PgUp>", 1}, HelpCase{"<Down>x<F1><Enter>", 2}));

TEST_F(LogAidsTest, HelpColoursByTheFirstCharacter) {
    RunUntilScriptDry("", ShowHelp);
    EXPECT_EQ(ScreenAttr(7, 3), 0x1B) << "line 2 starts with a space: light cyan on blue";
    EXPECT_EQ(ScreenAttr(7, 15), 0x1E) << "line 14 starts with =: yellow on blue";
    EXPECT_EQ(ScreenAttr(2, 10) & 0x70, 0x10) << "the inside is blue";
    EXPECT_EQ(ScreenChar(1, 1), 0xC9);
    EXPECT_EQ(ScreenAttr(1, 1), 12);
    EXPECT_EQ(ScreenAttr(36, 1), 11);
    EXPECT_EQ(Console.shape, CursorShape::Hidden);
}

TEST_F(LogAidsTest, HelpEscGivesTheScreenBack) {
    FillLog(5);
    Editor.InsertMode = true;
    // Copies characters and attributes alike, so the comparison after Esc also catches a colour
    // that was not restored.
    const std::vector<uint8_t> screen(VideoRam, VideoRam + VideoBytes);
    // Scrolls before leaving, so the screen has to be restored from a page other than the first.
    HeadlessType("<PgDn><Esc>");
    ShowHelp();
    EXPECT_EQ(std::memcmp(VideoRam, screen.data(), VideoBytes), 0);
    EXPECT_EQ(Console.windMinX, 1);
    EXPECT_EQ(Console.windMaxY, 16);
    EXPECT_EQ(Console.textAttr, 0x2F) << "white on green, as the log window had it";
    EXPECT_EQ(Console.shape, CursorShape::Block) << "the insert cursor";
    // The cursor's shape on leaving follows the insert mode, so the test goes through help a
    // second time with it off.
    Editor.InsertMode = false;
    HeadlessType("<Esc>");
    ShowHelp();
    EXPECT_EQ(Console.shape, CursorShape::Underline) << "the overwrite cursor";
}

// ---- Search

TEST_F(LogAidsTest, SearchFindsTheEntryNumber) {
    FillLog(40);
    HeadlessType("25<Enter>");
    SearchLog();
    // The search walks up from entry 41. The window row falls with each step from 12 until it
    // reaches 1 and stays there for the rest of the 16 steps.
    EXPECT_EQ(Log.CursorIndex, 25);
    EXPECT_EQ(LogView.LogRow, 1) << "sixteen steps up from row 12";
    EXPECT_EQ(ScreenText(15, 6, 5), LogEntry(25).Call.str()) << "redrawn with entry 25 on top";
    EXPECT_EQ(Console.windMinX, 1);
    EXPECT_EQ(Console.windMinY, 5);
    EXPECT_EQ(Console.textAttr & 0x70, 0x20);
}

TEST_F(LogAidsTest, SearchPrefersANearerCallContainingTheText) {
    FillLog(40);
    // A call containing 25 lies closer to the cursor than entry number 25, and the walk ends on
    // the first match it meets. Eight steps from 41 to 33 bring the row from 12 to 4.
    LogEntry(33).Call = "SP25X";
    HeadlessType("25<Enter>");
    SearchLog();
    EXPECT_EQ(Log.CursorIndex, 33);
    EXPECT_EQ(LogView.LogRow, 4);
}

TEST_F(LogAidsTest, SearchGoesUpOnlyAndEndsOnEntryOne) {
    FillLog(40);
    LogEntry(3).Call = "DL1AA";
    LogEntry(30).Call = "DL2BB";
    // Each search begins above the cursor, so repeating it moves on from 30 to 3 instead of
    // finding 30 again. With no further match it ends on entry 1, and from there it stays. The
    // text is typed in lower case but finds the upper-case calls.
    const int expected[] = {30, 3, 1, 1};
    for (int want : expected) {
        HeadlessType("dl<Enter>");
        SearchLog();
        EXPECT_EQ(Log.CursorIndex, want);
    }
    EXPECT_EQ(LogView.LogRow, 1);
    EXPECT_EQ(ScreenText(15, 6, 5), "OK1AB");
    EXPECT_EQ(ScreenText(15, 7, 5), "OK1AC");
}

TEST_F(LogAidsTest, EmptySearchTextRunsToEntryOne) {
    FillLog(20);
    HeadlessType("<Enter>");
    SearchLog();
    EXPECT_EQ(Log.CursorIndex, 1);
}

// A number has to match in full and without leading blanks, so "2" does not find entry 25, while
// for a call any part is enough. Case matters here, and an empty text matches nothing, which is
// why an empty search runs up to entry 1.
TEST_F(LogAidsTest, MatchEntryByNumberOrPartOfTheCall) {
    FillLog(40);
    LogEntry(7).Call = "SP9ABC";
    struct Case {
        int index;
        const char* text;
        bool match;
    } cases[] = {{25, "25", true}, {25, "  25", false}, {25, "2", false}, {7, "9AB", true},
                 {7, "SP9ABC", true}, {7, "SP9ABCD", false}, {7, "", false}, {7, "sp9", false}};
    for (const Case& c : cases) EXPECT_EQ(MatchEntry(c.index, c.text), c.match) << c.index << " " << c.text;
}

// ---- The search and jump boxes, opened by their keys in the running program

struct BoxCase {
    const char* name;
    const char* keys;
    int x1, x2;         // the box's screen columns; rows 22-24
    const char* title;
    int titleColumn;    // centred in the top edge
    const char* shown;  // row 23 from the inside's column 3
};

class SearchAndJumpBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SearchAndJumpBoxes, FrameTitleAndTypedTextInWhite) {
    const BoxCase c = GetParam();
    TempFolder folder;
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(40));
    // The keys open the box and type a text but do not close it, so it is still on the screen when
    // the script ends.
    ASSERT_EQ(RunHeadless({"TEST"}, c.keys), ScriptRanDry);
    // 0xC9, 0xBC and 0xBA are the double-line frame's top left corner, bottom right corner and
    // vertical side in the DOS character set.
    EXPECT_EQ(ScreenChar(c.x1, 22), 0xC9);
    EXPECT_EQ(ScreenAttr(c.x1, 22), 12);
    EXPECT_EQ(ScreenChar(c.x2, 24), 0xBC);
    EXPECT_EQ(ScreenText(c.titleColumn, 22, static_cast<int>(std::strlen(c.title))), c.title);
    EXPECT_EQ(ScreenAttr(c.titleColumn, 22), 11);
    EXPECT_EQ(ScreenChar(c.x1, 23), 0xBA);
    EXPECT_EQ(ScreenText(c.x1 + 1, 23, 2), "  ");
    const std::string shown = c.shown;
    // Covers the rest of the inside up to the right side. For the search box that is 50 - 22 - 3 =
    // 25 cells: DL25 and 21 blanks.
    EXPECT_EQ(ScreenText(c.x1 + 3, 23, c.x2 - c.x1 - 3), shown + std::string(c.x2 - c.x1 - 3 - shown.size(), ' '));
    EXPECT_EQ(ScreenAttr(c.x1 + 3, 23) & 0x0F, 15);
    EXPECT_EQ(ScreenChar(c.x2, 23), 0xBA);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SearchAndJumpBoxes,
                         ::testing::Values(BoxCase{"Search", "<Alt-S>DL25", 22, 50, " SEARCH ", 32, "DL25"},
                                           BoxCase{"Jump", "<Alt-1>12", 23, 41, " JUMP TO ", 28, "QSO Nr : 12"}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// ---- Jump

struct JumpCase {
    const char* keys;
    int entry; // 0: nothing changes
};

class Jump : public LogAidsTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jump, ToAnEntryOfTheLogOrNowhere) {
    const JumpCase c = GetParam();
    FillLog(40);
    // Taken before the jump, so a refused number can be shown to leave no trace of the box on the
    // screen.
    const std::vector<uint8_t> screen(VideoRam, VideoRam + VideoBytes);
    HeadlessType(c.keys);
    JumpToQso();
    EXPECT_TRUE(HeadlessScriptEmpty());
    EXPECT_EQ(Console.windMinX, 1) << "the log window is current";
    EXPECT_EQ(Console.windMaxY, 16);
    if (c.entry == 0) {
        EXPECT_EQ(Log.CursorIndex, 41);
        EXPECT_EQ(LogView.LogRow, 12);
        EXPECT_EQ(std::memcmp(VideoRam, screen.data(), VideoBytes), 0);
        return;
    }
    EXPECT_EQ(Log.CursorIndex, c.entry);
    EXPECT_EQ(LogView.LogRow, 1);
    EXPECT_EQ(ScreenText(15, 6, 5), LogEntry(c.entry).Call.str());
    // The position counts from 1 within the window, which begins in screen column 2, so 14 is
    // screen column 15, where the call stands.
    EXPECT_EQ(WhereX(), 14);
    EXPECT_EQ(WhereY(), 1);
}

// Entry 41 is the new one and not yet part of the log, so 40 is the highest number accepted. Empty
// and blank inputs keep the box open for another try, while a number out of range or with letters
// closes it without a jump. Reading " 12 3" stops at the inner blank and gives 12.
INSTANTIATE_TEST_SUITE_P(Numbers, Jump,
                         ::testing::Values(JumpCase{"40<Enter>", 40}, JumpCase{"1<Enter>", 1},
                                           JumpCase{"41<Enter>", 0}, JumpCase{"0<Enter>", 0},
                                           JumpCase{"-5<Enter>", 0}, JumpCase{"x<Enter>", 0},
                                           JumpCase{"12x<Enter>", 0}, JumpCase{"+7<Enter>", 7},
                                           JumpCase{"<Enter>  <Enter> 12 3<Enter>", 12},
                                           JumpCase{"99<BS><BS>9<Enter>", 9}));

TEST_F(LogAidsTest, JumpNearTheEndShowsEmptySlotsBelow) {
    FillLog(40);
    HeadlessType("40<Enter>");
    JumpToQso();
    // Entry 40 is on screen row 6, so row 7 is entry 41 and row 17 is entry 51. Both are free
    // slots, which exist because FillLog allocates 100.
    EXPECT_EQ(ScreenText(6, 7, 50), std::string(46, ' ') + "0   ") << "the new entry";
    EXPECT_EQ(ScreenText(6, 17, 50), std::string(46, ' ') + "0   ");
}

// ---- Partial check and worked-before list

// Panel column and row of the k-th listed call (1-based).
int ListColumn(int k) { return 3 + 14 * ((k - 1) / 7); }
// Calls run down seven rows before the next column begins: call 7 is in column 3, row 25, call 8
// in column 17, row 19, and call 28 in column 45, row 25.
int ListRow(int k) { return 18 + (k - 1) % 7 + 1; }

TEST_F(LogAidsTest, PartialCheckShowsTheFirstTwentyEightInFourColumns) {
    FillLog(40);
    for (int i = 1; i <= 40; ++i) LogEntry(i).Call = "DL" + std::to_string(100 + i);
    // The cursor sits inside the log to show that entries below it are listed too. Its own entry
    // is skipped, so the 28 calls are entries 1 to 4 and 6 to 29.
    Log.CursorIndex = 5; // left out
    // An arbitrary spot, checked at the end, since the list must put the cursor back where the
    // operator was typing.
    GotoXY(20, 4);
    PartialCheck("DL");
    int k = 0;
    for (int i = 1; i <= 29; ++i) {
        if (i == 5) continue;
        ++k;
        EXPECT_EQ(ScreenText(ListColumn(k), ListRow(k), 5), "DL" + std::to_string(100 + i)) << "call " << k;
        EXPECT_EQ(ScreenAttr(ListColumn(k), ListRow(k)), 0x1F);
    }
    EXPECT_EQ(ScreenText(59, 19, 3), "   ") << "no fifth column";
    EXPECT_EQ(ScreenAttr(1, 25), 0x1F) << "the panel is blue to its last row";
    EXPECT_EQ(ScreenAttr(61, 19), 0x1F);
    EXPECT_EQ(Console.windMinX, 1) << "back in the log window";
    EXPECT_EQ(Console.windMinY, 5);
    EXPECT_EQ(Console.textAttr, 0x2F);
    EXPECT_EQ(WhereX(), 20);
    EXPECT_EQ(WhereY(), 4);
}

TEST_F(LogAidsTest, PartialCheckListsOnlyCallsContainingTheText) {
    FillLog(10);
    LogEntry(4).Call = "SP9ABC";
    LogEntry(9).Call = "DL9ABD";
    PartialCheck("9AB");
    EXPECT_EQ(ScreenText(3, 19, 6), "SP9ABC");
    EXPECT_EQ(ScreenText(3, 20, 6), "DL9ABD");
    EXPECT_EQ(ScreenText(1, 21, 61), std::string(61, ' '));
}

// Matching entries at 2, 5, 9, 12, 20, 30, 35 and 38, the cursor on the new entry.
void FillWorkedBefore(int matches) {
    FillLog(40);
    const int at[] = {2, 5, 9, 12, 20, 30, 35, 38};
    // The call's last digit numbers the matches from 0, so SP9X6 is the seventh. No more than 8
    // matches can be asked for, the length of the table.
    for (int k = 0; k < matches; ++k) LogEntry(at[k]).Call = "SP9X" + std::to_string(k);
    // This mark makes the list show MULT behind entry 2; entry 5 has none and shows blanks.
    LogEntry(2).Mult = "S";
}

TEST_F(LogAidsTest, WorkedBeforeShowsSixAndWaitsForAKey) {
    FillWorkedBefore(7);
    // Six matches fill a page and the list waits for a key. Running dry there leaves the first
    // page on the screen, with the sixth match, entry 30, on row 24 and row 25 empty.
    RunUntilScriptDry("", [] { WorkedBeforeList("SP9"); });
    EXPECT_EQ(ScreenText(1, 19, 61), "    2 1234 SP9X0          20  C 001    MULT" + std::string(18, ' '));
    EXPECT_EQ(ScreenText(1, 20, 44), "    5 1234 SP9X1          20  C 001         ");
    EXPECT_EQ(ScreenText(1, 24, 11), "   30 1234 ");
    EXPECT_EQ(ScreenText(1, 25, 61), std::string(61, ' '));
    EXPECT_EQ(ScreenAttr(3, 19), 0x1F);
}

TEST_F(LogAidsTest, WorkedBeforeKeyShowsTheNextPage) {
    struct Case {
        int matches;
        const char* keys;
        bool seventhShown;
    } cases[] = {{7, "x", true}, {7, "<Down>", true}, {6, "x", false}, {8, "<Esc>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The test framework runs SetUp once per test, so the loop calls it itself to give each
        // case a fresh screen and log.
        SetUp();
        FillWorkedBefore(c.matches);
        HeadlessType(c.keys);
        WorkedBeforeList("SP9");
        EXPECT_TRUE(HeadlessScriptEmpty());
        if (c.seventhShown)
            EXPECT_EQ(ScreenText(1, 19, 17), "   35 1234 SP9X6 ");
        else
            EXPECT_EQ(ScreenText(1, 19, 61), std::string(61, ' '));
        EXPECT_EQ(ScreenText(1, 20, 61), std::string(61, ' '));
        EXPECT_EQ(Console.windMinY, 5);
        EXPECT_EQ(Console.textAttr, 0x2F);
    }
}

TEST_F(LogAidsTest, WorkedBeforeLooksOnlyAboveTheCursor) {
    FillWorkedBefore(7);
    Log.CursorIndex = 12; // entries 2, 5 and 9 lie above it
    // The matching entry under the cursor is left out as well. Three matches do not fill a page,
    // so the list returns without waiting and no key is scripted.
    WorkedBeforeList("SP9");
    EXPECT_EQ(ScreenText(1, 21, 11), "    9 1234 ");
    EXPECT_EQ(ScreenText(1, 22, 61), std::string(61, ' '));
    WorkedBeforeList("");
    EXPECT_EQ(ScreenText(1, 19, 61), std::string(61, ' ')) << "an empty text lists nothing";
}

TEST(PadTo14, CutOrFilled) {
    EXPECT_EQ(PadTo14("SP9ABC"), "SP9ABC        ");
    EXPECT_EQ(PadTo14(""), std::string(14, ' '));
    // Of the 16 letters the last two are cut. The width of 14 equals the distance between two
    // columns of the partial check's panel.
    EXPECT_EQ(PadTo14("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMN");
}

} // namespace
