// Pop-up windows, frames, direct writes and the console utilities in the
// headless console.
#include "console/console_utils.h"
#include "console/popup.h"
#include "console/screen_writes.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"

namespace {

// Everything a pop-up must give back: the cells and the console state.
struct Snapshot {
    // Two bytes for each cell, the character and then its attribute, row by row from the top left.
    std::vector<uint8_t> video;
    uint8_t minX, minY, maxX, maxY, cursorX, cursorY, textAttr;
};

// The values are matched to the fields by position, and seven of them share one type, so a swapped
// pair would compile unnoticed. Keep the order of the struct.
Snapshot Take() {
    return {std::vector<uint8_t>(VideoRam, VideoRam + VideoBytes),
            Console.windMinX, Console.windMinY, Console.windMaxX, Console.windMaxY,
            Console.cursorX, Console.cursorY, Console.textAttr};
}

// The first differing cell ends the comparison, which gives one message instead of thousands. Byte
// 163, for example, is reported as column 2, row 2, attribute: 163 / 2 = 81 cells in, and an odd
// byte.
void ExpectSame(const Snapshot& want, const char* when) {
    const Snapshot got = Take();
    for (int i = 0; i < VideoBytes; ++i)
        ASSERT_EQ(got.video[i], want.video[i])
            << when << ": column " << (i / 2) % 80 + 1 << " row " << i / 160 + 1 << (i % 2 ? " attribute" : " character");
    EXPECT_EQ(got.minX, want.minX) << when;
    EXPECT_EQ(got.minY, want.minY) << when;
    EXPECT_EQ(got.maxX, want.maxX) << when;
    EXPECT_EQ(got.maxY, want.maxY) << when;
    EXPECT_EQ(got.cursorX, want.cursorX) << when;
    EXPECT_EQ(got.cursorY, want.cursorY) << when;
    EXPECT_EQ(got.textAttr, want.textAttr) << when;
}

// A screen where every cell differs from its neighbours.
void FillPattern() {
    // Characters repeat after 90 cells and a row has 80, so the cell below differs as well as the
    // one beside it. A restore shifted by a cell or a row would therefore show.
    for (int i = 0; i < ScreenColumns * ScreenRows; ++i) {
        VideoRam[2 * i] = static_cast<uint8_t>('!' + i % 90);
        VideoRam[2 * i + 1] = static_cast<uint8_t>(i * 7 % 256);
    }
}

// The pop-up stack is emptied before and after each test, so a pop-up left open by one does not
// reach the next.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        InitPopups();
    }
    void TearDown() override { InitPopups(); }
};

// The caller moves everything while its pop-up is open.
void Scribble(int x1, int y1, int x2, int y2, uint8_t attr) {
    // The pop-up's inside is still the current window at this point, so clearing and writing stay
    // within its frame. Only afterwards are the window, the cursor and the attribute moved
    // elsewhere.
    TextAttrSet(attr);
    ClrScr();
    WriteText("inside");
    Window(x1, y1, x2, y2);
    GotoXY(3, 2);
    TextAttrSet(static_cast<uint8_t>(attr ^ 0x77));
}

TEST_F(PopupTest, PopupOverPopupAndBackLeavesEverythingAsBefore) {
    FillPattern();
    // Window, cursor and attribute are set to values unlike the defaults, so that a reset to the
    // defaults cannot pass for a restore.
    Window(2, 6, 60, 17);
    GotoXY(7, 3);
    TextAttrSet(0x2F);
    const Snapshot before = Take();

    OpenPopup(10, 5, 50, 15, " FIRST ", 11, 12);
    Scribble(1, 1, 80, 25, 0x1E);
    // Taken after the scribbling: closing the second pop-up must bring back the state its caller
    // had made, not the one left by the first OpenPopup.
    const Snapshot firstOpen = Take();

    OpenPopup(30, 10, 70, 22, " SECOND ", 14, 10);
    EXPECT_EQ(TopPopup->previous->title, " FIRST ");
    Scribble(40, 2, 79, 24, 0x4F);
    ClosePopup();
    // The two overlap, so this covers the cells of the first that were hidden as well as its
    // frame, which is drawn single while it lies below.
    ExpectSame(firstOpen, "after closing the second");
    ASSERT_NE(TopPopup, nullptr);
    EXPECT_EQ(TopPopup->title, " FIRST ");

    ClosePopup();
    ExpectSame(before, "after closing the first");
    EXPECT_EQ(TopPopup, nullptr);
}

