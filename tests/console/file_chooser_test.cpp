// The list of stored contests: rows of five names, pages of sixty, the free
// space on the last inside row; and the two text helpers beside it.
#include "console/file_chooser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "console/popup.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"

namespace {

// The start-up's call: pop-up from (5, 3), inside from screen column 6, row 4.
constexpr int Y1 = 3;
// The value returned is the row below the bottom frame. The last two arguments are the attributes
// of the title, 11, and of the frame, 10.
int ListAsStartUp() { return ListArchivedFiles(5, 3, 73, 19, "*.PAR", 11, 10); }
// Slots are 14 columns wide and count from 0, so the five names of a row start at columns 8, 22,
// 36, 50 and 64.
int NameColumn(int slot) { return 5 + slot * 14 + 3; }
// Inside rows count from 1, just under the top frame: row 1 is screen row 4.
int InsideRow(int row) { return Y1 + row; }

// Four digits with leading zeros make each name eight characters long and let the alphabetical
// order agree with the numbers.
std::string ContestName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "CONT%04d", i);
    return name;
}

void StoreContests(int count) {
    for (int i = 1; i <= count; ++i) WriteFileBytes(ContestName(i) + ".PAR", "x");
}

// The amount depends on the disk, so only its form is checked. The match must cover the 16 cells:
// a number right-aligned in eight, then the eight characters of " kB free".
bool IsFreeSpaceText(int column, int row) {
    return std::regex_match(ScreenText(column, row, 16), std::regex(" *[0-9]+ kB free")) &&
           ScreenAttr(column, row) == 12;
}

// Kept outside the fixture because the tick vector is given a plain function, which cannot carry a
// pointer to the test.
std::vector<uint8_t> WaitingScreen;
// Each call replaces the copy before it, so the screen of the last tick is what remains.
void CopyScreen() { WaitingScreen.assign(VideoRam, VideoRam + VideoBytes); }

class FileChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        InitPopups();
        WaitingScreen.clear();
    }
    // The list leaves its pop-up open, and the stack is shared by the tests, so it is emptied
    // here.
    void TearDown() override { InitPopups(); }
    TempFolder folder;
};

// Five names go on a row and a started row counts in full: 7 files need 2 rows.
struct Height {
    int files, rows;
};

class FileChooserHeight : public FileChooserTest, public ::testing::WithParamInterface<Height> {};

TEST_P(FileChooserHeight, RowsOfFiveAndTheFreeSpaceBelow) {
    const Height h = GetParam();
    StoreContests(h.files);
    // With 7 files the top frame is on row 3, names on 4 and 5, free space on 6 and the bottom
    // frame on 7, so 8 is returned.
    EXPECT_EQ(ListAsStartUp(), Y1 + h.rows + 3);
    EXPECT_EQ(ScreenChar(5, Y1), 0xC9);
    EXPECT_EQ(ScreenText(27, Y1, 24), " ARCHIVED CONTEST FILES ");
    EXPECT_EQ(ScreenAttr(27, Y1), 11);
    EXPECT_EQ(ScreenChar(5, Y1 + h.rows + 2), 0xC8) << "bottom frame";
    EXPECT_EQ(ScreenAttr(5, Y1 + h.rows + 2), 10);
    for (int i = 1; i <= h.files; ++i) {
        // File 7 gives row 6 / 5 + 1 = 2 and slot 6 % 5 = 1, which is screen row 5, column 22.
        const int row = InsideRow((i - 1) / 5 + 1), column = NameColumn((i - 1) % 5);
        // The ninth cell must be blank, which shows that the extension was dropped.
        EXPECT_EQ(ScreenText(column, row, 9), ContestName(i) + " ") << "file " << i;
        EXPECT_EQ(ScreenAttr(column, row), 14);
    }
    EXPECT_TRUE(IsFreeSpaceText(7, InsideRow(h.rows + 1))) << ScreenRow(InsideRow(h.rows + 1));
    EXPECT_EQ(ScreenAttr(6, InsideRow(h.rows + 1)), 0x07) << "the inside is cleared in the text attribute";
    ASSERT_NE(TopPopup, nullptr) << "the pop-up stays open for the prompt";
    EXPECT_EQ(Console.windMinY + 1, InsideRow(1));
}

// 55 files are the most that leave the twelfth inside row to the free space.
INSTANTIATE_TEST_SUITE_P(Files, FileChooserHeight,
                         ::testing::Values(Height{0, 0}, Height{7, 2}, Height{55, 11}),
                         [](const auto& info) { return std::to_string(info.param.files) + "files"; });

