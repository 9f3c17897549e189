// The real terminal back end drawing into a pty whose other end is read
// and thrown away as fast as it comes, as a fast terminal would: what the
// benchmarks present goes through the whole output path, system calls and
// all.
#pragma once

#include <thread>

struct PtyTerminal {
    int master = -1;
    int slave = -1;
    int wake = -1; // the reader's stop
    bool open = false;
    std::thread reader;
    PtyTerminal();
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;
};

// VideoRam and the console's cursor through TerminalPresent.
void PresentVideoRam();
