// The log window: one entry per row, the last entries after loading, and
// the cursor moves through the log by line, page, running scroll and jump.
#include "console/log_window.h"

#include <string>

#include "console/console_utils.h"
#include "console/edit_cursor.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "platform/state_resets.h"

LogWindowState LogView;

namespace {

constexpr int PageSteps = 12;
// Every column an entry's fields use, from the band to column 58.
constexpr FieldPlace AllFields{EntryLine::Band.column, 58 - EntryLine::Band.column};

// One entry up; the window is redrawn only when the cursor would leave it.
void StepUp() {
    --Log.CursorIndex;
    if (LogView.LogRow > 1)
        --LogView.LogRow;
    else
        RedrawLogWindow(LogRedraw::CursorAtTop);
}

void StepDown() {
    ++Log.CursorIndex;
    if (LogView.LogRow < LogWindowRows)
        ++LogView.LogRow;
    else
        RedrawLogWindow(LogRedraw::CursorAtBottom);
}

constexpr int SlowStepMs = 33;
constexpr int FastStepMs = 16;
constexpr int SlowSteps = 90; // three seconds of slow steps

// Shows the step just made, the cursor on the entry's call, and waits the
// pause after it; true when a key came meanwhile.
bool PausedForKey(int steps) {
    GotoXY(EntryLine::Call.column, LogView.LogRow);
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
    UseArea(LogWindowArea);
    TextBackground(2);
    TextColor(15);
}

void ShowField(const FieldPlace& field, int row, std::string_view text) {
    GotoXY(field.column, row);
    WriteText(std::string(field.width + 1, ' '));
    GotoXY(field.column, row);
    WriteText(text);
}

void DrawEntryRow(int index, int row) {
    if (OutsideLog(index)) {
        // Blank every column the fields use, but not the window's last
        // column: a character there would scroll the window on its last row.
        ShowField(AllFields, row, "");
        return;
    }
    const QsoRecord& entry = LogEntry(index);
    ShowField(EntryLine::Band, row, entry.Band.view());
    ShowField(EntryLine::Utc, row, entry.Utc.view());
    ShowField(EntryLine::Call, row, entry.Call.view());
    ShowField(EntryLine::Call2, row, entry.Call2.view());
    // Blanked up to the mode column: a stored exchange has up to four
    // characters, and one being typed five.
    ShowField(EntryLine::Ctrl, row, entry.Ctrl.view());
    ShowField(EntryLine::Mode, row, entry.Mode.view());
    GotoXY(EntryLine::Points.column, row);
    WriteNum(entry.Points);
    ShowField(EntryLine::Mult, row, entry.Mult.view());
}

// LoadLog leaves the number of loaded entries in CursorIndex.
void ShowLastEntries() {
    const int loaded = Log.CursorIndex;
    int row = 1;
    const int first = loaded > LogWindowRows - 1 ? loaded - (LogWindowRows - 1) : 1;
    for (int index = first; index <= loaded + 1; ++index) {
        DrawEntryRow(index, row);
        if (row < LogWindowRows)
            ++row;
        else
            WriteLn(); // on the last row: the window moves up by one row
    }
    // The new entry's row; once the window has moved up it is row 11.
    LogView.LogRow = row - 1;
    Log.CursorIndex = Log.NextIndex;
}

void RedrawLogWindow(LogRedraw from) {
    HideCursor();
    const int first = from == LogRedraw::CursorAtTop ? Log.CursorIndex : Log.CursorIndex - (LogWindowRows - 1);
    for (int row = 1; row <= LogWindowRows; ++row) DrawEntryRow(first + row - 1, row);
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
    if (Log.NextIndex <= LogWindowRows - 1) return;
    Log.CursorIndex = 1;
    LogView.LogRow = 1;
    RedrawLogWindow(LogRedraw::CursorAtTop);
    GotoXY(EntryLine::Call.column, 1);
}

void JumpToLogEnd() {
    if (Log.NextIndex <= LogWindowRows - 1) return;
    Log.CursorIndex = Log.NextIndex;
    LogView.LogRow = LogWindowRows;
    RedrawLogWindow(LogRedraw::CursorAtBottom);
    GotoXY(EntryLine::Call.column, LogWindowRows);
}

void ResetLogWindowState() { LogView = LogWindowState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetLogWindowState);
} // namespace
