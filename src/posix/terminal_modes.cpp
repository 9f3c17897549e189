// Taking the terminal and giving it back: raw modes, the alternate screen
// and the key modes, job control and the handlers of the flag signals.
#include "posix/terminal_modes.h"

#include <curses.h>
#include <langinfo.h>
#include <pthread.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "posix/terminal_draw.h"
#include "posix/terminal_entry.h"
#include "posix/terminal_output.h"
#include "posix/terminal_size.h"

const char TerminalKeyModesOn[] = "\x1b[>4;1m\x1b[?1036h\x1b[?2004h\x1b[>1u";
// kitty's key modes are a stack and modifyOtherKeys has a reset of its own;
// meta-sends-escape is left to the restore of the private modes below, as
// forcing it off would change the Alt key of a terminal that had it on.
// Bracketed paste is switched off where that restore is not understood.
const char TerminalKeyModesOff[] = "\x1b[<u\x1b[?2004l\x1b[>4m";
const char TerminalSaveModes[] = "\x1b[?1;7;12;25;66;1036;2004s";
const char TerminalRestoreModes[] = "\x1b[?1;7;12;25;66;1036;2004r";

volatile sig_atomic_t SuspendPending = 0;
volatile sig_atomic_t ResumePending = 0;

namespace {

// What the opening found, to be given back.
struct TerminalModes {
    termios saved{};
    struct sigaction savedWinch {};
    struct sigaction savedStop {};
    struct sigaction savedContinue {};
    bool saveTaken = false; // the terminal's modes could be read
    bool suspended = false; // given back for a stop (SIGTSTP)
    bool closeAtExit = false;
};
TerminalModes Modes;

void NoteResize(int) { ResizePending = 1; }
void NoteSuspend(int) { SuspendPending = 1; }
void NoteResume(int) { ResumePending = 1; }

void EnterRawMode() {
    termios raw = Modes.saved;
    MakeRawModes(raw);
    tcsetattr(TermOut.inFd, TCSADRAIN, &raw);
}

void RestoreSignals() {
    sigaction(SIGWINCH, &Modes.savedWinch, nullptr);
    sigaction(SIGTSTP, &Modes.savedStop, nullptr);
    sigaction(SIGCONT, &Modes.savedContinue, nullptr);
}

// Takes the terminal: its private modes saved first (where the terminal
// can), then full screen, raw mode, the keypad sending Enter as Enter, and
// the key modes. Also after a stop, when the screen is drawn again whole.
void TakeTerminal() {
    const Capabilities& caps = TermEntry.caps;
    WriteAll(TerminalSaveModes);
    // As curses starts a screen: line drawing enabled, the alternate screen,
    // the whole of it to scroll, plain attributes, no insert mode, wrap at
    // the margin, the keypad in its application mode (tmux's keypad Enter is
    // LF in normal mode), cleared.
    TermOut.out.clear();
    Put(TerminfoString("enacs"));
    Put(TerminfoString("smcup"));
    if (const char* region = TerminfoString("csr")) Put(tiparm(region, 0, TermSize.screenRows - 1));
    Put(caps.attributesOff);
    Put(TerminfoString("rmir"));
    Put(TerminfoString("smam"));
    Put(TerminfoString("smkx"));
    Put(caps.clearAll);
    SendOut();
    if (Modes.saveTaken) EnterRawMode();
    WriteAll(TerminalKeyModesOn);
    // A terminal that misreads one of the requests may move its cursor:
    // nothing of what it shows is taken for known, the next update repaints.
    ForgetScreen();
}

// Gives the terminal back as it was found: key modes off, the cursor's own
// shape, normal screen (cleared first where there is no other), the saved
// private modes and the cooked modes.
void GiveBackTerminal() {
    const Capabilities& caps = TermEntry.caps;
    TermOut.out.clear();
    AttributesOff();
    Put(caps.cursorNormal);
    SendOut();
    WriteAll(TerminalKeyModesOff);
    GiveBackCursorShape();
    // As curses ends a screen: the cursor on the last line, cleared, the
    // normal screen and the keypad's normal mode.
    PutAddress(TermSize.screenRows - 1, 0);
    Put(caps.eraseToLineEnd);
    Put(TerminfoString("rmcup"));
    Put(TerminfoString("rmkx"));
    if (TermEntry.noAlternateScreen) Put(caps.clearAll);
    SendOut();
    WriteAll(TerminalRestoreModes);
    // Output given up would never drain.
    if (Modes.saveTaken) tcsetattr(TermOut.inFd, TermOut.dropped ? TCSANOW : TCSADRAIN, &Modes.saved);
}

} // namespace

