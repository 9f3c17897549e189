// The screen saver: frames sampled from video memory by a tick handler, the
// time it took, and the screen and key it leaves behind.
#include "console/screen_saver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"

namespace {

// What the screen showed at one tick: the visible cells (attribute not 0).
struct Sample {
    // Cell numbers run from 0 to 1999, row by row, so row is cell / 80 and column is cell % 80. -1
    // means no visible cell was met.
    int firstCell = -1, lastCell = -1, cells = 0;
    uint8_t attr = 0;
    std::string text;
};
// Shared state, because the tick handler takes no arguments. SetUp empties it, so each run must
// start from there.
std::vector<Sample> Samples;

void SampleScreen() {
    Sample s;
    for (int cell = 0; cell < 2000; ++cell) {
        if (VideoRam[2 * cell + 1] == 0) continue;
        if (s.firstCell < 0) s.firstCell = cell;
        s.lastCell = cell;
        ++s.cells;
        // Ends up as the attribute of the last visible cell; the cells of a frame are not compared
        // with one another.
        s.attr = VideoRam[2 * cell + 1];
        s.text.push_back(static_cast<char>(VideoRam[2 * cell]));
    }
    Samples.push_back(s);
}

// The opening is 24 characters long, so padding starts at 'A' + 24 = 'Y' and goes on with Z, A, B.
// At 59 characters, a text starting in column 21 ends in column 79, the last of its row.
std::string Text59() {
    std::string text = "RIDEV(SWL) ver 1.0\xE1  op.";
    while (text.size() < 59) text.push_back(static_cast<char>('A' + text.size() % 26));
    return text;
}

class ScreenSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        Samples.clear();
        for (int i = 0; i < 2000; ++i) {
            VideoRam[2 * i] = static_cast<uint8_t>('0' + i % 75);
            // Attributes run from 1 to 255, never 0, so any cell the saver fails to blank is
            // counted by SampleScreen.
            VideoRam[2 * i + 1] = static_cast<uint8_t>(i % 255 + 1);
        }
        std::memcpy(before, VideoRam, sizeof before);
        TextAttrSet(0x2F);
    }
    uint8_t before[VideoBytes];
};

// The key arrives during the first frame's wait, or is waiting already.
TEST_F(ScreenSaverTest, KeyInTheFirstFrameEndsItAfterItsWait) {
    for (const char* script : {"<after:100>x", "<ahead>x"}) {
        SCOPED_TRACE(script);
        // The fixture has already run this once for the test; the second script needs its own
        // fresh clock, screen and empty Samples.
        SetUp();
        HeadlessType(script);
        SetTickVector(SampleScreen);
        const int64_t start = HeadlessMonoMicros();
        ScreenSaver(Text59());
        const int64_t elapsed = HeadlessMonoMicros() - start;
        SetTickVector(nullptr);

        ASSERT_FALSE(Samples.empty());
        // The text starts in column p + 1 of the top row, so the first sample gives back the
        // random p.
        const int p = Samples.front().firstCell - 1;
        for (const Sample& s : Samples) EXPECT_EQ(s.firstCell, p + 1) << "one frame only";
        // Milliseconds, with whole-number division: p = 7 gives 357 + 140 = 497 ms, or 497000
        // microseconds. Even p = 20 waits 265 ms, so a key at 100 ms falls inside the frame.
        EXPECT_EQ(elapsed, (2500 / p + 140) * 1000LL);
        EXPECT_EQ(std::memcmp(VideoRam, before, sizeof before), 0) << "every byte back";
        EXPECT_EQ(Console.textAttr, Console.normAttr);
        EXPECT_TRUE(KeyPressed()) << "the key is left waiting";
        EXPECT_EQ(ReadKey(), 'x');
    }
}

TEST_F(ScreenSaverTest, FallsRowByRowWithTheWholeTextOnOneRow) {
    const std::string text = Text59();
    HeadlessType("<after:40000>x");
    SetTickVector(SampleScreen);
    ScreenSaver(text);
    SetTickVector(nullptr);
    // At 18.2 ticks a second, 40000 ms give 728 ticks; five are allowed to be missing.
    EXPECT_GT(Samples.size(), 40000u * 182 / 10000 - 5) << "ticks run while the saver waits";

    std::set<int> startColumns;
    int falls = 0;
    const Sample* previous = nullptr;
    for (const Sample& s : Samples) {
        ASSERT_EQ(s.cells, 59);
        ASSERT_EQ(s.text, text);
        const int row = s.firstCell / 80, column = s.firstCell % 80;
        ASSERT_EQ(s.lastCell / 80, row) << "never wraps";
        ASSERT_GE(column - 1, 1);
        ASSERT_LE(column - 1, 20) << "p in 1..20";
        EXPECT_GE(s.attr, 1);
        EXPECT_LE(s.attr, 14);
        // Cell numbers grow as the text falls, so a smaller one means a new fall. Equal numbers
        // are the same frame sampled again and pass both branches.
        if (!previous || s.firstCell < previous->firstCell) {
            EXPECT_EQ(row, 0) << "each fall starts on the top row";
            ++falls;
            startColumns.insert(column);
        } else if (s.firstCell != previous->firstCell) {
            EXPECT_EQ(s.firstCell, previous->firstCell + 80) << "one row down, same column";
            EXPECT_EQ(s.attr, previous->attr) << "one colour per fall";
        }
        previous = &s;
    }
    EXPECT_GE(falls, 5);
    EXPECT_GE(startColumns.size(), 2u) << "a new random column for new falls";
    EXPECT_EQ(std::memcmp(VideoRam, before, sizeof before), 0);
    EXPECT_EQ(ReadKey(), 'x');
}

// A text too long for one row is cut to 78 characters, starting in column 2.
TEST_F(ScreenSaverTest, TextLongerThanARowIsCut) {
    const std::string text(100, '#');
    HeadlessType("<ahead>x");
    SetTickVector(SampleScreen);
    ScreenSaver(text);
    SetTickVector(nullptr);
    ASSERT_FALSE(Samples.empty());
    // Columns 2 to 79 hold exactly 78 characters.
    EXPECT_EQ(Samples.front().firstCell, 2);
    EXPECT_EQ(Samples.front().cells, 78);
    EXPECT_EQ(std::memcmp(VideoRam, before, sizeof before), 0);
}

} // namespace
