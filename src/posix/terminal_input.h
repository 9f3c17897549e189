// The bytes the terminal sends, read at the top of the back end: the wait
// for them also serves a resize and job control on the way.
#pragma once

#include "posix/terminal_output.h"

// Waits up to timeoutMs (-1: no limit) for bytes from the terminal, also
// handling a resize on the way; returns how many bytes were stored, 0 when
// the time ran out, a signal came (also at once while a termination is
// pending) or only `also` had bytes, TerminalGone when the terminal hung
// up or its input ended. Never blocks longer than asked.
constexpr int TerminalGone = -1;
int TerminalReadBytes(unsigned char* buffer, int capacity, int timeoutMs, WatchedFd* also = nullptr);
