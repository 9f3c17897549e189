// The line input, the choice list and the setup form of a new contest.
#include <gtest/gtest.h>

#include <cstdio>

#include "commands/run_with_keys.h"
#include "commands/setup_form.h"
#include "console/popup.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"

namespace {

struct WidgetTest : ::testing::Test {
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetLineInput();
        InitPopups();
    }
};

struct LineCase {
    const char* name;
    const char* initial;
    int maxLength;
    const char* keys;
    const char* text;
    int result;
    bool changed;
    const char* shown; // columns 5 .. 5 + maxLength
};

const LineCase LineCases[] = {
    {"letters are upper-cased", "", 14, "sp5abc<Enter>", "SP5ABC", LineEnter, true, "SP5ABC         "},
    {"typing overwrites from the first character", "1200", 5, "9<Enter>", "9200", LineEnter, true, "9200  "},
    {"a full field takes nothing, not even over a character", "ABC", 3, "X<Left>Y<Enter>", "ABC", LineEnter, false,
     "ABC "},
    {"comma and apostrophe cannot be typed", "", 10, "a,'b+c<Enter>", "ABC", LineEnter, true, "ABC        "},
    {"slash, full stop, minus and space can", "", 10, "a/. -b<Enter>", "A/. -B", LineEnter, true, "A/. -B     "},
    {"Backspace takes the last character from the first position", "ABC", 5, "<BS><Enter>", "AB", LineEnter, false,
     "AB    "},
    {"Del takes the character under the cursor", "ABC", 5, "<Right><Del><Enter>", "AC", LineEnter, false,
     "AC    "},
    {"right past the end types at the end", "AB", 5, "<Right><Right><Right><Right><Right>X<Enter>", "ABX",
     LineEnter, true, "ABX   "},
    {"left stops at the first position", "AB", 5, "<Left><Left>X<Enter>", "XB", LineEnter, true, "XB    "},
    {"Tab", "AB", 5, "c<Tab>", "CB", LineTab, true, "CB    "},
    {"up arrow", "AB", 5, "<Up>", "AB", LineArrowUp, false, "AB    "},
    {"down arrow", "AB", 5, "<Down>", "AB", LineArrowDown, false, "AB    "},
    {"Esc keeps what was typed", "", 5, "xy<Esc>", "XY", LineEsc, true, "XY    "},
    {"other extended keys do nothing", "AB", 5, "<F1><PgUp><Home>C<Enter>", "CB", LineEnter, true, "CB    "},
    {"Ctrl-Enter is no key here", "AB", 5, "<Ctrl-J>C<Enter>", "CB", LineEnter, true, "CB    "},
};

TEST_F(WidgetTest, LineInputEditsInPlace) {
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.name);
        Window(1, 1, 80, 25);
        TextAttrSet(0x07);
        ClrScr();
        LineInput.LineChanged = false;
        std::string text = c.initial;
        int result = -1;
        ASSERT_TRUE(RunWithKeys(c.keys, [&] { result = EditLine(5, 3, c.maxLength, text); }));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(LineInput.LineChanged, c.changed);
        EXPECT_EQ(ScreenText(5, 3, c.maxLength + 1), c.shown);
    }
}

TEST_F(WidgetTest, LineInputCursorFollowsTheTyping) {
    Window(1, 1, 80, 25);
    std::string text = "";
    ASSERT_FALSE(RunWithKeys("ab", [&] { EditLine(26, 5, 14, text); }));
    EXPECT_EQ(ScreenText(26, 5, 14), "AB            "); // an empty text shows as blanks
    EXPECT_EQ(WhereX(), 28);
    EXPECT_EQ(LineInput.LinePos, 3);
    ASSERT_FALSE(RunWithKeys("<Left><Left>", [&] { EditLine(26, 5, 14, text); }));
    EXPECT_EQ(WhereX(), 26); // a new edit starts at the first position
    EXPECT_EQ(LineInput.LinePos, 1);
    ASSERT_FALSE(RunWithKeys("<BS>", [&] { EditLine(26, 5, 14, text); }));
    EXPECT_EQ(WhereX(), 27); // after the text
    EXPECT_EQ(LineInput.LinePos, 2);
}

