// The command words typed into the call field.
#pragma once

#include <string_view>

struct CommandState {
    bool FixSpOn = false;
};
extern CommandState Commands;

// CommandResult: 0 no command, 1 empty the field, 2 "SP" while FixSpOn.
void InterpretCommand(std::string_view text, int& result);
void SelectArea(int background, int foreground, int area, bool clear);
void ShowNote(int row, std::string_view text);
void ResetCommandState();
