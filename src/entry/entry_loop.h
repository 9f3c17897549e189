// The main screen's entry loop and its warning line.
#pragma once

#include <string>
#include <string_view>

// The entry loop: ShowEntryLine, the three field steps and CompleteEntry,
// over and over; the program ends inside it, in the quit dialog.
[[noreturn]] void RunEntryLoop();
// A one-line warning in the WarningLine with a beep; the band/mode panel's
// next redraw removes it.
void ShowLogWarning(std::string_view text);
// The warning that a call has no digit (it stays in the log as typed).
void RequireDigit(std::string_view call);
// A serial number right-aligned in three digits, as the log shows it.
std::string PadSerial(std::string_view text);
