// What scoring shows on the entry's row: a new multiplier in the MULT
// column, and the duplicate check with its band/mode panel and the call in
// light red.
#include <gtest/gtest.h>

#include <string>

#include "scoreboard/entry_marks.h"
#include "scoring/scoring_fixture.h"

namespace {

TEST_F(ScoringTest, ANewMultiplierIsShownInTheMultColumnOfItsRow) {
    LogView.LogRow = 3;
    Complete("EA8AA", "001");
    EXPECT_EQ(ScreenText(54, 8, 5), "EA8  ");
    EXPECT_EQ(ScreenAttr(54, 8), LogAttr);
    LogView.LogRow = 4;
    Complete("EA8BB", "002");
    Complete("SP9ABC", "K", 4);
    EXPECT_EQ(ScreenText(54, 9, 5), "K    "); // the province, on the same row
    LogView.LogRow = 5;
    Complete("SP9ABD", "K", 4);
    EXPECT_EQ(ScreenText(54, 10, 5), "     ");
}

TEST_F(ScoringTest, TheDupeCheckDrawsTheBandModePanel) {
    Log.CursorIndex = 1;
    LogEntry(1).Call = "G3ABC";
    EXPECT_FALSE(CheckDupeCall("G3ABC"));
    EXPECT_EQ(ScreenText(1, 19, 61), std::string(14, ' ') + "CW" + std::string(31, ' ') + "SSB" + std::string(11, ' '));
    const char* const labels[] = {"160", " 80", " 40", " 20", " 15", " 10"};
    for (int row = 20; row <= 25; ++row) EXPECT_EQ(ScreenText(1, row, 61), labels[row - 20] + std::string(58, ' '));
    for (int row = 19; row <= 25; ++row) {
        EXPECT_EQ(ScreenAttr(1, row), 0x1F) << row;
        EXPECT_EQ(ScreenAttr(61, row), 0x1F) << row;
    }
    EXPECT_EQ(ScreenAttr(62, 19), 0x07); // the panel stops at column 61
    ExpectLogWindowCurrent();
}

TEST_F(ScoringTest, ADupeOnAnotherBandIsMarkedButScoredNormally) {
    Complete("G3ABC", "001", 4);
    LogView.LogRow = 2;
    QsoRecord& entry = LogEntry(Log.NextIndex);
    entry.Call = "G3ABC";
    EXPECT_TRUE(CheckDupeCall("G3ABC"));
    for (int column = 15; column <= 19; ++column) EXPECT_EQ(ScreenAttr(column, 7), DupeAttr) << column;
    EXPECT_EQ(ScreenText(15, 7, 5), "G3ABC");
    EXPECT_EQ(ScreenAttr(20, 7), LogAttr); // only the call's own cells
    ExpectLogWindowCurrent();
    const QsoRecord& scored = Complete("G3ABC", "002", 3);
    EXPECT_EQ(scored.Mult, "G    ");
    EXPECT_EQ(scored.Points, 1);
}

TEST_F(ScoringTest, PortableCallsAreDupesOfTheHomeCallButNotOfAnotherCountry) {
    Complete("G3ABC/P", "001");
    struct Case {
        const char* call;
        bool dupe;
    };
    for (const Case& want : {Case{"G3ABC", true}, Case{"DL/G3ABC", false}, Case{"G3ABC/QRP", true},
                             Case{"G3AB", false}, Case{"g3abc", false}}) {
        LogEntry(Log.NextIndex).Call = want.call;
        EXPECT_EQ(CheckDupeCall(want.call), want.dupe) << want.call;
    }
    // The partner's call is compared with the partners' calls only.
    LogEntry(1).Call2 = "DL1AA";
    EXPECT_FALSE(CheckDupeCall2("G3ABC"));
    LogView.LogRow = 2;
    LogEntry(Log.NextIndex).Call2 = "DL1AA/P";
    EXPECT_TRUE(CheckDupeCall2("DL1AA/P"));
    EXPECT_EQ(ScreenText(30, 7, 7), "DL1AA/P");
    EXPECT_EQ(ScreenAttr(30, 7), DupeAttr);
    EXPECT_FALSE(CheckDupeCall("DL1AA"));
}

} // namespace
