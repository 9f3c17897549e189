// The helpers of the start-up and the main screen as it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "entry/entry_loop.h"
#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

struct NameCase {
    const char* name;
    bool valid;
};

// A refused character is tried at the start, in the middle, at the end and alone, as in "(x", "a
// b", "x)" and "+", so its position must not matter. The byte 0x84 has its high bit set and is
// still accepted.
const NameCase NameCases[] = {
    {"TEST", true},     {"winter20", true}, {"a-b_c", true},  {"\x84", true}, {"", false},
    {"ab.c", false},    {"a b", false},     {"(x", false},    {"x)", false},  {"x*", false},
    {"+", false},       {",", false},       {"a/b", false},   {"c:", false},  {";", false},
    {"<", false},       {"=", false},       {">", false},     {"?", false},   {"[", false},
    {"a\\b", false},    {"]", false},
};

TEST(ValidFileName, RefusesEmptyNamesAndTheReservedCharacters) {
    for (const NameCase& c : NameCases) EXPECT_EQ(ValidFileName(c.name), c.valid) << '"' << c.name << '"';
}

// The result goes by length, not by digits: "K" becomes "00K". An empty text stays empty instead
// of turning into "000", and a fifth character is dropped, so "12345" gives "1234".
TEST(PadSerial, PadsShortSerialsToThreeDigits) {
    const struct {
        const char* text;
        const char* padded;
    } cases[] = {{"", ""}, {"7", "007"}, {"42", "042"}, {"123", "123"}, {"1234", "1234"}, {"12345", "1234"},
                 {"K", "00K"}};
    for (const auto& c : cases) EXPECT_EQ(PadSerial(c.text), c.padded) << '"' << c.text << '"';
}

struct MainScreenTest : ::testing::Test {
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetProgramState();
        Files.ContestName = "test";
        StationParams.StationCall = "SP9XYZ";
    }
};

TEST_F(MainScreenTest, LogFrameCarriesTheColumnHeader) {
    DrawMainScreen();
    // 0xC9, 0xCD and 0xBB are the double-line corners and edge of code page 437. The literal is
    // split before BAND, CALL and CTRL because their first letters are hex digits, which the
    // escape before them would swallow.
    EXPECT_EQ(ScreenText(1, 5, 61),
              "\xC9\xCD\xCD\xCD" "BAND\xCDUTC\xCD\xCD" "CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
              "CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD" "CTRL\xCDM\xCDP\xCDMULT\xCD\xCD\xCD\xBB");
    // Column names in light cyan over the fields, the lines in light grey.
    EXPECT_EQ(ScreenAttr(10, 5), 0x0B); // U of UTC over the time
    EXPECT_EQ(ScreenText(15, 5, 4), "CALL");
    EXPECT_EQ(ScreenText(30, 5, 4), "CALL");
    EXPECT_EQ(ScreenText(45, 5, 4), "CTRL");
    EXPECT_EQ(ScreenAttr(9, 5), 0x07);
    EXPECT_EQ(ScreenText(1, 18, 2), "\xC8\xCD");
    EXPECT_EQ(ScreenChar(61, 18), 0xBC);
    for (int row = 6; row <= 17; ++row) {
        EXPECT_EQ(ScreenChar(1, row), 0xBA);
        EXPECT_EQ(ScreenChar(61, row), 0xBA);
    }
    // The log window is current, cleared in green, white text.
    EXPECT_EQ(ScreenAttr(2, 6) >> 4, 2);
    EXPECT_EQ(ScreenAttr(60, 17) >> 4, 2);
    EXPECT_EQ(Console.textAttr, 0x2F);
    // The window corners count from 0 while ScreenText and ScreenAttr count from 1: 1, 5 and 59,
    // 16 are the cells (2, 6) and (60, 17), the inside of the frame.
    EXPECT_EQ(Console.windMinX, 1);
    EXPECT_EQ(Console.windMinY, 5);
    EXPECT_EQ(Console.windMaxX, 59);
    EXPECT_EQ(Console.windMaxY, 16);
}

// The contest name is set as "test" and must appear as TEST. Attributes shifted right by 4 leave
// the background colour.
TEST_F(MainScreenTest, TitleAreaShowsContestAndStation) {
    DrawMainScreen();
    DrawTitleArea();
    EXPECT_EQ(ScreenText(62, 1, 8), " TIME - ");
    EXPECT_EQ(ScreenAttr(62, 1) >> 4, 3);
    EXPECT_EQ(ScreenText(62, 24, 19), "    Alt-H   HELP   ");
    EXPECT_EQ(ScreenText(62, 25, 19), "  (c) ravnlog team ");
    // The last cell of the screen has to be coloured without a scroll, which would move the two
    // help lines just checked up by a row.
    EXPECT_EQ(ScreenAttr(80, 25) >> 4, 3);
    EXPECT_EQ(ScreenText(6, 1, 2), "\xC9\xCD");
    EXPECT_EQ(ScreenChar(55, 1), 0xBB);
    EXPECT_EQ(ScreenText(12, 2, 41), "Z U - D A - V O V U R A D  (SWL) ver 1.0\xE1");
    EXPECT_EQ(ScreenAttr(12, 2), 0x4F);
    EXPECT_EQ(ScreenText(6, 3, 2), "\xC8\xCD");
    EXPECT_EQ(ScreenText(6, 4, 18), "F I L E   :   TEST");
    EXPECT_EQ(ScreenText(34, 4, 20), "C A L L   :   SP9XYZ");
    EXPECT_EQ(ScreenAttr(2, 4) >> 4, 4);
}

// The call has 14 characters, so the text from column 34 ends in column 61, right before the clock
// panel at 62. A scroll would show as frame lines missing from rows 1 and 3.
TEST_F(MainScreenTest, LongStationCallDoesNotScrollTheTitle) {
    StationParams.StationCall = "SP9ABCDEFGHIJK";
    DrawMainScreen();
    DrawTitleArea();
    EXPECT_EQ(ScreenText(34, 4, 28), "C A L L   :   SP9ABCDEFGHIJK");
    EXPECT_EQ(ScreenText(6, 1, 2), "\xC9\xCD");
    EXPECT_EQ(ScreenText(6, 3, 2), "\xC8\xCD");
    EXPECT_EQ(ScreenText(62, 1, 7), " TIME -");
}

// A call with a digit passes silently; one without it rings once and leaves the warning standing.
// The warning fills 26 columns, 20 to 45, so column 46 must keep its old colour. Afterwards the
// log window and its text colour must be current again, since typing goes on there.
TEST_F(MainScreenTest, DigitWarningAndBeep) {
    DrawMainScreen();
    RequireDigit("SP9ABC");
    EXPECT_EQ(HeadlessBellCount(), 0);
    RequireDigit("SPABC/P");
    EXPECT_EQ(HeadlessBellCount(), 1);
    EXPECT_EQ(ScreenText(20, 22, 26), " call require a digit...  ");
    EXPECT_EQ(ScreenAttr(20, 22), 0x5F);
    EXPECT_EQ(ScreenAttr(45, 22), 0x5F);
    EXPECT_EQ(ScreenAttr(46, 22), 0x07);
    EXPECT_EQ(Console.windMinY, 5);
    EXPECT_EQ(Console.textAttr, 0x2F);
}

} // namespace
