#include "console/edit_cursor.h"

#include "platform/dos.h"
#include "platform/state_resets.h"

EditorState Editor;

void ResetEditorState() { Editor = EditorState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetEditorState);
} // namespace

// The platform shows these shapes as an underline and a block.
void SetOverwriteCursor() { BiosSetCursorType(0x1E, 0x1F); }
void SetInsertCursor() { BiosSetCursorType(0x00, 0x1F); }

void SetEditCursor() {
    if (Editor.InsertMode)
        SetInsertCursor();
    else
        SetOverwriteCursor();
}
