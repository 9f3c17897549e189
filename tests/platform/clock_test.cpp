// The program clock, the DOS time services and the timer tick.
#include <gtest/gtest.h>

#include "platform/dos.h"
#include "headless/headless.h"

namespace {

// The tick vector takes a plain function without arguments, so the count has to be a global; SetUp
// sets it back to 0 for each test.
int Ticks = 0;
void CountTick() { ++Ticks; }

struct ClockTest : ::testing::Test {
    void SetUp() override {
        // One minute before midnight at the year's end, so a test that lets more time pass also
        // crosses into a new day.
        HeadlessStart(UtcMicros(2024, 12, 31, 23, 59, 0));
        Ticks = 0;
    }
};

TEST_F(ClockTest, TickCountAndDateComeFromTheUtcTime) {
    // The timer ticks about 18.2065 times a second: 3600 seconds make 65543.4 ticks, expected as
    // 65543, and 86399 seconds make 1573024.5, expected as 1573024.
    const struct {
        int h, m, s;
        uint32_t ticks;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 65543}, {12, 0, 0, 786521}, {23, 59, 59, 1573024}};
    for (const auto& c : cases) {
        HeadlessStart(UtcMicros(2024, 6, 1, c.h, c.m, c.s));
        EXPECT_EQ(BiosTickCount(), c.ticks) << c.h << ":" << c.m << ":" << c.s;
    }
    uint8_t century, year, month, day;
    BiosReadDate(century, year, month, day);
    // The BIOS gives the date in BCD, so 2024 reads as 0x20 and 0x24. The date is that of the
    // loop's last start.
    EXPECT_EQ(century, 0x20);
    EXPECT_EQ(year, 0x24);
    EXPECT_EQ(month, 0x06);
    EXPECT_EQ(day, 0x01);
}

TEST_F(ClockTest, SetTimeAndDateMoveOnlyTheProgramClock) {
    ASSERT_TRUE(DosSetTime(12, 30, 0, 0));
    int h, m, s, hs;
    DosGetTime(h, m, s, hs);
    EXPECT_EQ(h * 100 + m, 1230);
    int y, mo, d;
    DosGetDate(y, mo, d);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 20241231); // the date stays
    ASSERT_TRUE(DosSetDate(1999, 1, 1));
    DosGetDate(y, mo, d);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 19990101);
    DosGetTime(h, m, s, hs);
    EXPECT_EQ(h * 100 + m, 1230); // the time stays
}

TEST_F(ClockTest, RefusedValuesChangeNothing) {
    const int64_t before = BiosTickCount();
    EXPECT_FALSE(DosSetTime(24, 0, 0, 0));
    EXPECT_FALSE(DosSetTime(12, 60, 0, 0));
    EXPECT_FALSE(DosSetDate(1960, 1, 1));
    EXPECT_FALSE(DosSetDate(2100, 1, 1));
    EXPECT_FALSE(DosSetDate(2024, 13, 1));
    EXPECT_FALSE(DosSetDate(2023, 2, 29));
    EXPECT_TRUE(DosSetDate(2024, 2, 29));
    // The accepted 29 February changes the date, yet the count stays, as it depends on the time of
    // day alone.
    EXPECT_EQ(BiosTickCount(), before);
}

TEST_F(ClockTest, HandlerRunsOncePerTickWhileTheProgramWaits) {
    SetTickVector(CountTick);
    Delay(1000);
    EXPECT_NEAR(Ticks, 18, 1);
    HeadlessAdvance(3600 * 1000);
    // The hour adds 65543 ticks to the 18 of the first second, and none may be lost over midnight.
    EXPECT_NEAR(Ticks, 65543 + 18, 2);
    SetTickVector(nullptr);
    const int stopped = Ticks;
    Delay(1000);
    EXPECT_EQ(Ticks, stopped);
}

TEST_F(ClockTest, TicksThatPassedWhileBusyAreDeliveredAtTheNextWait) {
    SetTickVector(CountTick);
    HeadlessType("<wait:550>x");
    EXPECT_EQ(ReadKey(), 'x');
    // 550 ms at 18.2 ticks a second make 10 ticks, all delivered by the time ReadKey returns.
    EXPECT_EQ(Ticks, 10);
}

} // namespace
