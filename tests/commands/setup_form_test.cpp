// The setup form of a new contest.
#include <gtest/gtest.h>

#include <cstdio>

#include "commands/setup_form.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "support/harness.h"

namespace {

// Runs the whole program headless with a key script and then reads back the screen, the cursor and
// the files that the setup form leaves. RunHeadless gives ScriptRanDry when the keys run out while
// the program still waits, which lets a test look at a half-filled form; a run that ends by itself
// gives 0. The folder member is constructed before SetUp writes ZOVIDA.DAT, so the prefix list is
// in place when a run starts. The arguments choose the path: with a contest name the form opens at
// once, without one the name is asked for first.
struct SetupFormTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { WriteFileBytes("ZOVIDA.DAT", SmallPrefixList()); }
};

// The length of 33 matters, ten blanks and 23 characters: the test of the repeated prompt works
// out from it where the second copy starts and wraps.
const std::string AcceptPrompt = "          Ctrl/Enter to accept...";

TEST_F(SetupFormTest, ShowsItsFrameLabelsAndFileNames) {
    EXPECT_EQ(RunHeadless({"test"}, ""), ScriptRanDry);
    // The frame is 79 columns wide, so a full row is corner, 77 edge cells, corner and one blank
    // that makes up the 80 compared.
    EXPECT_EQ(ScreenRow(1), "\xC9" + std::string(77, '\xCD') + "\xBB ");
    EXPECT_EQ(ScreenRow(3), "\xCC" + std::string(77, '\xCD') + "\xB9 ");
    EXPECT_EQ(ScreenRow(21), "\xC8" + std::string(77, '\xCD') + "\xBC ");
    for (int row : {2, 4, 12, 20}) {
        EXPECT_EQ(ScreenChar(1, row), 0xBA) << row;
        EXPECT_EQ(ScreenChar(79, row), 0xBA) << row;
    }
    // The mask keeps the foreground colour only, so the background is left open here.
    EXPECT_EQ(ScreenAttr(1, 1) & 0x0F, 1);
    const std::string title = "Z  U - D  A - V  O  V  U  R  A  D    L  O  G  ver. 1.0\xE1";
    EXPECT_EQ(ScreenText(12, 2, static_cast<int>(title.size())), title);
    EXPECT_EQ(ScreenAttr(12, 2) & 0x0F, 15);
    const char* const labels[] = {"C  A  L  L      :", "MODE            :", "OPERATOR        :",
                                  "HOME ADRESS     :", "PORTABLE ADRESS :", "C L A S S       :"};
    // Label i stands on row 5 + 2 * i, which puts the call on row 5, the mode on 7 and the class
    // on 15.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ScreenText(5, 5 + 2 * i, 17), labels[i]);
    EXPECT_EQ(ScreenText(5, 18, 35), "FILE NAME  :  TEST.LOG  &  TEST.PAR");
    EXPECT_EQ(ScreenText(5, 20, 24), "\x18\x19\x1A\x1BTAB,ESC - to quit...");
    EXPECT_EQ(ScreenAttr(5, 18) & 0x0F, 12);
    EXPECT_EQ(ScreenText(26, 5, 14), std::string(14, ' '));
    // Console counts the cursor from 0 while the screen helpers count from 1, hence the + 1.
    EXPECT_EQ(Console.cursorX + 1, 26);
    EXPECT_EQ(Console.cursorY + 1, 5);
}

TEST_F(SetupFormTest, StartedWithoutANameAsksForOneThenRunsTheForm) {
    // Refused names leave no files.
    EXPECT_EQ(RunHeadless({}, "ab.c<Enter><Enter>"), ScriptRanDry);
    EXPECT_NE(ScreenDump().find("Enter file name (max. 8 char) : "), std::string::npos);
    EXPECT_EQ(ScreenDump().find("C  A  L  L"), std::string::npos); // still asking
    EXPECT_FALSE(FileThere("ab.c.PAR"));

    // One answer for each field in turn: call, 3 for MIX, operator, home address, an empty
    // portable address, 2 for MULTI-OP, and Ctrl-J to accept. The empty answer shows up as an
    // empty line in the PAR file.
    const std::string form = "sp5abc<Enter>3<Enter>jan<Enter>krakow<Enter><Enter>2<Enter><Ctrl-J>";
    EXPECT_EQ(RunHeadless({}, "ab.c<Enter><Enter>test<Enter>" + form + "<Esc>"), ScriptRanDry);
    EXPECT_EQ(ReadFileBytes("test.PAR"), "SP5ABC\r\nMIX\r\nJAN\r\nKRAKOW\r\n\r\nMULTI-OP\r\n0\r\nFALSE\r\n");
    // Characters 5 to 13 of the text read from column 59 are columns 64 to 72, where the dialog
    // has its title.
    EXPECT_EQ(ScreenText(59, 3, 19).substr(5, 9), " GMT OK? "); // after the help, the clock dialog
    EXPECT_FALSE(FileThere("test.LOG"));

    // With the file gone, finding it after the next run proves that this run wrote it.
    std::remove("test.PAR");
    // Going on past the help and the clock dialog and leaving with Alt-X and y gives 0. The empty
    // log exists only after this run; the one above stopped at the clock dialog without it.
    EXPECT_EQ(RunHeadless({}, "test<Enter>" + form + "<Esc><Enter><Enter><Alt-X>y"), 0);
    EXPECT_TRUE(FileThere("test.PAR"));
    EXPECT_EQ(ReadFileBytes("test.LOG"), "");
}