TEST_F(FileChooserTest, SixtyOneFilesWaitForAKeyAfterSixty) {
    StoreContests(61);
    SetTickVector(CopyScreen); // the screen as it stands while the key is awaited
    // The wait lets ticks pass while the full page stands, so that a copy is taken before Down
    // turns it.
    HeadlessType("<wait:200><Down>");
    // The height stays that of the full first page, twelve inside rows, although the second page
    // has a single name.
    EXPECT_EQ(ListAsStartUp(), Y1 + 14);
    EXPECT_TRUE(HeadlessScriptEmpty());
    ASSERT_EQ(WaitingScreen.size(), static_cast<std::size_t>(VideoBytes));
    // A cell is two bytes with the character first; column and row count from 1.
    auto waiting = [](int column, int row) { return static_cast<char>(WaitingScreen[((row - 1) * 80 + column - 1) * 2]); };
    EXPECT_EQ(waiting(NameColumn(0), InsideRow(1)), 'C');
    EXPECT_EQ(waiting(NameColumn(4) + 7, InsideRow(12)), '0') << "name 60 on row 12";
    EXPECT_EQ(waiting(7, InsideRow(12)), ' ') << "no free space while the page waits";

    EXPECT_EQ(ScreenText(NameColumn(0), InsideRow(1), 9), ContestName(61) + " ");
    EXPECT_EQ(ScreenText(NameColumn(1), InsideRow(1), 8), std::string(8, ' '));
    EXPECT_EQ(ScreenText(6, InsideRow(6), 67), std::string(67, ' '));
    EXPECT_TRUE(IsFreeSpaceText(7, InsideRow(12))) << ScreenRow(InsideRow(12));
}

// A last page that uses its twelfth row keeps its names there; the free
// space then has no room.
TEST_F(FileChooserTest, NamesOnTheLastRowComeBeforeTheFreeSpace) {
    // 56 puts one name on the twelfth row and 60 fills it.
    for (int files : {56, 60}) {
        SCOPED_TRACE(files);
        // SetUp ran once for both counts, so the console and the pop-up stack are started afresh
        // for each.
        HeadlessStart(DefaultStartUtc());
        InitPopups();
        StoreContests(files);
        EXPECT_EQ(ListAsStartUp(), Y1 + 14) << "no key is awaited after the last name";
        EXPECT_EQ(ScreenText(NameColumn(0), InsideRow(12), 8), ContestName(56));
        EXPECT_EQ(ScreenText(NameColumn((files - 1) % 5), InsideRow(12), 8), ContestName(files));
        EXPECT_EQ(ScreenRow(InsideRow(12)).find("kB free"), std::string::npos);
    }
}

// A name without a full stop has nothing before its first one: its slot
// stays empty.
TEST_F(FileChooserTest, DotNamesTakeNoSlotAndNamesLoseTheirExtension) {
    WriteFileBytes(".HIDDEN", "x");
    WriteFileBytes("A.B.C", "x");
    WriteFileBytes("NOEXT", "x");
    WriteFileBytes("ZZ.LOG", "x");
    // Four entries: one row; the dot name is counted but not shown.
    EXPECT_EQ(ListArchivedFiles(1, 10, 60, 0, "*", 14, 1), 14);
    const int row = 11;
    // The name is cut at its first full stop, so A.B.C shows as A. It stands in the first slot,
    // the empty slot of NOEXT follows, and ZZ comes third.
    EXPECT_EQ(ScreenText(1 + 3, row, 14), "A             ");
    EXPECT_EQ(ScreenText(1 + 17, row, 14), std::string(14, ' '));
    EXPECT_EQ(ScreenText(1 + 31, row, 14), "ZZ            ");
    EXPECT_EQ(ScreenAttr(3, row + 1), 3) << "frame attribute 1 + 2";
    EXPECT_NE(ScreenText(3, row + 1, 16).find(" kB free"), std::string::npos);
}

TEST(RealToText, RightAlignedAndRounded) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {{12345, 8, 0, "   12345"}, {0, 8, 0, "       0"}, {2.5, 8, 0, "       3"},
                 {123456789, 8, 0, "123456789"}, {3.14159, 6, 2, "  3.14"},
                 {-2.5, 8, 0, "      -3"}, {0.49999999999999994, 8, 0, "       0"}, {3.5, 1, 0, "4"},
                 {1e17, 8, 0, "100000000000000000"}};
    for (const Case& c : cases) EXPECT_EQ(RealToText(c.value, c.width, c.decimals), c.text) << c.value;
}

// Positions count from 1 and 0 means not found. Only the character is capitalised, not the text,
// so 'c' is found in "SCM" but not in "scm".
TEST(UpCasePos, FindsTheCapitalOfTheCharacter) {
    struct Case {
        const char* text;
        char c;
        int position;
    } cases[] = {{"SCM", 'c', 2}, {"SCM", 'x', 0}, {"scm", 'c', 0}, {"SCM", 'S', 1}, {"A1B1", '1', 2}, {"", 'a', 0}};
    for (const Case& c : cases) EXPECT_EQ(UpCasePos(c.text, c.c), c.position) << c.text << " " << c.c;
}

} // namespace
