// The command words typed into the call field.
#pragma once

#include <string_view>

#include "console/screen_areas.h"

struct CommandState {
    bool FixSpOn = false;
};
extern CommandState Commands;

// What the entry loop does with the call field's text.
enum class CommandResult {
    NoCommand,    // the text is a call: the entry goes on
    FieldEmptied, // a command ran: the field is emptied
    FieldReset,   // a command ran: the field gets "SP" while FixSpOn, else it is emptied
};

CommandResult InterpretCommand(std::string_view text);
// The background, the area made the current window (cleared if asked), the
// foreground.
void SelectArea(int background, int foreground, const ScreenArea& area, bool clear);
void ShowNote(int row, std::string_view text);
void ResetCommandState();
