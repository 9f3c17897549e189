// Taking the terminal and giving it back: its raw modes, the alternate
// screen and the key modes, job control and the signals that only raise a
// flag.
#pragma once

#include <signal.h>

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

// Gives the terminal back as it was found: modes reset, normal screen, cooked
// mode. Safe to call more than once and from a signal handler's exit path.
void TerminalClose();

// The requests for the key reports the key decoder reads (modifyOtherKeys,
// Alt as Esc prefix, bracketed paste, kitty's unambiguous keys), and the
// sequences that take them back. TerminalOpen and TerminalClose send them.
extern const char TerminalKeyModesOn[];
extern const char TerminalKeyModesOff[];
// The private modes the program changes, saved at the start and put back at
// the end, in terminals that keep such a save (xterm, VTE, kitty, urxvt).
extern const char TerminalSaveModes[];
extern const char TerminalRestoreModes[];

// A stop (SIGTSTP) or a continue (SIGCONT) came and is not served yet.
extern volatile sig_atomic_t SuspendPending;
extern volatile sig_atomic_t ResumePending;
// Serves them: the terminal given back for a stop, taken again after it.
void ServeJobControl();
// The signals whose handlers only note that something is to be done.
sigset_t FlagSignals();
