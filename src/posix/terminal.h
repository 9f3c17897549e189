// The real terminal behind the console: draws the 80 x 25 video memory
// with the strings of its terminfo entry and delivers the bytes the
// terminal sends.
#pragma once

#include <cstdint>

#include "platform/dos.h"

struct termios;
// The raw modes keys are read in (every byte as it comes, no echo, no
// signals from keys), made from the modes the terminal had.
void MakeRawModes(termios& modes);

// Puts the terminal into full-screen raw mode and asks for the key modes the
// decoder understands. False when stdin/stdout is not a terminal.
bool TerminalOpen();

// TerminalOpen on another terminal: type `term` (nullptr: $TERM), output
// to outFd, input and terminal modes on inFd; neither need be a terminal
// (the benchmarks draw to /dev/null). False when the type is unknown.
bool TerminalOpenOn(const char* term, int outFd, int inFd);

// The requests for the key reports the key decoder reads (modifyOtherKeys,
// Alt as Esc prefix, bracketed paste, kitty's unambiguous keys), and the
// sequences that take them back. TerminalOpen and TerminalClose send them.
extern const char TerminalKeyModesOn[];
extern const char TerminalKeyModesOff[];
// The private modes the program changes, saved at the start and put back at
// the end, in terminals that keep such a save (xterm, VTE, kitty, urxvt).
extern const char TerminalSaveModes[];
extern const char TerminalRestoreModes[];

// Shows the 4000 bytes of video memory (cell i: character at 2i, attribute
// at 2i + 1, code page 437 and PC colours) and the cursor at 0-based screen
// column and row. Only what changed since the last call is sent.
void TerminalPresent(const uint8_t* video, int cursorColumn, int cursorRow, CursorShape shape);

// Waits up to timeoutMs (-1: no limit) for bytes from the terminal, also
// handling a resize on the way; returns how many bytes were stored, 0 when
// the time ran out or a signal came (also at once while a termination is
// pending), TerminalGone when the terminal hung up or its input ended.
// Never blocks longer than asked.
constexpr int TerminalGone = -1;
int TerminalReadBytes(unsigned char* buffer, int capacity, int timeoutMs);

// The speaker stands in as the terminal bell.
void TerminalBell();

// Gives the terminal back as it was found: modes reset, normal screen, cooked
// mode. Safe to call more than once and from a signal handler's exit path.
void TerminalClose();

// The terminal type used because $TERM had no terminfo entry, or one that
// cannot draw the screen; nullptr when $TERM's own entry is used.
const char* TerminalFallbackType();
// True when $TERM's entry was passed over (or the opening refused) because
// it cannot place the cursor or clear the screen, as TERM=dumb's.
bool TerminalTypeCannotDraw();

// True when output was given up because the terminal stopped reading and
// the program was asked to end: nothing more should be written to it.
bool TerminalOutputDropped();

// Bytes written to the terminal so far (for the benchmarks).
uint64_t TerminalBytesWritten();
