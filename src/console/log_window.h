// The log window (screen columns 2-60, rows 6-17) and the moves of the
// cursor through the log.
#pragma once

#include <string_view>

struct LogWindowState {
    int LogRow = 1; // window row 1..12 of the entry under the cursor
};
extern LogWindowState LogView;

void MakeLogWindowCurrent(); // window (2, 6)-(60, 17), background green
void ShowField(int column, int row, int width, std::string_view text);
void DrawEntryRow(int index, int row);
void ShowLastEntries();
// Which row of the window the entry under the cursor takes in a redraw.
enum class LogRedraw { CursorAtTop, CursorAtBottom };
void RedrawLogWindow(LogRedraw from);
void LineUp();
void LineDown();
void PageUp();
void PageDown();
void ScrollToLogStart();
void ScrollToLogEnd();
void JumpToLogStart();
void JumpToLogEnd();
void ResetLogWindowState();
