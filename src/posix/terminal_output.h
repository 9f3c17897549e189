// What the terminal is sent, at the bottom of the back end: the bytes of an
// update gathered and sent in one write, every byte counted, and the one
// wait for the terminal (for room for the output, and for its bytes).
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct TerminalOutput {
    std::string out; // one update's bytes
    sigset_t waitMask{}; // what a wait lets in: the mask from before the opening
    uint64_t bytesWritten = 0;
    int outFd = STDOUT_FILENO;
    // Where the output goes: a non-blocking description of its own on a
    // terminal (the shell's stays as it is), else outFd itself.
    int writeFd = STDOUT_FILENO;
    int inFd = STDIN_FILENO; // where the terminal's bytes come from
    bool open = false; // between TerminalOpen and TerminalClose
    bool ownWriteFd = false;
    bool dropped = false; // some output given up on the way to the end
};
extern TerminalOutput TermOut;

// A descriptor besides the terminal's that a wait watches for bytes (-1:
// none), and whether they came.
struct WatchedFd {
    int fd = -1;
    bool ready = false;
};

// The one wait of the terminal, with the flag signals let in (waitMask):
// the events of `events` that came on fd, 0 when the time ran out, a
// signal came or only `also` has bytes, -1 when the wait failed.
int WaitForTerminal(int fd, short events, int timeoutMs, const sigset_t& waitMask, WatchedFd* also = nullptr);

// The terminal's descriptors for an opening, the output's own among them;
// and given back.
void OpenOutput(int outFd, int inFd);
void CloseOutput();

// Writes it all, waiting for room; false when the rest was given up for
// the end the program was asked for (TerminalOutputDropped).
bool WriteAll(const char* data, std::size_t count);
bool WriteAll(const char* text);
// Appends a capability to the update, through tputs.
void Put(const char* capability);
// Sends the update gathered so far; false as WriteAll.
bool SendOut();

// True when output was given up because the terminal stopped reading and
// the program was asked to end: nothing more should be written to it.
bool TerminalOutputDropped();
// Bytes written to the terminal so far (for the benchmarks).
uint64_t TerminalBytesWritten();
