// The log window (LogWindowArea) and the moves of the cursor through the log.
#pragma once

#include <string_view>

#include "console/screen_areas.h"

struct LogWindowState {
    int LogRow = 1; // window row 1..12 of the entry under the cursor
};
extern LogWindowState LogView;

void MakeLogWindowCurrent(); // LogWindowArea, background green
// Blanks the field's cells and one more, then writes the whole text.
void ShowField(const FieldPlace& field, int row, std::string_view text);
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
