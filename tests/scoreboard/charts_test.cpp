// The charts QSO/H and QSO/M: bars scaled to the largest count, the counts
// above them, the labels, and the screen given back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scoreboard/charts.h"
#include "scoring/scoring_fixture.h"

namespace {

// The charts wait for a key; the screen is read by a tick handler while
// they wait.
std::vector<uint8_t> ChartScreen;
void TakeChartScreen() { ChartScreen.assign(VideoRam, VideoRam + VideoBytes); }

struct ChartTest : ScoringTest {
    void SetUp() override {
        ScoringTest::SetUp();
        ChartScreen.clear();
    }
    void Show(void (*chart)()) {
        const std::vector<uint8_t> before(VideoRam, VideoRam + VideoBytes);
        SetTickVector(TakeChartScreen);
        HeadlessType("<wait:200>x<ahead>y");
        chart();
        SetTickVector(nullptr);
        ASSERT_FALSE(ChartScreen.empty());
        EXPECT_EQ(std::vector<uint8_t>(VideoRam, VideoRam + VideoBytes), before);
        EXPECT_FALSE(KeyPressed()); // both keys are taken
        EXPECT_TRUE(HeadlessScriptEmpty());
        ExpectLogWindowCurrent();
    }
    // Positions inside the chart's frame, as the chart counts them.
    char At(int column, int row) { return static_cast<char>(ChartScreen[2 * ((row) * 80 + column)]); }
    uint8_t AttrAt(int column, int row) { return ChartScreen[2 * ((row) * 80 + column) + 1]; }
    std::string TextAt(int column, int row, int length) {
        std::string text;
        for (int i = 0; i < length; ++i) text += At(column + i, row);
        return text;
    }
    int BarCells(int column) {
        int cells = 0;
        for (int row = 21; row >= 1 && At(column, row) == '\xDB'; --row) ++cells;
        return cells;
    }
};

TEST_F(ChartTest, QsosPerHourScaleTheBarsToTheBusiestHour) {
    for (int i = 0; i < 45; ++i) Store("DL1AA", "001", "20 ", "C", "", 1, "1012");
    Store("DL1AA", "001", "20 ", "C", "", 1, "0359");
    Store("DL1AA", "001", "20 ", "C", "", 1, "0300");
    Store("DL1AA", "001", "20 ", "C", "", 1, "  05");
    Store("DL1AA", "001", "20 ", "C", "", 1, "2400"); // no hour of the chart
    Store("DL1AA", "001", "20 ", "C", "", 1, "9999");
    Store("DL1AA", "001", "20 ", "C", "", 1, "12a4"); // not a number: hour 0
    Show(ShowQsosPerHour);
    EXPECT_EQ(TextAt(32, 0, 16), " RECORDs / HOUR ");
    EXPECT_EQ(AttrAt(32, 0), 11);
    EXPECT_EQ(AttrAt(0, 0), 10);
    EXPECT_EQ(BarCells(3 * 10 + 4), 15); // 45 over the scale of 3
    EXPECT_EQ(BarCells(3 * 3 + 4), 1);   // 2 over 3, raised to one cell
    EXPECT_EQ(BarCells(3 * 0 + 4), 1);
    EXPECT_EQ(BarCells(3 * 12 + 4), 0);
    EXPECT_EQ(TextAt(3 * 10 + 3, 21 - 15, 2), "45");
    EXPECT_EQ(TextAt(3 * 3 + 3, 20, 2), " 2");
    EXPECT_EQ(TextAt(3 * 0 + 3, 20, 2), " 2");
    EXPECT_EQ(At(3 * 12 + 3, 21), ' ');
    std::string labels(78, ' ');
    for (int hour = 0; hour < 24; ++hour) {
        const std::string text = std::to_string(hour);
        labels.replace(3 * hour + 3, text.size(), text);
    }
    EXPECT_EQ(TextAt(1, 23, 78), labels);
    EXPECT_EQ(AttrAt(3 * 10 + 4, 21), 0x1F);
}

TEST_F(ChartTest, ABarOfTheFullHeightKeepsItsCountReadable) {
    for (int i = 0; i < 21; ++i) Store("DL1AA", "001", "20 ", "C", "", 1, "2359");
    Store("DL1AA", "001", "20 ", "C", "", 1, "0000");
    Show(ShowQsosPerHour);
    const int column = 3 * 23 + 4;
    for (int row = 2; row <= 21; ++row) EXPECT_EQ(At(column, row), '\xDB') << row;
    EXPECT_EQ(TextAt(column - 1, 1, 2), "21"); // over the bar's top cell
    EXPECT_EQ(TextAt(3 * 0 + 3, 20, 2), " 1");
    EXPECT_EQ(At(column, 22), ' ');
    EXPECT_EQ(TextAt(column - 1, 0, 3), "\xCD\xCD\xCD"); // the frame is untouched
}

TEST_F(ChartTest, QsosPerBandAndModeWithOneEntry) {
    Store("DL1AA", "001", "160", "S", "", 1);
    Store("DL1AA", "001", "50 ", "S", "", 1); // no band of the chart
    Store("DL1AA", "001", "40 ", "X", "", 1);
    Show(ShowQsosPerBandMode);
    EXPECT_EQ(TextAt(30, 0, 19), " RECORDs-BAND-MODE ");
    EXPECT_EQ(TextAt(14, 21, 2), "\xDB\xDB");
    EXPECT_EQ(TextAt(14, 20, 2), " 1");
    EXPECT_EQ(TextAt(14, 19, 2), "  ");
    EXPECT_EQ(AttrAt(14, 21), 0x1F);
    EXPECT_EQ(TextAt(12, 23, 4), "160m");
    EXPECT_EQ(TextAt(23, 23, 4), "80 m");
    EXPECT_EQ(TextAt(67, 23, 4), "10 m");
    EXPECT_EQ(TextAt(2, 4, 6), "\xDB\xDB SSB");
    EXPECT_EQ(AttrAt(2, 4), 0x1F);
    EXPECT_EQ(TextAt(2, 2, 5), "\xDB\xDB CW");
    EXPECT_EQ(AttrAt(2, 2), 0x1C);
    for (int band = 1; band <= BandCount; ++band) {
        EXPECT_EQ(At(11 * band, 21), ' ') << band; // no CW bars
        if (band > 1) {
            EXPECT_EQ(At(11 * band + 3, 21), ' ') << band;
        }
    }
}

TEST_F(ChartTest, CwBarsStandLeftOfTheSsbBarsInLightRed) {
    for (int i = 0; i < 30; ++i) Store("DL1AA", "001", "10 ", "C", "", 1);
    for (int i = 0; i < 3; ++i) Store("DL1AA", "001", "10 ", "S", "", 1);
    Show(ShowQsosPerBandMode);
    // Scale 2: 15 cells for CW, one for SSB.
    EXPECT_EQ(BarCells(66), 15);
    EXPECT_EQ(BarCells(67), 15);
    EXPECT_EQ(AttrAt(66, 21), 0x1C);
    EXPECT_EQ(TextAt(66, 6, 2), "30");
    EXPECT_EQ(AttrAt(66, 6), 0x1C);
    EXPECT_EQ(BarCells(69), 1);
    EXPECT_EQ(TextAt(69, 20, 2), " 3");
    EXPECT_EQ(AttrAt(69, 21), 0x1F);
}

} // namespace
