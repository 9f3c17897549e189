// The clock in the top right corner, the work time counted on every tick,
// and the two time dialogs.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/clock.h"
#include "console/edit_line.h"
#include "console/popup.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"
#include "support/run_with_keys.h"

namespace {

// Drives the tick handler and the two time dialogs against a simulated clock that the tests
// advance by hand. The fixture starts that clock at a known moment and resets the clock, station,
// input and popup state, which are globals shared by the tests; its teardown takes the tick
// handler out again. The clock tests install the handler, advance some milliseconds and read
// screen cells or the tick count. The dialog tests feed a key script through RunWithKeys, which
// returns false when the keys run out while the dialog is still open, and then compare the clock
// or the log entry.
constexpr int64_t Second = 1000000;

struct TickClockTest : ::testing::Test {
    void Start(int64_t utc) {
        HeadlessStart(utc);
        ResetClockState();
        ResetStationParams();
        ResetLineInput();
        InitPopups();
    }
    void SetUp() override { Start(UtcMicros(2024, 6, 1, 12, 0, 30)); }
    // The vector is a global, so a handler left in it would go on counting and drawing during the
    // next test.
    void TearDown() override {
        SetTickVector(nullptr);
        ResetLogState();
    }
    // Packs the date into one number so that a single comparison checks all three parts: 1 June
    // 2024 gives 20240601.
    static long DateNow() {
        int y, m, d;
        DosGetDate(y, m, d);
        return y * 10000L + m * 100 + d;
    }
    static long TimeNow() { // HHMMSS
        int h, m, s, hs;
        DosGetTime(h, m, s, hs);
        return h * 10000L + m * 100 + s;
    }
};

// The cases one microsecond short of the next second demand truncation: 59.999999 seconds must
// still read 59, or the carry would produce a minute 60 or an hour 24.
TEST_F(TickClockTest, ClockTextIsTheProgramClocksTimeOfDay) {
    const struct {
        int64_t utc;
        const char* text;
    } cases[] = {
        {UtcMicros(2024, 6, 1, 0, 0, 0), "00:00:00"},
        {UtcMicros(2024, 6, 1, 0, 59, 59), "00:59:59"},
        {UtcMicros(2024, 6, 1, 0, 59, 59) + Second - 1, "00:59:59"}, // once read 00:60:00
        {UtcMicros(2024, 6, 1, 1, 0, 0), "01:00:00"},
        {UtcMicros(2024, 6, 1, 12, 34, 56), "12:34:56"},
        {UtcMicros(2024, 6, 1, 23, 59, 59) + Second - 1, "23:59:59"}, // once read 24:00:00
    };
    for (const auto& c : cases) {
        Start(c.utc);
        EXPECT_EQ(MakeClockText(), c.text);
    }
    Start(UtcMicros(2024, 6, 1, 10, 0, 0));
    ASSERT_TRUE(DosSetTime(21, 5, 9, 0));
    EXPECT_EQ(MakeClockText(), "21:05:09");
}

TEST_F(TickClockTest, EveryTenthTickWritesTheCharactersOfCells71To78) {
    for (int column = 62; column <= 80; ++column) {
        // A cell is two bytes, the character and then its attribute. The attribute differs from
        // column to column (0x3E in 62, 0x37 in 71), so a handler that wrote attributes too, or
        // hit a neighbouring cell, would show up below.
        VideoRam[(column - 1) * 2] = 'x';
        VideoRam[(column - 1) * 2 + 1] = static_cast<uint8_t>(0x30 + column % 16);
    }
    InstallTickHandler();
    // A tick lasts 65536/1193182 s, about 54.93 ms. Nine steps of 55 ms make 495 ms, still short
    // of the tenth tick at about 549 ms; the two further steps reach 605 ms and pass it.
    HeadlessAdvance(9 * 55); // nine ticks: nothing yet
    EXPECT_EQ(ScreenText(71, 1, 8), "xxxxxxxx");
    HeadlessAdvance(2 * 55);
    EXPECT_EQ(ScreenText(62, 1, 19), "xxxxxxxxx12:00:30xx");
    for (int column = 62; column <= 80; ++column) EXPECT_EQ(ScreenAttr(column, 1), 0x30 + column % 16) << column;
    EXPECT_EQ(Clock.ClockText, "12:00:30");
    EXPECT_EQ(ScreenRow(2), std::string(80, ' '));
}

TEST_F(TickClockTest, ClockRollsFromTheLastSecondOfTheDayToMidnight) {
    Start(UtcMicros(2024, 6, 1, 23, 59, 58));
    InstallTickHandler();
    // The clock is repainted on every tenth tick, about every 549 ms, so the screen lags a little.
    // At 1500 ms the last repaint was at about 1099 ms, in second 59; at 2700 ms it was at about
    // 2197 ms, just after midnight.
    HeadlessAdvance(1500);
    EXPECT_EQ(ScreenText(71, 1, 8), "23:59:59");
    HeadlessAdvance(1200);
    EXPECT_EQ(ScreenText(71, 1, 8), "00:00:00");
}

TEST_F(TickClockTest, WorkTicksCountOnlyWhileTheWorkTimerIsOn) {
    StationParams.WorkTicks = 1000;
    InstallTickHandler();
    Clock.WorkTimerOn = false;
    // Ten seconds hold 182 ticks. The last repaint is at tick 180, about 9.89 s after 12:00:30,
    // hence 12:00:39 and not 12:00:40.
    HeadlessAdvance(10000);
    EXPECT_EQ(StationParams.WorkTicks, 1000);
    EXPECT_EQ(ScreenText(71, 1, 8), "12:00:39"); // the clock goes on

    Clock.WorkTimerOn = true;
    HeadlessAdvance(3600 * 1000);
    // 1193182 / 65536 ticks a second
    EXPECT_NEAR(StationParams.WorkTicks - 1000, 65543, 1);
    EXPECT_EQ(ScreenText(71, 1, 8).substr(0, 5), "13:00");
}

TEST_F(TickClockTest, WorkTicksStopAtTheirMaximum) {
    // Two seconds bring about 36 ticks where 5 are left, so the count has to stop at INT32_MAX
    // instead of overflowing.
    StationParams.WorkTicks = INT32_MAX - 5;
    InstallTickHandler();
    HeadlessAdvance(2000);
    EXPECT_EQ(StationParams.WorkTicks, INT32_MAX);
}

// The largest work time a .PAR can hold, through a whole run: read, counted
// on, shown and written back unchanged.
TEST(WorkTime, AtItsMaximumItStaysThereThroughARun) {
    TempFolder folder;
    PrepareContest();
    WriteFileBytes("TEST.PAR", ParText("SP9XYZ", 2147483647));
    EXPECT_EQ(RunHeadless({"TEST"}, "<wait:3000><Alt-X>y"), 0);
    EXPECT_EQ(StationParams.WorkTicks, INT32_MAX);
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), ParText("SP9XYZ", 2147483647));
}