// Right after OpenPopup the cursor stands on the frame, outside the inside.
TEST_F(PopupTest, CursorLeftOnTheFrameComesBack) {
    OpenPopup(10, 5, 50, 15, " FIRST ", 11, 12);
    const Snapshot before = Take();
    // Counted from 0, this is the corner at column 10, row 5. The inside starts at column 11, row
    // 6, so the position has to come back as a place on the screen, not as one within the window.
    EXPECT_EQ(Console.cursorX, 9);
    EXPECT_EQ(Console.cursorY, 4);
    OpenPopup(12, 7, 30, 12, " SECOND ", 11, 12);
    ClosePopup();
    ExpectSame(before, "after the second");
}

TEST_F(PopupTest, TitleCentredInTheTopEdgeAndInsideCurrent) {
    // The pop-up is 51 columns wide, so 35 characters start (51 - 35) / 2 = 8 columns from its
    // left side, at column 23, with seven edge cells on either side.
    const std::string title(35, 'T');
    OpenPopup(15, 8, 65, 22, title, 11, 12);
    EXPECT_EQ(ScreenChar(15, 8), 0xC9);
    EXPECT_EQ(ScreenText(16, 8, 7), std::string(7, '\xCD'));
    EXPECT_EQ(ScreenText(23, 8, 35), title);
    EXPECT_EQ(ScreenAttr(23, 8), 11);
    EXPECT_EQ(ScreenAttr(22, 8), 12);
    EXPECT_EQ(ScreenChar(58, 8), 0xCD);
    EXPECT_EQ(ScreenChar(65, 8), 0xBB);
    EXPECT_EQ(ScreenChar(15, 15), 0xBA);
    EXPECT_EQ(ScreenChar(65, 15), 0xBA);
    EXPECT_EQ(ScreenChar(15, 22), 0xC8);
    EXPECT_EQ(ScreenChar(40, 22), 0xCD);
    EXPECT_EQ(ScreenChar(65, 22), 0xBC);
    EXPECT_EQ(ScreenAttr(65, 22), 12);
    // The inside is not cleared.
    EXPECT_EQ(ScreenChar(16, 9), ' ');
    EXPECT_EQ(ScreenAttr(16, 9), 0x07);
    // The new window is the inside without the frame, one cell in from each side.
    EXPECT_EQ(Console.windMinX + 1, 16);
    EXPECT_EQ(Console.windMaxX + 1, 64);
    EXPECT_EQ(Console.windMinY + 1, 9);
    EXPECT_EQ(Console.windMaxY + 1, 21);
}

TEST_F(PopupTest, TooLongTitleIsCutToTheTopEdge) {
    std::string title;
    // Neighbouring letters differ, so a title cut at the wrong end would be noticed.
    for (int i = 0; i < 70; ++i) title.push_back(static_cast<char>('A' + i % 26));
    OpenPopup(10, 5, 30, 10, title, 11, 12); // 21 wide: 19 edge cells
    EXPECT_EQ(ScreenChar(10, 5), 0xC9);
    EXPECT_EQ(ScreenText(11, 5, 19), title.substr(0, 19));
    EXPECT_EQ(ScreenAttr(29, 5), 11);
    EXPECT_EQ(ScreenChar(30, 5), 0xBB);
    EXPECT_EQ(ScreenAttr(30, 5), 12);
    EXPECT_EQ(ScreenChar(31, 5), ' ');
    // The stored title has a limit of its own: 63 of the 70 characters are kept, though only 19
    // are shown.
    EXPECT_EQ(TopPopup->title.size(), 63u);
}

