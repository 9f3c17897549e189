// The line input of the setup form and the time dialogs.
#include <gtest/gtest.h>

#include <string>

#include "console/edit_line.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"
#include "support/run_with_keys.h"

namespace {

// Feeds keys to EditLine and checks the text, the way the edit ended, the change flag and the
// cells on the screen. EditLine works on the caller's string and on the shared LineInput state,
// which SetUp resets after the console has been started. An edit cut off by the end of the script
// makes RunWithKeys false, which lets the cursor be checked in the middle of typing.
struct EditLineTest : ::testing::Test {
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetLineInput();
    }
};

struct LineCase {
    const char* name;
    const char* initial;
    int maxLength;
    const char* keys;
    const char* text;
    LineResult result;
    // Set by typed characters only: Backspace and Del shorten the text and still leave it false,
    // as does a character refused by a full field.
    bool changed;
    const char* shown; // columns 5 .. 5 + maxLength
};

// The cursor starts on the first character, so 9 typed into "1200" gives "9200". Backspace at that
// position works from the end instead and turns "ABC" into "AB".
const LineCase LineCases[] = {
    {"letters are upper-cased", "", 14, "sp5abc<Enter>", "SP5ABC", LineResult::Enter, true, "SP5ABC         "},
    {"typing overwrites from the first character", "1200", 5, "9<Enter>", "9200", LineResult::Enter, true,
     "9200  "},
    {"a full field takes nothing, not even over a character", "ABC", 3, "X<Left>Y<Enter>", "ABC", LineResult::Enter,
     false, "ABC "},
    {"comma and apostrophe cannot be typed", "", 10, "a,'b+c<Enter>", "ABC", LineResult::Enter, true, "ABC        "},
    {"slash, full stop, minus and space can", "", 10, "a/. -b<Enter>", "A/. -B", LineResult::Enter, true,
     "A/. -B     "},
    {"Backspace takes the last character from the first position", "ABC", 5, "<BS><Enter>", "AB", LineResult::Enter,
     false, "AB    "},
    {"Del takes the character under the cursor", "ABC", 5, "<Right><Del><Enter>", "AC", LineResult::Enter, false,
     "AC    "},
    {"right past the end types at the end", "AB", 5, "<Right><Right><Right><Right><Right>X<Enter>", "ABX",
     LineResult::Enter, true, "ABX   "},
    {"left stops at the first position", "AB", 5, "<Left><Left>X<Enter>", "XB", LineResult::Enter, true, "XB    "},
    {"Tab", "AB", 5, "c<Tab>", "CB", LineResult::Tab, true, "CB    "},
    {"up arrow", "AB", 5, "<Up>", "AB", LineResult::ArrowUp, false, "AB    "},
    {"down arrow", "AB", 5, "<Down>", "AB", LineResult::ArrowDown, false, "AB    "},
    {"Esc keeps what was typed", "", 5, "xy<Esc>", "XY", LineResult::Esc, true, "XY    "},
    {"other extended keys do nothing", "AB", 5, "<F1><PgUp><Home>C<Enter>", "CB", LineResult::Enter, true, "CB    "},
    {"Ctrl-Enter is no key here", "AB", 5, "<Ctrl-J>C<Enter>", "CB", LineResult::Enter, true, "CB    "},
};

TEST_F(EditLineTest, EditsInPlace) {
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.name);
        Window(1, 1, 80, 25);
        TextAttrSet(0x07);
        ClrScr();
        // LineInput outlives a case, so a flag left by the previous one would hide a missing
        // change.
        LineInput.LineChanged = false;
        std::string text = c.initial;
        LineResult result{};
        ASSERT_TRUE(RunWithKeys(c.keys, [&] { result = EditLine(5, 3, c.maxLength, text); }));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(LineInput.LineChanged, c.changed);
        // One cell more than maxLength is compared, to show that the cell after the field is
        // blank.
        EXPECT_EQ(ScreenText(5, 3, c.maxLength + 1), c.shown);
    }
}

TEST_F(EditLineTest, CursorFollowsTheTyping) {
    Window(1, 1, 80, 25);
    std::string text = "";
    // The script ends without a closing key, so EditLine is still waiting when the checks are
    // made.
    ASSERT_FALSE(RunWithKeys("ab", [&] { EditLine(26, 5, 14, text); }));
    EXPECT_EQ(ScreenText(26, 5, 14), "AB            "); // an empty text shows as blanks
    EXPECT_EQ(WhereX(), 28);
    // LinePos counts from 1: with the field at column 26, position 3 is column 28.
    EXPECT_EQ(LineInput.LinePos, 3);
    ASSERT_FALSE(RunWithKeys("<Left><Left>", [&] { EditLine(26, 5, 14, text); }));
    EXPECT_EQ(WhereX(), 26); // a new edit starts at the first position
    EXPECT_EQ(LineInput.LinePos, 1);
    // This needs "AB" in text from the first edit, although that edit was cut short: Backspace
    // leaves "A" and the cursor goes behind it, to 26 + 1.
    ASSERT_FALSE(RunWithKeys("<BS>", [&] { EditLine(26, 5, 14, text); }));
    EXPECT_EQ(WhereX(), 27); // after the text
    EXPECT_EQ(LineInput.LinePos, 2);
}

} // namespace
