// The terminal's terminfo entry, and what the drawing takes from it: the
// strings it sends, the look of every PC attribute and the bytes of every
// code page 437 character.
#pragma once

#include <climits>
#include <cstdint>

struct term; // ncurses' TERMINAL, kept out of here with term.h's macros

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
    bool underline = false;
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
    const char* underlineOn = nullptr;
    const char* lineDrawingOn = nullptr;
    const char* lineDrawingOff = nullptr;
    const char* cursorHidden = nullptr;
    const char* cursorNormal = nullptr;
    const char* cursorVisible = nullptr;
    const char* ring = nullptr;
    bool erasesInColour = false; // back_color_erase
};

struct TerminalEntry {
    term* terminfo = nullptr; // the terminal's entry, from setupterm
    const char* cursorStyle = nullptr; // terminfo Ss, or DECSCUSR where known
    const char* fallbackType = nullptr; // used for lack of a terminfo entry of $TERM
    Glyph glyphs[256]{};
    CellLook looks[256]{};
    Capabilities caps;
    uint32_t capsEpoch = 0; // one more for every entry loaded
    bool typeCannotDraw = false; // $TERM's entry lacks what drawing needs
    bool noAlternateScreen = false; // the last frame would stay on the screen
};
extern TerminalEntry TermEntry;

// A terminfo string capability, nullptr where the entry has none.
const char* TerminfoString(const char* name);
// Loads the entry of `term` (nullptr: $TERM, or a common entry in its
// place) with its strings, colours and glyphs. False when there is none.
bool LoadTerminalEntry(const char* term, int outFd, bool utf8);
// Frees the entry of an earlier opening.
void ReleaseTerminalEntry();

// The terminal type used because $TERM had no terminfo entry, or one that
// cannot draw the screen; nullptr when $TERM's own entry is used.
const char* TerminalFallbackType();
// True when $TERM's entry was passed over (or the opening refused) because
// it cannot place the cursor or clear the screen, as TERM=dumb's.
bool TerminalTypeCannotDraw();