// A stop asked for from outside (SIGTSTP): the terminal is given back, the
// process stops, and once continued it takes the terminal again. A plain
// SIGCONT after a stop that did not come this way (SIGSTOP) finds the
// terminal as the shell left it: it is taken again the same way.
void ServeJobControl() {
    if (SuspendPending) {
        SuspendPending = 0;
        GiveBackTerminal();
        Modes.suspended = true;
        raise(SIGSTOP); // SIGTSTP would be ignored in an orphaned process group
        sigset_t continued;
        sigemptyset(&continued);
        sigaddset(&continued, SIGCONT);
        const timespec now{0, 0};
        sigtimedwait(&continued, nullptr, &now); // its flag is served here
        ResumePending = 1;
    }
    if (ResumePending) {
        ResumePending = 0;
        if (!Modes.suspended) GiveBackTerminal();
        Modes.suspended = false;
        TakeTerminal();
        Repaint();
    }
}

sigset_t FlagSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&set, s);
    return set;
}

void MakeRawModes(termios& modes) {
    modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag = (modes.c_cflag & ~(CSIZE | PARENB)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
}

bool TerminalOpen() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    return TerminalOpenOn(nullptr, STDOUT_FILENO, STDIN_FILENO);
}

bool TerminalOpenOn(const char* term, int outFd, int inFd) {
    if (TermOut.open) return true;
    ReleaseTerminalEntry(); // of an earlier opening: freed here, not on the way out
    // The character type is all ncurses needs; numbers and dates stay as in C.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    Modes.saveTaken = tcgetattr(inFd, &Modes.saved) == 0;

    // The handlers of the resize and of job control are ours.
    struct sigaction onSignal {};
    sigemptyset(&onSignal.sa_mask);
    onSignal.sa_handler = NoteResize;
    sigaction(SIGWINCH, &onSignal, &Modes.savedWinch);
    onSignal.sa_handler = NoteSuspend;
    sigaction(SIGTSTP, &onSignal, &Modes.savedStop);
    onSignal.sa_handler = NoteResume;
    sigaction(SIGCONT, &onSignal, &Modes.savedContinue);

    // A terminal refused is sent nothing at all.
    if (!LoadTerminalEntry(term, outFd, utf8)) {
        RestoreSignals();
        return false;
    }
    OpenOutput(outFd, inFd);
    // The flag signals stay blocked while the terminal is open and are let
    // in by each wait alone: no two mask changes for every key.
    const sigset_t flagSignals = FlagSignals();
    pthread_sigmask(SIG_BLOCK, &flagSignals, &TermOut.waitMask);
    FitWindow(term != nullptr ? term : std::getenv("TERM"));
    StartDrawing();
    Modes.suspended = false;
    SuspendPending = 0;
    ResumePending = 0;
    TermOut.open = true;
    if (!Modes.closeAtExit) {
        std::atexit(TerminalClose);
        Modes.closeAtExit = true;
    }

    ApplySize();
    TakeTerminal();
    return true;
}

void TerminalClose() {
    if (!TermOut.open) return;
    TermOut.open = false;
    if (!Modes.suspended) GiveBackTerminal();
    GiveBackWindowSize();
    // Unblocked while our handlers are still in place: one that came since
    // the last wait only raises its flag.
    CloseOutput();
    pthread_sigmask(SIG_SETMASK, &TermOut.waitMask, nullptr);
    RestoreSignals();
}