// The vector holds a plain function pointer that carries no context, so the handler can count only
// in a global. The test zeroes it before use.
int OldTicks = 0;
void OldHandler() { ++OldTicks; }

TEST_F(TickClockTest, RemovingTheHandlerPutsTheOldVectorBack) {
    SetTickVector(OldHandler);
    OldTicks = 0;
    InstallTickHandler();
    EXPECT_EQ(GetTickVector(), &TickHandler);
    HeadlessAdvance(1000);
    EXPECT_EQ(OldTicks, 0); // the old handler is not chained
    RemoveTickHandler();
    EXPECT_EQ(GetTickVector(), &OldHandler);
    const int32_t counted = StationParams.WorkTicks;
    // One second is about 18 ticks; the bound of 15 leaves room for where the tick falls within
    // the interval.
    EXPECT_GT(counted, 15);
    HeadlessAdvance(1000);
    EXPECT_EQ(StationParams.WorkTicks, counted);
    EXPECT_GT(OldTicks, 15);
}

struct GmtCase {
    const char* name;
    const char* keys;
    long time; // HHMMSS afterwards
    long date; // YYYYMMDD afterwards
};

// Every case starts at 12:00:30 on 1 June 2024. Typing overwrites the shown text from the left, so
// " 5" turns 010624 into " 50624", the 5th. Setting the time zeroes the seconds, which tells a
// time that was set (120000) from one left alone (120030). Dates are day, month, year; 99 is read
// as 1999 and 60 as 1960, which lies before 1980, where DOS dates begin.
const GmtCase GmtCases[] = {
    {"Enter twice sets the date again and leaves the time", "<Enter><Enter>", 120030, 20240601},
    {"1230 and Enter set 12:30:00", "1230<Enter><Enter>", 123000, 20240601},
    {"311224 is the last day of 2024", "<Enter>311224<Enter>", 120030, 20241231},
    {"010199 is 1999", "<Tab>010199<Enter>", 120030, 19990101},
    {"010160 is 1960: refused", "<Enter>010160<Enter>", 120030, 20240601},
    {"month 13 is refused", "<Enter>011324<Enter>", 120030, 20240601},
    {"hour 25 is refused", "2500<Enter><Esc>", 120030, 20240601},
    {"Esc after typing changes nothing", "1230<Esc>", 120030, 20240601},
    {"Tab in the date leaves it", "<Enter>311224<Tab>", 120030, 20240601},
    {"typing in the date makes Enter in the time set it", "<Tab>3<Up><Enter><Esc>", 120000, 20240601},
    {"the down arrow goes from the date back to the time", "<Enter>3<Down>09<Enter><Esc>", 90000, 20240601},
    {"letters are worth 0", "<Enter>AB0624<Enter>", 120030, 20240601},
    {"a blank before a digit is skipped", "<Enter> 5<Enter>", 120030, 20240605},
    {"a blank after a digit is no number", "<Enter>5 <Enter>", 120030, 20240601},
    {"a minus is no number", "<Enter>-<Enter>", 120030, 20240601},
};

