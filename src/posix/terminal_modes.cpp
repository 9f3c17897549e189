// Taking the terminal and giving it back: raw modes, the alternate screen
// and the key modes, job control and the resize signal, and the window's
// size.
#include "posix/terminal.h"
#include "posix/terminal_state.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <term.h>
#include <time.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

const char TerminalKeyModesOn[] = "\x1b[>4;1m\x1b[?1036h\x1b[?2004h\x1b[>1u";
// kitty's key modes are a stack and modifyOtherKeys has a reset of its own;
// meta-sends-escape is left to the restore of the private modes below, as
// forcing it off would change the Alt key of a terminal that had it on.
// Bracketed paste is switched off where that restore is not understood.
const char TerminalKeyModesOff[] = "\x1b[<u\x1b[?2004l\x1b[>4m";
const char TerminalSaveModes[] = "\x1b[?1;7;12;25;66;1036;2004s";
const char TerminalRestoreModes[] = "\x1b[?1;7;12;25;66;1036;2004r";

TerminalState Term;
volatile sig_atomic_t ResizePending = 0;
volatile sig_atomic_t SuspendPending = 0;
volatile sig_atomic_t ResumePending = 0;

namespace {

// DECSCUSR 0: the terminal's own cursor shape.
constexpr char DefaultCursorShape[] = "\x1b[0 q";

struct sigaction SavedStop {};
struct sigaction SavedContinue {};
bool CloseAtExit = false;

void NoteResize(int) { ResizePending = 1; }
void NoteSuspend(int) { SuspendPending = 1; }
void NoteResume(int) { ResumePending = 1; }

void EnterRawMode() {
    termios raw = Term.savedModes;
    MakeRawModes(raw);
    tcsetattr(Term.inFd, TCSADRAIN, &raw);
}

void MeasureSize() {
    winsize size{};
    if ((ioctl(Term.outFd, TIOCGWINSZ, &size) == 0 || ioctl(Term.inFd, TIOCGWINSZ, &size) == 0) &&
        size.ws_row > 0 && size.ws_col > 0) {
        Term.screenRows = size.ws_row;
        Term.screenColumns = size.ws_col;
    } else {
        Term.screenRows = Rows; // not a terminal: take it to be the size we need
        Term.screenColumns = Columns;
    }
    Term.tooSmall = Term.screenRows < Rows || Term.screenColumns < Columns;
}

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
    Term.grownFromRows = Term.screenRows;
    Term.grownFromColumns = Term.screenColumns;
    SendWindowSize(std::max(Term.screenRows, Rows), std::max(Term.screenColumns, Columns));
    for (int waited = 0; waited < WaitMs && Term.tooSmall; waited += StepMs) {
        const timespec step{0, StepMs * 1000000L};
        nanosleep(&step, nullptr);
        MeasureSize();
    }
}

void RestoreSignals() {
    sigaction(SIGWINCH, &Term.savedWinch, nullptr);
    sigaction(SIGTSTP, &SavedStop, nullptr);
    sigaction(SIGCONT, &SavedContinue, nullptr);
}

// Takes the terminal: its private modes saved first (where the terminal
// can), then full screen, raw mode, the keypad sending Enter as Enter, and
// the key modes. Also after a stop, when the screen is drawn again whole.
void TakeTerminal() {
    WriteAll(TerminalSaveModes);
    // As curses starts a screen: line drawing enabled, the alternate screen,
    // the whole of it to scroll, plain attributes, no insert mode, wrap at
    // the margin, the keypad in its application mode (tmux's keypad Enter is
    // LF in normal mode), cleared.
    Term.out.clear();
    Put(TerminfoString("enacs"));
    Put(TerminfoString("smcup"));
    if (const char* region = TerminfoString("csr")) Put(tiparm(region, 0, Term.screenRows - 1));
    Put(Term.caps.attributesOff);
    Put(TerminfoString("rmir"));
    Put(TerminfoString("smam"));
    Put(TerminfoString("smkx"));
    Put(Term.caps.clearAll);
    SendOut();
    if (Term.modesSaved) EnterRawMode();
    WriteAll(TerminalKeyModesOn);
    // A terminal that misreads one of the requests may move its cursor:
    // nothing of what it shows is taken for known, the next update repaints.
    Term.drawnValid = false;
    Term.shapeSent = false;
    Term.penKnown = false;
    Term.lineDrawingOn = false;
    Term.atRow = Term.atColumn = -1;
}