struct ChoiceCase {
    const char* name;
    const char* keys;
    int chosen;
};

const ChoiceCase ChoiceCases[] = {
    {"Enter takes the first row", "<Enter>", 0},
    {"a hotkey moves the bar only", "3<Enter>", 2},
    {"Esc gives the initial row", "3<Esc>", 0},
    {"down stops at the last row", "<Down><Down><Down><Down><Enter>", 2},
    {"up stops at the first row", "2<Up><Up><Enter>", 0},
    {"other keys do nothing", "x<Right><Enter>", 0},
};

TEST_F(WidgetTest, ChoiceListMovesTheBarAndReturnsTheRow) {
    for (const ChoiceCase& c : ChoiceCases) {
        SCOPED_TRACE(c.name);
        Window(1, 1, 80, 25);
        TextAttrSet(0x07);
        ClrScr();
        Window(56, 6, 69, 8);
        int chosen = -1;
        ASSERT_TRUE(RunWithKeys(c.keys, [&] { chosen = ChooseItem(2, 1, 13, 3, 0, 0x20, "123"); }));
        EXPECT_EQ(chosen, c.chosen);
        for (int row = 6; row <= 8; ++row)
            for (int column = 56; column <= 69; ++column)
                ASSERT_EQ(ScreenAttr(column, row), 0x07) << column << "," << row;
        EXPECT_EQ(Console.shape, CursorShape::Underline);
    }
}

TEST_F(WidgetTest, ChoiceBarIsGreenAndStopsAtTheWindowEdge) {
    Window(1, 1, 80, 25);
    TextAttrSet(0x07);
    ClrScr();
    Window(56, 6, 69, 8); // the mode list
    ASSERT_FALSE(RunWithKeys("3", [] { ChooseItem(2, 1, 13, 3, 0, 0x20, "123"); }));
    for (int column = 56; column <= 69; ++column) {
        const bool bar = column >= 57 && column <= 67;
        EXPECT_EQ(ScreenAttr(column, 8), bar ? 0x27 : 0x07) << column;
        EXPECT_EQ(ScreenAttr(column, 6), 0x07) << column;
    }
    EXPECT_EQ(Console.shape, CursorShape::Hidden);

    Window(1, 1, 80, 25);
    ClrScr();
    Window(46, 6, 65, 7); // the class list: 24 cells in a window of 20
    ASSERT_FALSE(RunWithKeys("", [] { ChooseItem(2, 1, 26, 2, 0, 0x20, "12"); }));
    for (int column = 46; column <= 66; ++column)
        EXPECT_EQ(ScreenAttr(column, 6), column >= 47 && column <= 64 ? 0x27 : 0x07) << column;
}

// ---- The whole form, in runs of the program.

struct SetupFormTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { WriteFileBytes("ZOVIDA.DAT", SmallPrefixList()); }
};

const std::string AcceptPrompt = "          Ctrl/Enter to accept...";

TEST_F(SetupFormTest, ShowsItsFrameLabelsAndFileNames) {
    EXPECT_EQ(RunHeadless({"test"}, ""), ScriptRanDry);
    EXPECT_EQ(ScreenRow(1), "\xC9" + std::string(77, '\xCD') + "\xBB ");
    EXPECT_EQ(ScreenRow(3), "\xCC" + std::string(77, '\xCD') + "\xB9 ");
    EXPECT_EQ(ScreenRow(21), "\xC8" + std::string(77, '\xCD') + "\xBC ");
    for (int row : {2, 4, 12, 20}) {
        EXPECT_EQ(ScreenChar(1, row), 0xBA) << row;
        EXPECT_EQ(ScreenChar(79, row), 0xBA) << row;
    }
    EXPECT_EQ(ScreenAttr(1, 1) & 0x0F, 1);
    const std::string title = "Z  U - D  A - V  O  V  U  R  A  D    L  O  G  ver. 1.0\xE1";
    EXPECT_EQ(ScreenText(12, 2, static_cast<int>(title.size())), title);
    EXPECT_EQ(ScreenAttr(12, 2) & 0x0F, 15);
    const char* const labels[] = {"C  A  L  L      :", "MODE            :", "OPERATOR        :",
                                  "HOME ADRESS     :", "PORTABLE ADRESS :", "C L A S S       :"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ScreenText(5, 5 + 2 * i, 17), labels[i]);
    EXPECT_EQ(ScreenText(5, 18, 35), "FILE NAME  :  TEST.LOG  &  TEST.PAR");
    EXPECT_EQ(ScreenText(5, 20, 24), "\x18\x19\x1A\x1BTAB,ESC - to quit...");
    EXPECT_EQ(ScreenAttr(5, 18) & 0x0F, 12);
    EXPECT_EQ(ScreenText(26, 5, 14), std::string(14, ' '));
    EXPECT_EQ(Console.cursorX + 1, 26);
    EXPECT_EQ(Console.cursorY + 1, 5);
}

