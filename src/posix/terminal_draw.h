// Drawing an update on the terminal: the cells of video memory that changed
// since the last, in the colours and glyphs of the terminal's entry, and the
// cursor with its shape; where the window is too small, a note of its size.
#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "posix/terminal_entry.h"

// What one formatted capability sent, kept so the next time with the same
// arguments costs a copy instead of tiparm and tputs. Valid while `epoch`
// is that of the capabilities loaded.
struct FormattedBytes {
    uint32_t epoch = 0;
    uint8_t length = 0;
    char bytes[19]{};
};

struct TerminalDrawing {
    uint8_t video[VideoBytes]{};
    uint8_t drawn[VideoBytes]{}; // what the terminal shows
    // Filled as they are first sent; untouched slots cost no memory.
    FormattedBytes addresses[ScreenRows][ScreenColumns];
    FormattedBytes foregrounds[256];
    FormattedBytes backgrounds[256];
    FormattedBytes forwards[ScreenColumns + 1]; // cursor forward by n, erase n characters
    FormattedBytes erasures[ScreenColumns + 1];
    CellLook pen; // the attributes the terminal writes with
    int cursorColumn = 0;
    int cursorRow = 0;
    int atRow = -1; // the terminal's cursor; -1 not known
    int atColumn = -1;
    bool haveVideo = false;
    bool drawnValid = false; // false: the next update repaints it all
    bool penKnown = false;
    bool lineDrawingOn = false;
    bool shapeSent = false;
    bool styleSent = false; // the cursor's shape was changed
    CursorShape shape = CursorShape::Hidden;
    CursorShape sentShape = CursorShape::Hidden;
};
extern TerminalDrawing TermDraw;

// Shows the 4000 bytes of video memory (cell i: character at 2i, attribute
// at 2i + 1, code page 437 and PC colours) and the cursor at 0-based screen
// column and row. Only what changed since the last call is sent.
void TerminalPresent(const uint8_t* video, int cursorColumn, int cursorRow, CursorShape shape);
// The speaker stands in as the terminal bell.
void TerminalBell();

// Appends the move of the cursor to `row`, `column` to the update.
void PutAddress(int row, int column);
// Appends plain attributes (and the normal character set) to the update.
void AttributesOff();
// A new opening: no video memory yet, the cursor in the terminal's own shape.
void StartDrawing();
// Nothing of what the terminal shows is taken for known any more (its
// cells, attributes, cursor place and shape): the next update repaints.
void ForgetScreen();
// The whole screen drawn again, from a cleared terminal.
void Repaint();
// Sends the sequence that gives the cursor the terminal's own shape back,
// when the drawing changed it.
void GiveBackCursorShape();