TEST_F(SetupFormTest, EscAtTheContestNamePromptAbortsAsTheFormDoes) {
    // Esc is tried on an empty line, after typed text, and after a refused name.
    for (const char* script : {"<Esc>", "new<Esc>", "ab.c<Enter><Esc>"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(RunHeadless({}, script), 0);
        EXPECT_EQ(TrimmedRight(ScreenRow(1)), "Program aborted by user...");
        EXPECT_EQ(ScreenAttr(1, 1) & 0x0F, 7);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(ScreenRow(row), std::string(80, ' ')) << row;
        // Both spellings are looked for, since a file system may tell them apart.
        EXPECT_FALSE(FileThere("NEW.PAR"));
        EXPECT_FALSE(FileThere("new.PAR"));
        EXPECT_TRUE(RunErrorReport.empty());
    }
}

TEST_F(SetupFormTest, EnterOnAnEmptyCallStaysThere) {
    // Enter is refused while the call is empty, and Tab, Down and Up do not leave the field
    // either.
    EXPECT_EQ(RunHeadless({"TEST"}, "<Enter><Tab><Down><Up>"), ScriptRanDry);
    EXPECT_EQ(Console.cursorX + 1, 26);
    EXPECT_EQ(Console.cursorY + 1, 5);
    EXPECT_EQ(ScreenText(55, 5, 16), std::string(16, ' ')); // no mode list
}

// The keys of a case are typed when the call has been entered and the mode list is open.
struct ModeCase {
    const char* name;
    const char* keys;
    const char* shown; // columns 26-29 of row 7
};

// The expected text is padded to four cells to catch leftovers: in the last case SSB is written
// first, then CW over it, and "CW  " shows that the B has gone.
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
    // The list's top edge takes columns 55 to 70, which leaves the 14 cells from 56 to 69 for its
    // rows.
    EXPECT_EQ(ScreenText(55, 5, 16), "\xC9\xCD\xCD M O D E \xCD\xCD\xCD\xBB");
    EXPECT_EQ(ScreenText(56, 6, 14), "   1. C W     ");
    EXPECT_EQ(ScreenText(56, 7, 14), "   2. SSB     ");
    EXPECT_EQ(ScreenText(56, 8, 14), "   3. MIX     ");
    // The bar is the normal attribute with 0x20 flipped: 0x07 becomes 0x27. Key 3 has moved it to
    // the third row and the list stays open, so the first row is back to 0x07.
    EXPECT_EQ(ScreenAttr(57, 8), 0x27);
    EXPECT_EQ(ScreenAttr(57, 6), 0x07);
}

TEST_F(SetupFormTest, AnyOtherKeyAtTheEndWritesThePromptAgain) {
    // Six Enters pass the call, the mode, three text fields and the class, so the A arrives at the
    // accept prompt.
    EXPECT_EQ(RunHeadless({"TEST"}, "sp5abc<Enter><Enter><Enter><Enter><Enter><Enter>A"), ScriptRanDry);
    EXPECT_EQ(ScreenText(26, 15, 9), "SINGLE-OP");
    // The prompt follows the nine characters of SINGLE-OP, so it starts at 26 + 9 = 35 and ends at
    // 67. The second copy starts at 68, where 13 characters fit up to column 80 and the other 20
    // go on to row 16.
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
    // The first Down returns to the call, the second opens the mode list and the third moves to
    // SSB. Four Enters then lead to the class list, where Down and Enter take MULTI-OP; Up opens
    // that list once more and the choice is repeated before Ctrl-J.
    EXPECT_EQ(RunHeadless({"TEST"}, first + again), ScriptRanDry);
    // Only the mode differs from the first pass, MIX having become SSB; the fields passed with
    // Enter keep their text.
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), "SP5ABC\r\nSSB\r\nJAN\r\nKRAKOW\r\nTATRY\r\nMULTI-OP\r\n0\r\nFALSE\r\n");
}

TEST_F(SetupFormTest, EscAbortsWithNothingWritten) {
    // Esc is pressed at the call, the operator, the home address, the portable address and the
    // repeated prompt. The mode list is left out because Esc picks its first row instead of
    // aborting.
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
        // Row 15 held the class, so a blank row shows that the form was wiped.
        EXPECT_EQ(ScreenRow(15), std::string(80, ' '));
        EXPECT_FALSE(FileThere("TEST.PAR"));
        EXPECT_FALSE(FileThere("TEST.LOG"));
        EXPECT_TRUE(RunErrorReport.empty());
    }
}

} // namespace