TEST_F(SetupFormTest, StartedWithoutANameAsksForOneThenRunsTheForm) {
    // Refused names leave no files.
    EXPECT_EQ(RunHeadless({}, "ab.c<Enter><Enter>"), ScriptRanDry);
    EXPECT_NE(ScreenDump().find("Enter file name (max. 8 char) : "), std::string::npos);
    EXPECT_EQ(ScreenDump().find("C  A  L  L"), std::string::npos); // still asking
    EXPECT_FALSE(FileThere("ab.c.PAR"));

    const std::string form = "sp5abc<Enter>3<Enter>jan<Enter>krakow<Enter><Enter>2<Enter><Ctrl-J>";
    EXPECT_EQ(RunHeadless({}, "ab.c<Enter><Enter>test<Enter>" + form + "<Esc>"), ScriptRanDry);
    EXPECT_EQ(ReadFileBytes("test.PAR"), "SP5ABC\r\nMIX\r\nJAN\r\nKRAKOW\r\n\r\nMULTI-OP\r\n0\r\nFALSE\r\n");
    EXPECT_EQ(ScreenText(59, 3, 19).substr(5, 9), " GMT OK? "); // after the help, the clock dialog
    EXPECT_FALSE(FileThere("test.LOG"));

    std::remove("test.PAR");
    EXPECT_EQ(RunHeadless({}, "test<Enter>" + form + "<Esc><Enter><Enter><Alt-X>y"), 0);
    EXPECT_TRUE(FileThere("test.PAR"));
    EXPECT_EQ(ReadFileBytes("test.LOG"), "");
}

TEST_F(SetupFormTest, EscAtTheContestNamePromptAbortsAsTheFormDoes) {
    for (const char* script : {"<Esc>", "new<Esc>", "ab.c<Enter><Esc>"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunHeadless({}, script), 0);
        EXPECT_EQ(TrimmedRight(ScreenRow(1)), "Program aborted by user...");
        EXPECT_EQ(ScreenAttr(1, 1) & 0x0F, 7);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(ScreenRow(row), std::string(80, ' ')) << row;
        EXPECT_FALSE(FileThere("NEW.PAR"));
        EXPECT_FALSE(FileThere("new.PAR"));
        EXPECT_TRUE(RunErrorReport.empty());
    }
}

TEST_F(SetupFormTest, EnterOnAnEmptyCallStaysThere) {
    EXPECT_EQ(RunHeadless({"TEST"}, "<Enter><Tab><Down><Up>"), ScriptRanDry);
    EXPECT_EQ(Console.cursorX + 1, 26);
    EXPECT_EQ(Console.cursorY + 1, 5);
    EXPECT_EQ(ScreenText(55, 5, 16), std::string(16, ' ')); // no mode list
}

struct ModeCase {
    const char* name;
    const char* keys;
    const char* shown; // columns 26-29 of row 7
};

const ModeCase ModeCases[] = {
    {"3 and Enter choose MIX", "3<Enter>", "MIX "},
    {"Esc chooses the first row", "3<Esc>", "CW  "},
    {"the down arrow and Enter", "<Down><Enter>", "SSB "},
    {"back from OPERATOR, CW covers SSB", "2<Enter><Up><Enter>", "CW  "},
};

