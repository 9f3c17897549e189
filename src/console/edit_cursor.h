// Where the typing cursor stands in a field and the shape that shows
// insert or overwrite.
#pragma once

struct EditorState {
    int CursorPos = 1;       // 1-based position in the field's text
    bool InsertMode = false; // shared by both editors for the whole run
    bool FieldChanged = false;
};
extern EditorState Editor;
void ResetEditorState();

void SetOverwriteCursor();
void SetInsertCursor();
void SetEditCursor(); // the shape of InsertMode
