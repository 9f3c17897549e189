// What the parts of the terminal back end share: the state of the terminal
// while it is open, and the few functions one part calls in another.
// Private to the terminfo back end; the rest of the program uses terminal.h.
#pragma once

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos.h"

struct term; // ncurses' TERMINAL, kept out of here with term.h's macros

constexpr int Columns = ScreenColumns;
constexpr int Rows = ScreenRows;
constexpr int RowBytes = Columns * 2;

// The bytes a code page 437 character is sent as.
struct Glyph {
    char bytes[MB_LEN_MAX];
    uint8_t length;
    bool lineDrawing; // from the terminal's alternate character set
};

// How a PC attribute is shown: curses colour numbers, -1 the terminal's
// default colours (which stand for PC 07h, light grey on black).
struct CellLook {
    short fg = -1;
    short bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const CellLook&) const = default;
};

// The terminfo strings the drawing uses; nullptr where the terminal lacks one.
struct Capabilities {
    const char* clearAll = nullptr;
    const char* cursorAddress = nullptr;
    const char* cursorForward = nullptr;
    const char* eraseChars = nullptr;
    const char* eraseToLineEnd = nullptr;
    const char* attributesOff = nullptr;
    const char* defaultColours = nullptr;
    const char* foreground = nullptr;
    const char* background = nullptr;
    const char* brightOn = nullptr;
    const char* blinkOn = nullptr;
    const char* reverseOn = nullptr;
    const char* lineDrawingOn = nullptr;
    const char* lineDrawingOff = nullptr;
    const char* cursorHidden = nullptr;
    const char* cursorNormal = nullptr;
    const char* cursorVisible = nullptr;
    const char* ring = nullptr;
    bool erasesInColour = false; // back_color_erase
};

// What one formatted capability sent, kept so the next time with the same
// arguments costs a copy instead of tiparm and tputs. Valid while `epoch`
// is that of the capabilities loaded.
struct FormattedBytes {
    uint32_t epoch = 0;
    uint8_t length = 0;
    char bytes[19]{};
};

struct TerminalState {
    term* terminfo = nullptr; // the terminal's entry, from setupterm
    termios savedModes{};
    struct sigaction savedWinch {};
    const char* cursorStyle = nullptr; // terminfo Ss, or DECSCUSR where known
    const char* fallbackType = nullptr; // used for lack of a terminfo entry of $TERM
    std::string out; // one update's bytes
    sigset_t maskBeforeOpen{}; // the flag signals are blocked while open
    uint64_t bytesWritten = 0;
    Glyph glyphs[256]{};
    CellLook looks[256]{};
    Capabilities caps;
    uint8_t video[VideoBytes]{};
    uint8_t drawn[VideoBytes]{}; // what the terminal shows
    // Filled as they are first sent; untouched slots cost no memory.
    FormattedBytes addresses[Rows][Columns];
    FormattedBytes foregrounds[256];
    FormattedBytes backgrounds[256];
    FormattedBytes forwards[Columns + 1]; // cursor forward by n, erase n characters
    FormattedBytes erasures[Columns + 1];
    CellLook pen; // the attributes the terminal writes with
    int outFd = STDOUT_FILENO;
    // Where the output goes: a non-blocking description of its own on a
    // terminal (the shell's stays as it is), else outFd itself.
    int writeFd = STDOUT_FILENO;
    int inFd = STDIN_FILENO;
    int grownFromRows = 0; // the size before the terminal was asked to grow, 0: never asked
    int grownFromColumns = 0;
    int cursorColumn = 0;
    int cursorRow = 0;
    int atRow = -1; // the terminal's cursor; -1 not known
    int atColumn = -1;
    int screenRows = Rows;
    int screenColumns = Columns;
    uint32_t capsEpoch = 0;
    bool open = false;
    bool ownWriteFd = false;
    bool outputDropped = false; // some output given up on the way to the end
    bool modesSaved = false;
    bool styleSent = false; // the cursor's shape was changed
    bool noAlternateScreen = false; // the last frame would stay on the screen
    bool suspended = false; // given back for a stop (SIGTSTP)
    bool typeCannotDraw = false; // $TERM's entry lacks what drawing needs
    bool haveVideo = false;
    bool drawnValid = false; // false: the next update repaints it all
    bool penKnown = false;
    bool lineDrawingOn = false;
    bool shapeSent = false;
    bool tooSmall = false;
    CursorShape shape = CursorShape::Hidden;
    CursorShape sentShape = CursorShape::Hidden;
};

extern TerminalState Term;
extern volatile sig_atomic_t ResizePending;
extern volatile sig_atomic_t SuspendPending;
extern volatile sig_atomic_t ResumePending;

// terminal_entry.cpp: the terminfo entry and what the drawing takes from it.
// A terminfo string capability, nullptr where the entry has none.
const char* TerminfoString(const char* name);
// Loads the entry of `term` (nullptr: $TERM, or a common entry in its
// place) with its strings, colours and glyphs. False when there is none.
bool LoadTerminalEntry(const char* term, int outFd, bool utf8);
// Frees the entry of an earlier opening.
void ReleaseTerminalEntry();

// terminal_draw.cpp: output, every byte counted.
void WriteAll(const char* data, std::size_t count);
void WriteAll(const char* text);
// Appends a capability to the update, through tputs.
void Put(const char* capability);
void PutAddress(int row, int column);
void AttributesOff();
// Sends the update gathered so far.
void SendOut();
// Sends what differs between video memory and what the terminal shows.
void Draw();

// terminal_input.cpp: the one wait of the terminal, with the flag signals
// let in (waitMask): the events of `events` that came on fd, 0 when the
// time ran out or a signal came, -1 when the wait failed.
int WaitForTerminal(int fd, short events, int timeoutMs, const sigset_t& waitMask);

// terminal_modes.cpp: the terminal taken and given back, its size.
void ApplySize();
// What to do about a window too small, in one line.
const char* SizeHint();
void ServeJobControl();
// The signals whose handlers only note that something is to be done.
sigset_t FlagSignals();
