// The two field editors through which every key of the log reaches it, and
// the small operations of that key handling.
#pragma once

#include <string_view>

#include "core/short_string.h"

// EditResult codes.
enum : int {
    EditEnter = 0,
    EditTab = 1,
    EditSpace = 2,
    EditFeatureDone = 3,
    EditWorkedBefore = 6,
    EditPageOrBand = 8,
    EditWiped = 9,
    EditQuit = 254,
    EditPending = 255,
};

struct EditorState {
    int CursorPos = 1;       // 1-based position in the field's text
    bool InsertMode = false; // shared by both editors for the whole run
    bool FieldChanged = false;
};
extern EditorState Editor;

int EditField(int column, int row, int width, ShortString<14>& text);
int EditCtrlField(int column, int row, int width, ShortString<5>& text);
void SetOverwriteCursor();
void SetInsertCursor();
void SetEditCursor(); // the shape of InsertMode
void Beep();
void ShowProvinceHint(std::string_view text);
void WipeEntry();
void ChangeBand(int scanCode);
void ChangeMode(int scanCode);
void FollowReceiver(); // the receiver's latest band and mode, if it reported any
void ResetEditorState();
