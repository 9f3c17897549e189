// The log window: one entry per row, the last entries after loading, and
// the cursor moves through the log by line, page, running scroll and jump.
#include "console/log_window.h"

#include <string>

#include "console/console_utils.h"
#include "console/edit_cursor.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "platform/state_resets.h"

LogWindowState LogView;

namespace {

constexpr int WindowRows = 12;
constexpr int PageSteps = 12;

// One entry up; the window is redrawn only when the cursor would leave it.
void StepUp() {
    --Log.CursorIndex;
    if (LogView.LogRow > 1)
        --LogView.LogRow;
    else
        RedrawLogWindow(0);
}

void StepDown() {
    ++Log.CursorIndex;
    if (LogView.LogRow < WindowRows)
        ++LogView.LogRow;
    else
        RedrawLogWindow(1);
}

constexpr int SlowStepMs = 33;
constexpr int FastStepMs = 16;
constexpr int SlowSteps = 90; // three seconds of slow steps

// Shows the step just made, the cursor on the entry's call, and waits the
// pause after it; true when a key came meanwhile.
bool PausedForKey(int steps) {
    GotoXY(14, LogView.LogRow);
    Delay(steps <= SlowSteps ? SlowStepMs : FastStepMs);
    return KeyPressed();
}

// Slots past the last allocated one, except the spare while it holds the
// entry being typed, are not part of the log.
bool OutsideLog(int index) {
    return index < 1 || (index > Log.LogCapacity && index != Log.NextIndex);
}

} // namespace

void MakeLogWindowCurrent() {
    Window(2, 6, 60, 17);
    TextBackground(2);
    TextColor(15);
}

void ShowField(int column, int row, int width, std::string_view text) {
    GotoXY(column, row);
    WriteText(std::string(width + 1, ' '));
    GotoXY(column, row);
    WriteText(text);
}

void DrawEntryRow(int index, int row) {
    if (OutsideLog(index)) {
        // Blank every column the fields use (5..58), but not the window's
        // last column: a character there would scroll the window on row 12.
        ShowField(5, row, 53, "");
        return;
    }
    const QsoRecord& entry = LogEntry(index);
    ShowField(5, row, 3, entry.Band.view());
    ShowField(9, row, 4, entry.Utc.view());
    ShowField(14, row, 14, entry.Call.view());
    ShowField(29, row, 14, entry.Call2.view());
    // Blanked up to the mode column: a stored exchange has up to four
    // characters, and one being typed five.
    ShowField(44, row, 4, entry.Ctrl.view());
    ShowField(49, row, 1, entry.Mode.view());
    GotoXY(51, row);
    WriteNum(entry.Points);
    ShowField(53, row, 2, entry.Mult.view());
}

// LoadLog leaves the number of loaded entries in CursorIndex.
void ShowLastEntries() {
    const int loaded = Log.CursorIndex;
    int row = 1;
    const int first = loaded > WindowRows - 1 ? loaded - (WindowRows - 1) : 1;
    for (int index = first; index <= loaded + 1; ++index) {
        DrawEntryRow(index, row);
        if (row < WindowRows)
            ++row;
        else
            WriteLn(); // on the last row: the window moves up by one row
    }
    // The new entry's row; once the window has moved up it is row 11.
    LogView.LogRow = row - 1;
    Log.CursorIndex = Log.NextIndex;
}

void RedrawLogWindow(int direction) {
    HideCursor();
    const int first = direction == 0 ? Log.CursorIndex : Log.CursorIndex - (WindowRows - 1);
    for (int row = 1; row <= WindowRows; ++row) DrawEntryRow(first + row - 1, row);
    SetEditCursor();
}

void LineUp() {
    if (Log.CursorIndex > 1) StepUp();
}

void LineDown() {
    if (Log.CursorIndex < Log.NextIndex) StepDown();
}

void PageUp() {
    for (int step = 0; step < PageSteps && Log.CursorIndex > 1; ++step) StepUp();
}

void PageDown() {
    for (int step = 0; step < PageSteps && Log.CursorIndex < Log.NextIndex; ++step) StepDown();
}

// The running scroll goes at the pace of a held arrow key, about 30 steps
// a second, so that a person can follow it and stop it where they want;
// twice as fast after three seconds. Every step is shown; a key stops the
// run after the step it arrived in, and is dropped.
void ScrollToLogStart() {
    for (int steps = 1; Log.CursorIndex > 1; ++steps) {
        StepUp();
        if (Log.CursorIndex == 1 || PausedForKey(steps)) break;
    }
    FlushKeys();
}

void ScrollToLogEnd() {
    for (int steps = 1; Log.CursorIndex < Log.NextIndex; ++steps) {
        StepDown();
        if (Log.CursorIndex == Log.NextIndex || PausedForKey(steps)) break;
    }
    FlushKeys();
}

// With no more than a window's worth of entries both ends are in sight.
void JumpToLogStart() {
    if (Log.NextIndex <= WindowRows - 1) return;
    Log.CursorIndex = 1;
    LogView.LogRow = 1;
    RedrawLogWindow(0);
    GotoXY(14, 1);
}

void JumpToLogEnd() {
    if (Log.NextIndex <= WindowRows - 1) return;
    Log.CursorIndex = Log.NextIndex;
    LogView.LogRow = WindowRows;
    RedrawLogWindow(1);
    GotoXY(14, WindowRows);
}

void ResetLogWindowState() { LogView = LogWindowState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetLogWindowState);
} // namespace
