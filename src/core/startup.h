// Start-up, the main screen and the entry loop: the program's main line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ContestFiles {
    std::string ContestName; // at most 8 characters
    std::string ParFileName; // ContestName + ".PAR"
    std::string LogFileName; // ContestName + ".LOG"
};
extern ContestFiles Files;

// Runs the program with its arguments (the contest name, if any); ends only
// through DosExit.
[[noreturn]] void RunProgram(const std::vector<std::string>& args);
// Puts every owner's global state back to its start (for tests).
void ResetProgramState();

bool ValidFileName(std::string_view name);
void RequireDigit(std::string_view call);
std::string PadSerial(std::string_view text);
void DrawDoubleFrame(int x1, int y1, int x2, int y2, int colour);
void DrawMainScreen();
void DrawTitleArea();

// The entry loop: ShowEntryLine, the three field steps and CompleteEntry,
// over and over; the program ends inside it, in the quit dialog.
[[noreturn]] void RunEntryLoop();
// A one-line warning in the digit-warning place (screen columns 20-45 of
// row 22) with a beep; the band/mode panel's next redraw removes it.
void ShowLogWarning(std::string_view text);