TEST_F(PopupTest, PopupBelowTurnsSingleLineUntilTheOneAboveCloses) {
    OpenPopup(5, 3, 40, 12, " LOWER ", 11, 12);
    ClrScr();
    // The lower pop-up is 36 wide and its title 7 characters, so the title starts at 5 + 14 = 19.
    const int titleColumn = 5 + (36 - 7) / 2;
    OpenPopup(30, 8, 70, 20, " UPPER ", 14, 10);
    struct Cell {
        int column, row;
        // These cells lie outside the upper pop-up and can be read while it is open.
        uint8_t single;
    } frame[] = {{5, 3, 0xDA}, {6, 3, 0xC4}, {40, 3, 0xBF}, {5, 7, 0xB3}, {5, 12, 0xC0}, {20, 12, 0xC4}};
    for (const Cell& cell : frame) {
        EXPECT_EQ(ScreenChar(cell.column, cell.row), cell.single) << cell.column << "," << cell.row;
        EXPECT_EQ(ScreenAttr(cell.column, cell.row), 12);
    }
    EXPECT_EQ(ScreenText(titleColumn, 3, 7), " LOWER ");
    EXPECT_EQ(ScreenAttr(titleColumn + 1, 3), 12) << "title in the frame attribute";
    EXPECT_EQ(ScreenChar(30, 8), 0xC9) << "the upper one is double";

    ClosePopup();
    // The same struct serves for the double-line characters here, whatever its field is called.
    // The cell at column 40, row 10 was under the upper pop-up and can be checked only now.
    const Cell doubled[] = {{5, 3, 0xC9}, {6, 3, 0xCD}, {40, 3, 0xBB}, {5, 7, 0xBA}, {40, 10, 0xBA}, {40, 12, 0xBC}};
    for (const Cell& cell : doubled) EXPECT_EQ(ScreenChar(cell.column, cell.row), cell.single) << cell.column << "," << cell.row;
    EXPECT_EQ(ScreenAttr(titleColumn + 1, 3), 11);
    EXPECT_EQ(ScreenChar(45, 15), ' ') << "cells under the upper one back";
    EXPECT_EQ(ScreenAttr(45, 15), 0x07);
}

TEST_F(PopupTest, ClosePopupWithNoneOpenChangesNothing) {
    FillPattern();
    Window(3, 4, 50, 20);
    GotoXY(5, 6);
    TextAttrSet(0x5A);
    const Snapshot before = Take();
    ClosePopup();
    // With no pop-up open there is no frame to redraw, so this too must leave the screen and the
    // console as they were.
    RedrawTopFrame(FrameLook::Active);
    ExpectSame(before, "ClosePopup on an empty stack");
}

TEST_F(PopupTest, DirectWritesAreClippedToTheWindowAndLeaveTheCursor) {
    Window(10, 5, 29, 10); // 20 x 6
    GotoXY(4, 2);
    const uint8_t cursorX = Console.cursorX, cursorY = Console.cursorY;

    // Window column 20 is the last one, screen column 29, so only the A is written and the rest is
    // dropped.
    WriteTextAt(20, 1, "ABC", 0x1E);
    EXPECT_EQ(ScreenChar(29, 5), 'A');
    EXPECT_EQ(ScreenAttr(29, 5), 0x1E);
    EXPECT_EQ(ScreenChar(30, 5), ' ');
    EXPECT_EQ(ScreenChar(10, 6), ' ') << "no wrap to the next row";

    const Snapshot afterFirst = Take();
    // These start right of the window, below it or left of it. A start at column 0 drops the whole
    // text, not just its first character.
    WriteTextAt(21, 2, "XYZ", 0x1E);
    WriteTextAt(1, 7, "XYZ", 0x1E);
    WriteTextAt(0, 1, "XYZ", 0x1E);
    WriteCharsAt(25, 3, 4, '*', 0x1E);
    ExpectSame(afterFirst, "writes outside the window");

    // Three columns are left from window column 18, so "LON" fits, and the blank after it is
    // outside the window.
    WriteTextAt(18, 6, "LONG TEXT", 0x2F);
    EXPECT_EQ(ScreenText(27, 10, 4), "LON ");
    // 30 characters are asked for and 20 written; the 22 cells read take in one on each side of
    // the window.
    WriteCharsAt(1, 3, 30, '#', 0x30);
    EXPECT_EQ(ScreenText(9, 7, 22), " " + std::string(20, '#') + " ");
    EXPECT_EQ(Console.cursorX, cursorX);
    EXPECT_EQ(Console.cursorY, cursorY);

    // One row and one column more than the window has. Filling its last cell must not scroll it,
    // so the first row is looked at again afterwards.
    for (int row = 1; row <= 7; ++row) WriteCharsAt(1, row, 21, '.', 0x47);
    EXPECT_EQ(ScreenText(9, 5, 22), " " + std::string(20, '.') + " ");
    EXPECT_EQ(ScreenText(10, 10, 20), std::string(20, '.'));
    EXPECT_EQ(ScreenChar(10, 11), ' ');
    EXPECT_EQ(ScreenAttr(29, 10), 0x47);
}