TEST_F(TickClockTest, GmtDialogSetsWhatWasTyped) {
    for (const GmtCase& c : GmtCases) {
        SCOPED_TRACE(c.name);
        // The case before may have set the clock, so each one starts from a fresh clock.
        Start(UtcMicros(2024, 6, 1, 12, 0, 30));
        Window(2, 6, 60, 17);
        ASSERT_TRUE(RunWithKeys(c.keys, SetPcClock));
        // No key may be left over: the dialog has to close on the last key of the script, also
        // when the date was refused.
        EXPECT_TRUE(HeadlessScriptEmpty());
        EXPECT_EQ(TimeNow(), c.time);
        EXPECT_EQ(DateNow(), c.date);
        EXPECT_EQ(TopPopup, nullptr);
        EXPECT_EQ(Console.windMinX, 1); // the caller's window is back
        EXPECT_EQ(Console.windMinY, 5);
    }
}

TEST_F(TickClockTest, GmtDialogShowsTimeAndDateInItsFrame) {
    const std::string before = ScreenDump();
    // The script has no closing key, so the dialog is abandoned while open and its frame can be
    // read from the screen. InitPopups at the end drops the popup that it left behind.
    ASSERT_FALSE(RunWithKeys("12", SetPcClock));
    EXPECT_EQ(ScreenText(59, 3, 19), "\xC9\xCD\xCD\xCD\xCD GMT OK? \xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(ScreenText(60, 4, 17), " TIME : 1200     ");
    EXPECT_EQ(ScreenText(60, 5, 17), " DATE : 010624   ");
    EXPECT_EQ(ScreenAttr(64, 3), 10);
    EXPECT_EQ(ScreenAttr(59, 3), 11);
    EXPECT_EQ(ScreenAttr(61, 4) >> 4, 2); // green inside
    InitPopups();
}

struct QsoTimeTest : TickClockTest {
    void SetUp() override {
        TickClockTest::SetUp();
        AllocateLog();
        LogEntry(1) = MakeRecord(1, "010624", "1000", "20 ", "DL1ABC", "", "001", "C", "DL   ", 1);
        Log.NextIndex = 2;
        // The cursor stands on the one stored entry, which is the entry the dialog edits; the free
        // slot after it is 2.
        Log.CursorIndex = 1;
    }
};

TEST_F(QsoTimeTest, EditsTimeAndDateOfTheEntryInMemory) {
    // The fields take four and six characters, so the 5 of 12345 is dropped. A short input
    // replaces just the leading characters: 3112 over 010624 gives 311224, and ZZ gives ZZ0624.
    const struct {
        const char* name;
        const char* keys;
        const char* utc;
        const char* date;
    } cases[] = {
        {"12345 keeps 1234", "12345<Enter><Enter>", "1234", "010624"},
        {"Tab in the time does not store it", "99<Tab><Enter>", "1000", "010624"},
        {"the date is stored on Enter", "<Tab>3112<Enter>", "1000", "311224"},
        {"Tab in the date does not store it", "<Enter>3112<Tab>", "1000", "010624"},
        {"Esc in the time stores nothing", "0930<Esc>", "1000", "010624"},
        {"the up arrow goes back to the time", "<Enter>02<Up>1111<Enter><Esc>", "1111", "010624"},
        {"what EditLine accepts is stored unchecked", "9/.-<Enter>ZZ<Enter>", "9/.-", "ZZ0624"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog writes straight into the log entry, so both fields are put back before each
        // case.
        LogEntry(1).Utc = "1000";
        LogEntry(1).Date = "010624";
        ASSERT_TRUE(RunWithKeys(c.keys, EditQsoTime));
        EXPECT_EQ(LogEntry(1).Utc.str(), c.utc);
        EXPECT_EQ(LogEntry(1).Date.str(), c.date);
        EXPECT_EQ(LogEntry(1).Call.str(), "DL1ABC");
    }
}

TEST_F(QsoTimeTest, TheFrameCarriesTheCall) {
    ASSERT_FALSE(RunWithKeys("", EditQsoTime));
    EXPECT_EQ(ScreenText(35, 10, 28), "\xC9" + std::string(9, '\xCD') + " DL1ABC " + std::string(9, '\xCD') + "\xBB");
    EXPECT_EQ(ScreenText(36, 11, 13), " TIME : 1000 ");
    EXPECT_EQ(ScreenText(36, 12, 14), " DATE : 010624");
    EXPECT_EQ(ScreenAttr(40, 11) >> 4, 5); // magenta inside
    InitPopups();
}

} // namespace
