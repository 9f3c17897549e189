// Drawing an update on the terminal: the cells of video memory that changed
// since the last, in the colours and glyphs of the terminal's entry, and the
// cursor with its shape; where the window is too small, a note of its size.
#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "posix/terminal_entry.h"

// What one formatted capability sent with some arguments (`request`, 0 for
// none), kept so that the next time costs a copy instead of tiparm and
// tputs. A table of sets of two that the moves, colours and erasures of a
// session share, the one last used first in its set; emptied when the
// capabilities change.
struct FormattedBytes {
    uint32_t request = 0;
    uint8_t length = 0;
    char bytes[11]{};
};
constexpr int FormattedSetBits = 8;
constexpr int FormattedSlots = 2 << FormattedSetBits;

// What an update reads and writes comes first, together; the table of
// formatted capabilities after it.
struct TerminalDrawing {
    const uint8_t* video = nullptr; // the video memory shown, nullptr before the first update
    CellLook pen; // the attributes the terminal writes with
    int cursorColumn = 0;
    int cursorRow = 0;
    int atRow = -1; // the terminal's cursor; -1 not known
    int atColumn = -1;
    bool drawnValid = false; // false: the next update repaints it all
    bool penKnown = false;
    bool lineDrawingOn = false;
    bool shapeSent = false;
    bool styleSent = false; // the cursor's shape was changed
    CursorShape shape = CursorShape::Hidden;
    CursorShape sentShape = CursorShape::Hidden;
    uint8_t drawn[VideoBytes]{}; // what the terminal shows
    uint32_t formattedEpoch = 0; // the capabilities the table was filled from
    FormattedBytes formatted[FormattedSlots];
};
extern TerminalDrawing TermDraw;

// Shows the 4000 bytes of video memory (cell i: character at 2i, attribute
// at 2i + 1, code page 437 and PC colours) and the cursor at 0-based screen
// column and row. `rows` (bit r for row r) are those that may differ from
// the last call's; only what changed in them is sent. The memory is read
// again when the terminal has to be repainted, until the next call.
void TerminalPresent(const uint8_t* video, uint32_t rows, int cursorColumn, int cursorRow, CursorShape shape);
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