// Gives the terminal back as it was found: key modes off, the cursor's own
// shape, normal screen (cleared first where there is no other), the saved
// private modes and the cooked modes.
void GiveBackTerminal() {
    Term.out.clear();
    AttributesOff();
    Put(Term.caps.cursorNormal);
    SendOut();
    WriteAll(TerminalKeyModesOff);
    if (Term.styleSent) WriteAll(DefaultCursorShape);
    Term.styleSent = false;
    // As curses ends a screen: the cursor on the last line, cleared, the
    // normal screen and the keypad's normal mode.
    PutAddress(Term.screenRows - 1, 0);
    Put(Term.caps.eraseToLineEnd);
    Put(TerminfoString("rmcup"));
    Put(TerminfoString("rmkx"));
    if (Term.noAlternateScreen) Put(Term.caps.clearAll);
    SendOut();
    WriteAll(TerminalRestoreModes);
    // Output given up would never drain.
    if (Term.modesSaved) tcsetattr(Term.inFd, Term.outputDropped ? TCSANOW : TCSADRAIN, &Term.savedModes);
}

// A description of the terminal of its own, so that its writes can be
// non-blocking while the shell's (shared with standard input and error)
// stays blocking. Elsewhere (a file, /dev/null) writes go to outFd.
void OpenWriteFd() {
    Term.writeFd = Term.outFd;
    Term.ownWriteFd = false;
    Term.outputDropped = false;
    const char* name = isatty(Term.outFd) ? ttyname(Term.outFd) : nullptr;
    if (name == nullptr) return;
    const int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    Term.writeFd = fd;
    Term.ownWriteFd = true;
}

void CloseWriteFd() {
    if (Term.ownWriteFd) close(Term.writeFd);
    Term.writeFd = Term.outFd;
    Term.ownWriteFd = false;
}

} // namespace

void ApplySize() {
    ResizePending = 0;
    MeasureSize();
    Term.drawnValid = false;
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

// A stop asked for from outside (SIGTSTP): the terminal is given back, the
// process stops, and once continued it takes the terminal again. A plain
// SIGCONT after a stop that did not come this way (SIGSTOP) finds the
// terminal as the shell left it: it is taken again the same way.
void ServeJobControl() {
    if (SuspendPending) {
        SuspendPending = 0;
        GiveBackTerminal();
        Term.suspended = true;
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
        if (!Term.suspended) GiveBackTerminal();
        Term.suspended = false;
        TakeTerminal();
        Draw();
    }
}

// The signals whose handlers only note that something is to be done.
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
    if (Term.open) return true;
    ReleaseTerminalEntry(); // of an earlier opening: freed here, not on the way out
    // The character type is all ncurses needs; numbers and dates stay as in C.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    Term.outFd = outFd;
    Term.inFd = inFd;
    Term.modesSaved = tcgetattr(inFd, &Term.savedModes) == 0;

    // The handlers of the resize and of job control are ours.
    struct sigaction onSignal {};
    sigemptyset(&onSignal.sa_mask);
    onSignal.sa_handler = NoteResize;
    sigaction(SIGWINCH, &onSignal, &Term.savedWinch);
    onSignal.sa_handler = NoteSuspend;
    sigaction(SIGTSTP, &onSignal, &SavedStop);
    onSignal.sa_handler = NoteResume;
    sigaction(SIGCONT, &onSignal, &SavedContinue);

    // A terminal refused is sent nothing at all.
    if (!LoadTerminalEntry(term, outFd, utf8)) {
        RestoreSignals();
        return false;
    }
    OpenWriteFd();
    // The flag signals stay blocked while the terminal is open and are let
    // in by each wait alone: no two mask changes for every key.
    const sigset_t flagSignals = FlagSignals();
    pthread_sigmask(SIG_BLOCK, &flagSignals, &Term.maskBeforeOpen);
    MeasureSize();
    const char* termName = term != nullptr ? term : std::getenv("TERM");
    Term.grownFromRows = 0;
    if (Term.tooSmall && isatty(outFd) && TakesWindowOps(termName)) AskToGrow();
    Term.styleSent = false;
    Term.suspended = false;
    SuspendPending = 0;
    ResumePending = 0;
    Term.haveVideo = false;
    Term.out.reserve(32768);
    Term.open = true;
    if (!CloseAtExit) {
        std::atexit(TerminalClose);
        CloseAtExit = true;
    }

    ApplySize();
    TakeTerminal();
    return true;
}

void TerminalClose() {
    if (!Term.open) return;
    Term.open = false;
    if (!Term.suspended) GiveBackTerminal();
    if (Term.grownFromRows > 0) SendWindowSize(Term.grownFromRows, Term.grownFromColumns);
    Term.grownFromRows = 0;
    // Unblocked while our handlers are still in place: one that came since
    // the last wait only raises its flag.
    CloseWriteFd();
    pthread_sigmask(SIG_SETMASK, &Term.maskBeforeOpen, nullptr);
    RestoreSignals();
}

bool TerminalOutputDropped() { return Term.outputDropped; }

