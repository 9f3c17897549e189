// The text console drawn into video memory, and the headless keyboard.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "support/harness.h"

namespace {

struct ConsoleTest : ::testing::Test {
    void SetUp() override { HeadlessStart(DefaultStartUtc()); }
};

TEST_F(ConsoleTest, WritesWrapAtTheWindowEdgeAndScrollAtItsLastRow) {
    Window(10, 5, 14, 6); // 5 columns, 2 rows
    TextColor(15);
    TextBackground(2);
    WriteText("ABCDEFG");
    EXPECT_EQ(ScreenText(10, 5, 5), "ABCDE");
    EXPECT_EQ(ScreenText(10, 6, 2), "FG");
    // The background is in the high four bits and the text colour in the low four: 2 and 15 make
    // 0x2F.
    EXPECT_EQ(ScreenAttr(10, 5), 0x2F);
    WriteText("HIJ"); // fills row 6 and scrolls
    EXPECT_EQ(ScreenText(10, 5, 5), "FGHIJ");
    EXPECT_EQ(ScreenText(10, 6, 5), "     ");
    // The cursor is told in window coordinates: column 1, row 2 is column 10, row 6 of the screen.
    // The scroll came with the fifth character of the row, not with the next one written.
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 2);
    EXPECT_EQ(ScreenChar(15, 5), ' '); // nothing outside the window
}

// A text written at once lands as its characters written one by one do
// (it is written in runs): random windows, cursors (on the window's frame
// too, as after DrawFrame), texts with line ends, backspaces and bells.
TEST_F(ConsoleTest, ATextWritesAsItsCharactersOneByOne) {
    // The fixed seed makes each run draw the same rounds, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(7);
    const std::string characters = "AB1 /\r\n\b\a";
    for (int round = 0; round < 400; ++round) {
        // The window reaches at most column 79 and row 24, so it stays on the screen.
        const int x1 = 1 + static_cast<int>(random() % 70), y1 = 1 + static_cast<int>(random() % 20);
        const int x2 = x1 + static_cast<int>(random() % 10), y2 = y1 + static_cast<int>(random() % 5);
        std::string text;
        for (int i = 0, n = static_cast<int>(random() % 40); i < n; ++i)
            text += characters[random() % characters.size()];
        const uint8_t attr = static_cast<uint8_t>(random());
        const bool onTheFrame = random() % 4 == 0;
        // Clears the whole screen before the small window is set, so a character written outside
        // that window would show in the comparison. The cursor column is drawn here, which means
        // each call uses up random numbers.
        const auto start = [&] {
            Window(1, 1, ScreenColumns, ScreenRows);
            TextAttrSet(0x07);
            ClrScr();
            Window(x1, y1, x2, y2);
            TextAttrSet(attr);
            GotoXY(1 + static_cast<int>(random() % (x2 - x1 + 1)), 1);
            // Set directly, because GotoXY ignores a place outside the window.
            if (onTheFrame) Console.cursorX = static_cast<uint8_t>(x2);
        };
        // Kept so that the second start draws the same cursor column as the first; otherwise the
        // two ways of writing would begin at different places.
        const std::mt19937 before = random;
        start();
        for (char c : text) WriteChar(c);
        // Copied, as the second way of writing goes into the same video memory and the same
        // Console.
        const std::string oneByOne(reinterpret_cast<const char*>(VideoRam), VideoBytes);
        const ConsoleState afterOneByOne = Console;
        random = before;
        start();
        WriteText(text);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(VideoRam), VideoBytes), oneByOne) << round;
        ASSERT_EQ(Console.cursorX, afterOneByOne.cursorX) << round;
        ASSERT_EQ(Console.cursorY, afterOneByOne.cursorY) << round;
    }
}