TEST_F(SetupFormTest, ModeListWritesTheChoice) {
    for (const ModeCase& c : ModeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunHeadless({"TEST"}, std::string("sp5abc<Enter>") + c.keys), ScriptRanDry);
        EXPECT_EQ(ScreenText(26, 5, 6), "SP5ABC");
        EXPECT_EQ(ScreenText(26, 7, 4), c.shown);
        EXPECT_EQ(Console.cursorY + 1, 9); // on OPERATOR
        EXPECT_EQ(ScreenText(55, 5, 16), std::string(16, ' ')); // the list is gone
    }
}

TEST_F(SetupFormTest, ModeListShowsItsRowsAndTheBar) {
    EXPECT_EQ(RunHeadless({"TEST"}, "sp5abc<Enter>3"), ScriptRanDry);
    EXPECT_EQ(ScreenText(55, 5, 16), "\xC9\xCD\xCD M O D E \xCD\xCD\xCD\xBB");
    EXPECT_EQ(ScreenText(56, 6, 14), "   1. C W     ");
    EXPECT_EQ(ScreenText(56, 7, 14), "   2. SSB     ");
    EXPECT_EQ(ScreenText(56, 8, 14), "   3. MIX     ");
    EXPECT_EQ(ScreenAttr(57, 8), 0x27);
    EXPECT_EQ(ScreenAttr(57, 6), 0x07);
}

TEST_F(SetupFormTest, AnyOtherKeyAtTheEndWritesThePromptAgain) {
    EXPECT_EQ(RunHeadless({"TEST"}, "sp5abc<Enter><Enter><Enter><Enter><Enter><Enter>A"), ScriptRanDry);
    EXPECT_EQ(ScreenText(26, 15, 9), "SINGLE-OP");
    EXPECT_EQ(ScreenText(35, 15, 33), AcceptPrompt);
    EXPECT_EQ(ScreenText(68, 15, 13), AcceptPrompt.substr(0, 13));
    EXPECT_EQ(ScreenText(1, 16, 20), AcceptPrompt.substr(13));
    EXPECT_FALSE(FileThere("TEST.PAR"));
}

TEST_F(SetupFormTest, DownArrowAtTheEndGoesBackToTheCallWithTheValuesKept) {
    const std::string first = "sp5abc<Enter>3<Enter>jan<Enter>krakow<Enter>tatry<Enter>2<Enter>";
    EXPECT_EQ(RunHeadless({"TEST"}, first + "<Down>"), ScriptRanDry);
    EXPECT_EQ(Console.cursorX + 1, 26);
    EXPECT_EQ(Console.cursorY + 1, 5);
    EXPECT_EQ(ScreenText(26, 5, 6), "SP5ABC");
    EXPECT_EQ(ScreenText(26, 9, 3), "JAN");

    // Up at the end goes back to the class list only.
    const std::string again = "<Down><Down><Down><Enter><Enter><Enter><Enter><Down><Enter><Up><Down><Enter><Ctrl-J>";
    EXPECT_EQ(RunHeadless({"TEST"}, first + again), ScriptRanDry);
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), "SP5ABC\r\nSSB\r\nJAN\r\nKRAKOW\r\nTATRY\r\nMULTI-OP\r\n0\r\nFALSE\r\n");
}

TEST_F(SetupFormTest, EscAbortsWithNothingWritten) {
    const char* const scripts[] = {
        "<Esc>",
        "sp5abc<Enter><Enter>jan<Esc>",
        "sp5abc<Enter><Enter><Enter>krakow<Esc>",
        "sp5abc<Enter><Enter><Enter><Enter><Esc>",
        "sp5abc<Enter><Enter><Enter><Enter><Enter><Enter>A<Esc>",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunHeadless({"TEST"}, script), 0);
        EXPECT_EQ(ScreenText(1, 1, 26), "Program aborted by user...");
        EXPECT_EQ(ScreenAttr(1, 1) & 0x0F, 7);
        EXPECT_EQ(ScreenRow(15), std::string(80, ' '));
        EXPECT_FALSE(FileThere("TEST.PAR"));
        EXPECT_FALSE(FileThere("TEST.LOG"));
        EXPECT_TRUE(RunErrorReport.empty());
    }
}

} // namespace
