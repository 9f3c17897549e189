// The waits of the program: a wait for a key sleeps until the clock in the
// corner is due, a key comes or a signal arrives, and the ticks it slept
// through are delivered in a batch, in order, when it wakes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "commands/clock.h"
#include "console/log_window.h"
#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

constexpr int64_t Second = 1000000;

// A wait as the real terminal does it: the clock moves on by the whole
// timeout and nothing is delivered meanwhile; after `keyAfter` the key
// arrives.
std::vector<int> Waits;
int64_t KeyAt = 0;
void SleepingPoll(int timeoutMs, bool) {
    Waits.push_back(timeoutMs);
    if (timeoutMs < 0 || HeadlessMonoMicros() + timeoutMs * 1000LL >= KeyAt) {
        HeadlessSleep((KeyAt - HeadlessMonoMicros() + 999) / 1000);
        KeyBuffer.push_back('x');
        return;
    }
    HeadlessSleep(timeoutMs);
}

struct WaitsTest : ::testing::Test {
    void SetUp() override {
        HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 30));
        ResetClockState();
        ResetStationParams();
        Waits.clear();
    }
    void TearDown() override { SetTickVector(nullptr); }
};

TEST_F(WaitsTest, AnIdleWaitWakesOnlyForTheClockAndCountsEveryTick) {
    InstallTickHandler();
    const int64_t start = HeadlessMonoMicros();
    KeyAt = start + 10 * Second;
    Backend.pollInput = SleepingPoll;
    EXPECT_EQ(ReadKey(), 'x');
    // Ten seconds: the clock is due every tenth tick (0.55 s), no more.
    EXPECT_LE(Waits.size(), 20u);
    EXPECT_GE(Waits.size(), 18u);
    for (std::size_t i = 0; i + 1 < Waits.size(); ++i) EXPECT_GE(Waits[i], 500) << "wait " << i;
    // Every tick that passed was counted, as one at a time would have.
    const int64_t ticks = TickNumberAt(HeadlessMonoMicros()) - TickNumberAt(start);
    EXPECT_EQ(StationParams.WorkTicks, ticks);
    EXPECT_EQ(Clock.TickDivider, ticks % 10);
    EXPECT_EQ(ScreenText(71, 1, 8), "12:00:39");
}

TEST_F(WaitsTest, TicksDeliveredInABatchGiveWhatTicksOneByOneGive) {
    InstallTickHandler();
    HeadlessAdvance(3700); // one tick at a time
    const int oneByOne = StationParams.WorkTicks;
    const std::string clockOneByOne = ScreenText(71, 1, 8);
    const int dividerOneByOne = Clock.TickDivider;

    SetUp();
    InstallTickHandler();
    HeadlessSleep(3700);
    DeliverPendingEvents(); // all at once
    EXPECT_EQ(StationParams.WorkTicks, oneByOne);
    EXPECT_EQ(ScreenText(71, 1, 8), clockOneByOne);
    EXPECT_EQ(Clock.TickDivider, dividerOneByOne);
}

TEST_F(WaitsTest, WithoutATickHandlerAWaitForAKeyHasNoEnd) {
    EXPECT_EQ(MillisecondsToNextWake(-1), -1);
    EXPECT_EQ(MillisecondsToNextWake(40), 40);
    InstallTickHandler();
    EXPECT_GT(MillisecondsToNextWake(-1), 500);
    EXPECT_EQ(MillisecondsToNextWake(40), 40);
}

// A handler installed by itself changes the screen on any tick: the wait
// wakes for every one, as it always did.
int Counted = 0;
void CountingTick() { ++Counted; }

// The Windows console asks for the end from a thread of its own while the
// program waits for a key; the wait sees it and serves it when it wakes.
TEST_F(WaitsTest, AnEndAskedForFromAnotherThreadIsServedByTheWait) {
    SetTerminationHandler([] { DosExit(3); });
    Backend.pollInput = [](int, bool) {
        std::thread asker([] { RequestTermination(0); });
        while (!TerminationPending()) std::this_thread::yield();
        asker.join();
    };
    EXPECT_EQ(ExitCodeOf([] { ReadKey(); }), 3);
    HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 30));
    EXPECT_FALSE(TerminationPending()) << "a new start forgets it";
}