TEST_F(ConsoleTest, LineEndScrollsOnlyAtTheLastRow) {
    Window(1, 1, 80, 3);
    WriteText("one");
    WriteLn();
    WriteText("two");
    WriteLn();
    WriteText("three");
    WriteLn();
    // The third line end comes on row 3, the window's last, and scrolls "one" away; the first two
    // only moved the cursor down.
    EXPECT_EQ(ScreenText(1, 1, 3), "two");
    EXPECT_EQ(ScreenText(1, 2, 5), "three");
    EXPECT_EQ(WhereY(), 3);
}

TEST_F(ConsoleTest, GotoOutsideTheWindowIsIgnoredAndClearUsesTheAttribute) {
    Window(2, 6, 60, 17);
    TextBackground(2);
    ClrScr();
    EXPECT_EQ(ScreenAttr(2, 6), 0x27);
    EXPECT_EQ(ScreenAttr(1, 6), 0x07);
    GotoXY(5, 3);
    // The window is 59 columns wide, 2 to 60, so column 60 counted from its edge is the first one
    // outside.
    GotoXY(60, 1);
    EXPECT_EQ(WhereX(), 5);
    EXPECT_EQ(WhereY(), 3);
}

TEST_F(ConsoleTest, NumbersAreRightAlignedAndWiderOnesTakeMoreColumns) {
    WriteNum(7, 3);
    WriteNum(12345, 2);
    WriteReal(28.5, 5, 1);
    WriteNum(-5);
    // The pieces are "  7", "12345", " 28.5" and "-5": a width is a minimum, and no digit is cut
    // to fit it.
    EXPECT_EQ(ScreenText(1, 1, 15), "  712345 28.5-5");
}

TEST_F(ConsoleTest, LineInputEchoesAndEditsWithBackspaceAndEsc) {
    // The backspace takes b, Esc empties the line holding "ac", and Left does not move the place
    // of typing, so z follows y.
    HeadlessType("ab<BS>c<Esc>xy<Left>z<Enter>");
    GotoXY(3, 2);
    EXPECT_EQ(ReadLn(), "xyz");
    EXPECT_EQ(ScreenText(3, 2, 4), "xyz ");
    EXPECT_EQ(WhereY(), 3); // the line end is echoed
}

TEST_F(ConsoleTest, CursorShapesFollowTheScanLines) {
    BiosSetCursorType(0x20, 0x20);
    EXPECT_EQ(Console.shape, CursorShape::Hidden);
    BiosSetCursorType(0x1E, 0x1F);
    EXPECT_EQ(Console.shape, CursorShape::Underline);
    BiosSetCursorType(0x00, 0x1F);
    EXPECT_EQ(Console.shape, CursorShape::Block);
    BiosSetCursorType(6, 7);
    EXPECT_EQ(Console.shape, CursorShape::Underline);
}

// A caller that gets 0 must read once more for the scan code, or it would take 0x68 for the letter
// h. With the script used up, ReadKey ends the program instead of waiting for ever.
TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenScanCode) {
    HeadlessType("a<Alt-F1><Ctrl-Home><Enter>");
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 0x68);
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 0x77);
    EXPECT_EQ(ReadKey(), 13);
    EXPECT_THROW(ReadKey(), ProgramEnd);
}

TEST_F(ConsoleTest, KeysTypedAheadOrLaterArriveInOrder) {
    HeadlessType("a<ahead>b<after:500>c");
    EXPECT_FALSE(KeyPressed()); // nobody has typed yet
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_TRUE(KeyPressed()); // b was typed ahead
    EXPECT_EQ(ReadKey(), 'b');
    const int64_t before = HeadlessMonoMicros();
    EXPECT_FALSE(KeyPressed());
    // The first 300 ms fall short of the 500 that c waits, and the second bring the total to 600.
    // The keyboard follows the headless clock, which Delay moves on.
    Delay(300);
    EXPECT_FALSE(KeyPressed());
    Delay(300);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'c');
    EXPECT_GE(HeadlessMonoMicros() - before, 500000);
}

TEST_F(ConsoleTest, SpeakerRingsTheBell) {
    Sound(300);
    NoSound();
    // Sound alone rings the bell; NoSound must not add a second ring.
    EXPECT_EQ(HeadlessBellCount(), 1);
}

} // namespace
