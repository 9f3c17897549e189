// The choice list of the setup form.
#include <gtest/gtest.h>

#include <string>

#include "console/choose_item.h"
#include "console/popup.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"
#include "support/run_with_keys.h"

namespace {

// Calls ChooseItem directly in windows laid out like the form's lists, and checks the row returned
// and the attributes on the screen. RunWithKeys is true when the call came back and false when the
// keys ran out while it still waited; the second outcome is used to look at the bar in an open
// list.
struct ChooseItemTest : ::testing::Test {
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        InitPopups();
    }
};

struct ChoiceCase {
    // Rows count from 0, so hotkey 3, the third character of "123", stands for row 2.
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

TEST_F(ChooseItemTest, MovesTheBarAndReturnsTheRow) {
    for (const ChoiceCase& c : ChoiceCases) {
        SCOPED_TRACE(c.name);
        // ClrScr clears the current window only, so the full screen is selected first and the
        // list's window after it.
        Window(1, 1, 80, 25);
        TextAttrSet(0x07);
        ClrScr();
        Window(56, 6, 69, 8);
        // No row has the number -1, so a result that was not set would fail the comparison.
        int chosen = -1;
        ASSERT_TRUE(RunWithKeys(c.keys, [&] { chosen = ChooseItem(2, 1, 13, 3, 0, 0x20, "123"); }));
        EXPECT_EQ(chosen, c.chosen);
        // The bar must be taken off again before the call returns.
        for (int row = 6; row <= 8; ++row)
            for (int column = 56; column <= 69; ++column)
                ASSERT_EQ(ScreenAttr(column, row), 0x07) << column << "," << row;
        EXPECT_EQ(Console.shape, CursorShape::Underline);
    }
}

TEST_F(ChooseItemTest, BarIsGreenAndStopsAtTheWindowEdge) {
    Window(1, 1, 80, 25);
    TextAttrSet(0x07);
    ClrScr();
    Window(56, 6, 69, 8); // the mode list
    ASSERT_FALSE(RunWithKeys("3", [] { ChooseItem(2, 1, 13, 3, 0, 0x20, "123"); }));
    for (int column = 56; column <= 69; ++column) {
        // The width 13 gives a bar of 11 cells from window column 2, which is screen columns 57 to
        // 67.
        const bool bar = column >= 57 && column <= 67;
        EXPECT_EQ(ScreenAttr(column, 8), bar ? 0x27 : 0x07) << column;
        EXPECT_EQ(ScreenAttr(column, 6), 0x07) << column;
    }
    EXPECT_EQ(Console.shape, CursorShape::Hidden);

    Window(1, 1, 80, 25);
    ClrScr();
    Window(46, 6, 65, 7); // the class list: 24 cells in a window of 20
    ASSERT_FALSE(RunWithKeys("", [] { ChooseItem(2, 1, 26, 2, 0, 0x20, "12"); }));
    // From column 47, 24 cells would reach 70, but the window ends at 65 and the bar stops one
    // cell before that. Column 66 is checked to show that nothing spills out.
    for (int column = 46; column <= 66; ++column)
        EXPECT_EQ(ScreenAttr(column, 6), column >= 47 && column <= 64 ? 0x27 : 0x07) << column;
}

} // namespace
