// The statistics panel: its fixed texts, the numbers of every band, the
// rate and the work time, the band of new entries highlighted, and the
// totals it shows against those ComputeTotals counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoreboard/statistics_panel.h"
#include "scoring/scoring_fixture.h"

namespace {

TEST_F(ScoringTest, TheStatisticsPanelOfAnEmptyLog) {
    ShowStatistics(0);
    EXPECT_EQ(PanelRows(), EmptyPanel);
    for (int row = 2; row <= 23; ++row)
        for (int column = 62; column <= 80; ++column) {
            const bool lit = row == 10 && column >= 63 && column <= 79; // 20 m, the band of new entries
            EXPECT_EQ(ScreenAttr(column, row), lit ? 0x6F : PanelAttr) << column << "," << row;
        }
    EXPECT_EQ(Totals.TotalMults, 0);
    EXPECT_EQ(Totals.TotalPoints, 0);
    ExpectLogWindowCurrent();
}

TEST_F(ScoringTest, TheStatisticsPanelAfterTwoHoursOfWork) {
    for (int i = 0; i < 57; ++i) {
        const int band = 1 + i % 3;
        Complete(i % 2 ? "DL" + std::to_string(i) + "AA" : "EA8" + std::to_string(i), "001", band, 1 + i % 2);
    }
    StationParams.WorkTicks = 131070;
    ShowStatistics(57);
    const std::vector<std::string> rows = PanelRows();
    EXPECT_EQ(rows[5], "  160  19   2   29 ");
    EXPECT_EQ(rows[6], "  80   19   2   28 ");
    EXPECT_EQ(rows[7], "  40   19   2   29 ");
    EXPECT_EQ(rows[8], "  20    0   0    0 ");
    EXPECT_EQ(rows[12], " SUM   57   6   86 ");
    EXPECT_EQ(rows[14], " SSB=29    CW=28   ");
    EXPECT_EQ(rows[15], " #QSO/h      28.5  ");
    EXPECT_EQ(rows[17], " SCORE         516 ");
    EXPECT_EQ(rows[20], "   2 HOUR  0 MIN   ");
    EXPECT_EQ(Totals.TotalMults, 6);
    EXPECT_EQ(Totals.TotalPoints, 86);

    StationParams.WorkTicks = 65535; // one hour exactly: still the plain count
    ShowStatistics(57);
    EXPECT_EQ(PanelRows()[15], " #QSO/h        57  ");
    EXPECT_EQ(PanelRows()[20], "   1 HOUR  0 MIN   ");
    StationParams.WorkTicks = 65535 + 1094 * 59;
    ShowStatistics(57);
    EXPECT_EQ(PanelRows()[20], "   1 HOUR 59 MIN   ");
    EXPECT_EQ(PanelRows()[15], " #QSO/h      28.7  ");
}

TEST_F(ScoringTest, OnlyTheBandOfNewEntriesIsHighlighted) {
    for (int band = 1; band <= BandCount; ++band) {
        Log.CurrentBand = band;
        ShowStatistics(0);
        for (int row = 7; row <= 12; ++row) {
            const uint8_t want = row == band + 6 ? 0x6F : PanelAttr;
            EXPECT_EQ(ScreenAttr(62, row), PanelAttr) << band << "," << row;
            EXPECT_EQ(ScreenAttr(63, row), want) << band << "," << row;
            EXPECT_EQ(ScreenAttr(79, row), want) << band << "," << row;
            EXPECT_EQ(ScreenAttr(80, row), PanelAttr) << band << "," << row;
        }
    }
}

// What the panel shows is what ComputeTotals counts: every band's counted
// multipliers (16 of the 20 on 20 m), their sum, the points and the score,
// and the totals kept for the Cabrillo entry.
TEST_F(ScoringTest, ThePanelShowsTheTotalsComputeTotalsCounts) {
    LoadList(ManyMultList(20) + SmallPrefixList());
    for (int i = 1; i <= 20; ++i) Complete("Q" + std::to_string(i) + "XAB", "001", 4);
    for (int i = 1; i <= 3; ++i) Complete("Q" + std::to_string(i) + "XCD", "002", 2, 2);
    Complete("SP9A", "K", 3);
    Complete("SP9B", "K", 3);
    Complete("SQ9C", "B", 3);
    Complete("JA1AA", "003", 6);
    ShowStatistics(Log.NextIndex - 1);
    const ScoreTotals totals = ComputeTotals(Scoring);
    const auto number = [](int column, int row, int width) { return std::stol(ScreenText(column, row, width)); };
    for (int band = 1; band <= BandCount; ++band) {
        EXPECT_EQ(number(73, band + 6, 2), totals.BandMults[band]) << band;
        EXPECT_EQ(number(75, band + 6, 5), Scoring.BandPoints[band]) << band;
        EXPECT_EQ(Totals.BandMults[band], totals.BandMults[band]) << band;
    }
    EXPECT_EQ(ScreenText(62, 10, 19), "  20   20  16   20 ");
    EXPECT_EQ(totals.BandMults[4], 16);
    EXPECT_EQ(number(72, 14, 3), totals.TotalMults);
    EXPECT_EQ(number(76, 14, 4), totals.TotalPoints);
    EXPECT_EQ(number(73, 19, 7), totals.TotalMults * totals.TotalPoints);
    EXPECT_EQ(totals.TotalMults, 16 + 3 + 2 + 1);
    EXPECT_EQ(totals.TotalPoints, 20 + 3 + 6 + 3);
    EXPECT_EQ(Totals.TotalMults, totals.TotalMults);
    EXPECT_EQ(Totals.TotalPoints, totals.TotalPoints);
}

} // namespace
