// The running clock, the active work time and the time dialogs.
#pragma once

#include <string>

#include "platform/dos.h"

struct ClockState {
    int TickDivider = 0;
    std::string ClockText;
    TickVector SavedTimerVector = nullptr;
    bool WorkTimerOn = true;
    std::string NoteText;  // "RIG LOST" or "RIG OK", shown instead of the time
    int NoteRefreshes = 0; // clock refreshes the note still stands
};
extern ClockState Clock;

void TickHandler();
std::string MakeClockText();
void SetPcClock();
void EditQsoTime();
void InstallTickHandler(); // saves the old vector and installs TickHandler
void RemoveTickHandler();  // puts the saved vector back
void ResetClockState();