TEST_F(PopupTest, WindowAreaSavedAndRestoredRowByRow) {
    FillPattern();
    // The area touches the right and bottom edges of the screen. Both corners count, so it is 11
    // columns by 6 rows, at two bytes a cell.
    Window(70, 20, 80, 25);
    EXPECT_EQ(WindowAreaSize(), 11 * 6 * 2);
    std::vector<uint8_t> saved;
    SaveWindowArea(saved);
    ASSERT_EQ(saved.size(), 132u);
    // Rows are stored one after the other without gaps, so byte 22 is the first character of the
    // second row, at screen row 21, column 70.
    EXPECT_EQ(saved[22], VideoRam[(20 * 80 + 69) * 2]) << "second row starts after eleven cells";
    const Snapshot before = Take();
    // The area is overwritten completely, so each cell that matches afterwards came from the saved
    // bytes.
    for (int row = 1; row <= 6; ++row) WriteCharsAt(1, row, 11, ' ', 0);
    RestoreWindowArea(saved);
    ExpectSame(before, "after RestoreWindowArea");
}

TEST_F(PopupTest, HighlightBarPastTheWindowEdge) {
    FillPattern();
    Window(11, 4, 30, 8); // 20 columns
    const Snapshot before = Take();
    // From column 2, 24 cells would pass the edge of a 20-column window; the bar ends at column 19
    // and leaves the last one alone.
    HighlightBar(2, 3, 24, 0x50);
    for (int column = 1; column <= 20; ++column) {
        // Screen row 6 starts after 5 * 80 cells, and window column c is cell 9 + c of it, counted
        // from 0.
        const uint8_t was = before.video[((5 * 80) + 9 + column) * 2 + 1];
        const uint8_t want = column >= 2 && column <= 19 ? was ^ 0x50 : was;
        EXPECT_EQ(ScreenAttr(10 + column, 6), want) << "window column " << column;
        EXPECT_EQ(ScreenChar(10 + column, 6), before.video[((5 * 80) + 9 + column) * 2]);
    }
    EXPECT_EQ(WhereX(), 20);
    EXPECT_EQ(WhereY(), 3);
    // The bar flips attribute bits, so drawing it a second time with the same mask brings the old
    // attributes back.
    HighlightBar(2, 3, 24, 0x50);
    // The bar moves the cursor, so it is put back before the comparison. The snapshot holds screen
    // positions from 0 and GotoXY takes window positions from 1, hence the conversion.
    GotoXY(before.cursorX - Console.windMinX + 1, before.cursorY - Console.windMinY + 1);
    ExpectSame(before, "the same bar twice");
}

TEST_F(PopupTest, CursorShapes) {
    HideCursor();
    EXPECT_EQ(Console.shape, CursorShape::Hidden);
    ShowCursor();
    EXPECT_EQ(Console.shape, CursorShape::Underline);
}

TEST_F(PopupTest, ReadKeyCodeAndFlushKeys) {
    // Keys marked ahead are already waiting behind the one before them; the others arrive when the
    // program waits for a key.
    HeadlessType("<Up><Down><Enter><Esc>a<ahead>b<ahead><PgDn>c");
    // An extended key comes back with its scan code in the high byte and 0 in the low one, so it
    // cannot be confused with a character such as Enter, 13.
    EXPECT_EQ(ReadKeyCode(), 0x4800);
    EXPECT_EQ(ReadKeyCode(), 0x5000);
    EXPECT_EQ(ReadKeyCode(), 13);
    EXPECT_EQ(ReadKeyCode(), 27);
    EXPECT_EQ(ReadKeyCode(), 'a');
    FlushKeys(); // b and PgDn are waiting; c is typed only on the next wait
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKeyCode(), 'c');
    EXPECT_TRUE(HeadlessScriptEmpty());
}

} // namespace
