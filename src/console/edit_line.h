// The line input of the setup form and the time dialogs.
#pragma once

#include <string>

// How EditLine ends.
enum class LineResult { Enter, Tab, ArrowUp, ArrowDown, Esc };

struct LineInputState {
    int LinePos = 1;
    bool LineChanged = false;
};
extern LineInputState LineInput;

// Edits the text in place at (column, row) of the current window, at most
// maxLength characters, typing over what the cursor stands on.
LineResult EditLine(int column, int row, int maxLength, std::string& text);
void ResetLineInput();