TEST_F(WaitsTest, AnyOtherHandlerIsWokenForEveryTick) {
    SetTickVector(CountingTick);
    EXPECT_LE(MillisecondsToNextWake(-1), 55);
}

// A frame: the screen and where the cursor is, and when it was shown; a
// screen shown again unchanged is no new frame.
struct Frame {
    std::string screen;
    int64_t at;
};
std::vector<Frame> Frames;
void RecordFrame() {
    std::string screen(reinterpret_cast<const char*>(VideoRam), VideoBytes);
    screen += static_cast<char>(Console.cursorX);
    screen += static_cast<char>(Console.cursorY);
    if (Frames.empty() || Frames.back().screen != screen) Frames.push_back({screen, HeadlessMonoMicros()});
}

struct RunningScrollTest : WaitsTest {
    TempFolder folder;
    void SetUp() override {
        WaitsTest::SetUp();
        ResetLogState();
        ResetLogWindowState();
        ClearScoring();
        Files.LogFileName = "TEST.LOG";
        AllocateLog();
        MakeLogWindowCurrent();
        WriteFileBytes("TEST.LOG", SampleLog(MaxLogEntries));
        LoadLog();
        Log.CursorIndex = 1;
        LogView.LogRow = 1;
        RedrawLogWindow(LogRedraw::CursorAtTop);
        Frames.clear();
        Backend.present = RecordFrame;
    }
    void TearDown() override {
        ResetLogState();
        WaitsTest::TearDown();
    }
};

// Ctrl-End from entry 1 with a key `keyMs` after the start: the steps the
// run made before it stopped, each of them shown.
int StepsBeforeAKeyAfter(int keyMs) {
    Log.CursorIndex = 1;
    LogView.LogRow = 1;
    RedrawLogWindow(LogRedraw::CursorAtTop);
    Frames.clear();
    HeadlessType("<after:" + std::to_string(keyMs) + ">x");
    ScrollToLogEnd();
    EXPECT_FALSE(KeyPressed()); // the key that stopped it was dropped
    EXPECT_TRUE(HeadlessScriptEmpty());
    EXPECT_EQ(static_cast<int>(Frames.size()), Log.CursorIndex - 1); // every step shown
    return Log.CursorIndex - 1;
}

// The pace of a held arrow key, about 30 steps a second, for three seconds,
// then twice that: a person can follow the run and stop it where they want.
TEST_F(RunningScrollTest, EveryStepIsShownAtAPaceAPersonCanStop) {
    const int inTwoSeconds = StepsBeforeAKeyAfter(2000);
    EXPECT_GE(inTwoSeconds, 55);
    EXPECT_LE(inTwoSeconds, 65);
    ASSERT_GE(Frames.size(), 31u);
    const int64_t thirtySteps = Frames[30].at - Frames[0].at;
    EXPECT_GE(thirtySteps, 9 * Second / 10);
    EXPECT_LE(thirtySteps, 11 * Second / 10);

    const int inSixSeconds = StepsBeforeAKeyAfter(6000);
    EXPECT_GE(inSixSeconds, 90 + 3 * 55);
    EXPECT_LE(inSixSeconds, 90 + 3 * 65);
}

TEST_F(RunningScrollTest, WithoutAKeyItGoesToTheEndAndShowsTheLastStep) {
    ScrollToLogEnd();
    EXPECT_EQ(Log.CursorIndex, MaxLogEntries + 1);
    EXPECT_EQ(static_cast<int>(Frames.size()), MaxLogEntries - 1);
    HeadlessType("x");
    EXPECT_EQ(ReadKey(), 'x');
    ASSERT_FALSE(Frames.empty());
    EXPECT_EQ(Frames.back().screen.substr(0, VideoBytes),
              std::string(reinterpret_cast<const char*>(VideoRam), VideoBytes));
    EXPECT_EQ(CallOnRow(11), "DL3000AA");
}

} // namespace
