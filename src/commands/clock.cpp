// The running clock in the top right corner, the active work time counted
// on every timer tick, and the two time dialogs.
#include "commands/clock.h"

#include <cstdint>

#include "console/edit_line.h"
#include "console/popup.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "log/station_params.h"
#include "platform/state_resets.h"

ClockState Clock;

namespace {

// Row 1, columns 71-78: character bytes only, the attributes stay.
constexpr int ClockCell = 70;
// The clock is written on every tenth tick.
constexpr int ClockTicks = 10;

// The value of two characters of a time or date text: the digits after
// any leading blanks; 0 when nothing or anything but digits follows.
int TwoCharValue(const std::string& text, std::size_t from) {
    return from < text.size() ? TextNumber(std::string_view(text).substr(from, 2)) : 0;
}

void SetComputerTime(const std::string& time) { DosSetTime(TwoCharValue(time, 0), TwoCharValue(time, 2), 0, 0); }

void SetComputerDate(const std::string& date) {
    const int year = TwoCharValue(date, 4);
    DosSetDate(year + (year <= 50 ? 2000 : 1900), TwoCharValue(date, 2), TwoCharValue(date, 0));
}

enum class TimeStep { Time, Date, Done };

// The inside of both time dialogs, whose pop-up is open: the TIME line is
// edited first; an arrow in the date goes back to the time, Esc in the time
// and anything else in the date close the pop-up. Enter in a line hands its
// text to the caller, who decides what to set.
template <typename OnTimeEnter, typename OnDateEnter>
void EditTimeAndDate(std::string time, std::string date, OnTimeEnter onTimeEnter, OnDateEnter onDateEnter) {
    GotoXY(2, 1);
    WriteText("TIME : " + time);
    GotoXY(2, 2);
    WriteText("DATE : " + date);
    TimeStep step = TimeStep::Time;
    while (step != TimeStep::Done) {
        if (step == TimeStep::Time) {
            const LineResult result = EditLine(9, 1, 5, time);
            if (result == LineResult::Enter) onTimeEnter(time);
            step = result == LineResult::Esc ? TimeStep::Done : TimeStep::Date;
        } else {
            const LineResult result = EditLine(9, 2, 7, date);
            if (result == LineResult::Enter) onDateEnter(date);
            step = (result == LineResult::ArrowUp || result == LineResult::ArrowDown) ? TimeStep::Time : TimeStep::Done;
        }
    }
    ClosePopup();
}

std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// A lost or returned receiver link stands in the clock's cells for a few
// refreshes: the one place that is written over whatever covers it.
constexpr int NoteRefreshes = 5;

void ShowReceiverNote() {
    if (Clock.NoteRefreshes > 0) --Clock.NoteRefreshes;
    const ReceiverNote note = TakeReceiverNote();
    if (note == ReceiverNote::None) return;
    Clock.NoteText = note == ReceiverNote::Lost ? "RIG LOST" : "RIG OK  ";
    Clock.NoteRefreshes = NoteRefreshes;
}

} // namespace

// Ticks reach the handler only while the program waits, never in the middle
// of a statement, so every reader sees WorkTicks whole.
void TickHandler() {
    ++Clock.TickDivider;
    // The count stops at its maximum (over 3 years of work) rather than wrap.
    if (Clock.WorkTimerOn && StationParams.WorkTicks < INT32_MAX) ++StationParams.WorkTicks;
    if (Clock.TickDivider >= ClockTicks) {
        Clock.ClockText = MakeClockText();
        ShowReceiverNote();
        const std::string& shown = Clock.NoteRefreshes > 0 ? Clock.NoteText : Clock.ClockText;
        for (int i = 0; i < 8; ++i) VideoRam[(ClockCell + i) * 2] = static_cast<uint8_t>(shown[i]);
        MarkVideoRow(ClockCell / ScreenColumns);
        Clock.TickDivider = 0;
    }
}

// The time of the program clock itself, so that the corner shows what an
// entry completed now gets: 00:00:00 to 23:59:59.
std::string MakeClockText() {
    int hour, minute, second, hundredths;
    DosGetTime(hour, minute, second, hundredths);
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

void InstallTickHandler() {
    Clock.SavedTimerVector = GetTickVector();
    SetTickVector(TickHandler);
    SetTickScreenTicks(ClockTicks, ClockTicks - Clock.TickDivider);
}

void RemoveTickHandler() { SetTickVector(Clock.SavedTimerVector); }

void SetPcClock() {
    LineInput.LineChanged = false;
    const std::string time = CurrentTimeText();
    const std::string date = CurrentDateText();
    TextBackground(2);
    OpenPopup(59, 3, 77, 6, " GMT OK? ", 10, 11);
    ClrScr();
    // The time only when something was typed in either line; the date on
    // every Enter, also when unchanged.
    EditTimeAndDate(
        time, date,
        [](const std::string& typed) {
            if (LineInput.LineChanged) SetComputerTime(typed);
        },
        SetComputerDate);
}

void EditQsoTime() {
    QsoRecord& entry = LogEntry(Log.CursorIndex);
    TextBackground(5);
    OpenPopup(35, 10, 62, 13, " " + entry.Call.str() + " ", 10, 11);
    ClrScr();
    // The fields keep the first 4 and 6 characters.
    EditTimeAndDate(
        entry.Utc.str(), entry.Date.str(), [&entry](const std::string& typed) { entry.Utc = typed; },
        [&entry](const std::string& typed) { entry.Date = typed; });
}

void ResetClockState() { Clock = ClockState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetClockState);
} // namespace
