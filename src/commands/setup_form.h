// The setup form of a new contest and its two input widgets.
#pragma once

#include <string>

// LineResult codes of EditLine.
enum : int { LineEnter = 0, LineTab = 1, LineArrowUp = 3, LineArrowDown = 4, LineEsc = 5 };

struct LineInputState {
    int LinePos = 1;
    bool LineChanged = false;
};
extern LineInputState LineInput;

void RunSetupForm();
void DrawSetupFrame();
[[noreturn]] void AbortProgram();
int EditLine(int column, int row, int maxLength, std::string& text);
int ChooseItem(int x1, int y1, int x2, int y2, int initial, int mask, const std::string& hotkeys);
void ResetLineInput();
