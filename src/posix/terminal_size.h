// The terminal window's size against the 80 x 25 the screen needs: measured
// at the opening and after a resize, the window asked to grow where it can,
// and what to tell the user where it stays too small.
#pragma once

#include <signal.h>

#include "platform/dos.h"

struct TerminalSize {
    int screenRows = ScreenRows;
    int screenColumns = ScreenColumns;
    bool tooSmall = false;
    int grownFromRows = 0; // the size before the window was asked to grow, 0: never asked
    int grownFromColumns = 0;
};
extern TerminalSize TermSize;
// A resize (SIGWINCH) came and is not measured yet.
extern volatile sig_atomic_t ResizePending;

void MeasureSize();
// Serves ResizePending: the size measured again.
void ApplySize();
// Measures the window of an opening, and where it is too small and takes
// xterm's window operations, asks it to grow and waits a little for it.
void FitWindow(const char* termName);
// The size the window had before it was asked to grow, given back.
void GiveBackWindowSize();
// What to do about a window too small, in one line.
const char* SizeHint();
