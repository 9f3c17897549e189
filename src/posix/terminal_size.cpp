// The window's size: measured, asked for, and explained where it falls short.
#include "posix/terminal_size.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "posix/terminal_output.h"

TerminalSize TermSize;
volatile sig_atomic_t ResizePending = 0;

namespace {

// xterm's window operations (CSI 8 ; rows ; columns t) are taken by xterm,
// urxvt and VTE; tmux, GNU screen and the Linux console have none.
bool TakesWindowOps(const char* termName) {
    if (termName == nullptr || std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr) return false;
    const std::string_view name = termName;
    return name.starts_with("xterm") || name.starts_with("rxvt") || name.starts_with("vte");
}

void SendWindowSize(int height, int width) {
    char request[32];
    std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", height, width);
    WriteAll(request);
}

// Asks the window for the size the screen needs and waits a little for it;
// the old size is given back at the end.
void AskToGrow() {
    constexpr int WaitMs = 400;
    constexpr int StepMs = 20;
    TermSize.grownFromRows = TermSize.screenRows;
    TermSize.grownFromColumns = TermSize.screenColumns;
    SendWindowSize(std::max(TermSize.screenRows, ScreenRows), std::max(TermSize.screenColumns, ScreenColumns));
    for (int waited = 0; waited < WaitMs && TermSize.tooSmall; waited += StepMs) {
        const timespec step{0, StepMs * 1000000L};
        nanosleep(&step, nullptr);
        MeasureSize();
    }
}

} // namespace

void MeasureSize() {
    winsize size{};
    if ((ioctl(TermOut.outFd, TIOCGWINSZ, &size) == 0 || ioctl(TermOut.inFd, TIOCGWINSZ, &size) == 0) &&
        size.ws_row > 0 && size.ws_col > 0) {
        TermSize.screenRows = size.ws_row;
        TermSize.screenColumns = size.ws_col;
    } else {
        TermSize.screenRows = ScreenRows; // not a terminal: take it to be the size we need
        TermSize.screenColumns = ScreenColumns;
    }
    TermSize.tooSmall = TermSize.screenRows < ScreenRows || TermSize.screenColumns < ScreenColumns;
}

void ApplySize() {
    ResizePending = 0;
    MeasureSize();
}

void FitWindow(const char* termName) {
    MeasureSize();
    TermSize.grownFromRows = 0;
    if (TermSize.tooSmall && isatty(TermOut.outFd) && TakesWindowOps(termName)) AskToGrow();
}

void GiveBackWindowSize() {
    if (TermSize.grownFromRows > 0) SendWindowSize(TermSize.grownFromRows, TermSize.grownFromColumns);
    TermSize.grownFromRows = 0;
}

const char* SizeHint() {
    // tmux's status line is what turns the usual 80 x 25 window into an
    // 80 x 24 pane.
    if (std::getenv("TMUX") != nullptr) return "Enlarge the window; in tmux turn the status line off: tmux set status off";
    // Debian's xterm takes no window operations (allowWindowOps is false in
    // its app-defaults), VTE none at all.
    if (std::getenv("STY") == nullptr) {
        if (std::getenv("VTE_VERSION") != nullptr) return "Resize the window: this terminal does not grow when asked";
        if (std::getenv("XTERM_VERSION") != nullptr)
            return "Resize the window, or start xterm with -xrm 'XTerm*allowWindowOps: true'";
    }
    return "Enlarge the window";
}
