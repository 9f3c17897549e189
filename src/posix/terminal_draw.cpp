// Drawing an update: the cells of video memory that changed, in the
// colours and with the glyphs of the terminal's entry, and the cursor.
//
// The screen is drawn here from the terminfo strings rather than by curses:
// curses' refresh ends every update by resetting the attributes (22 of the
// 33 bytes a typed character cost), blocks SIGTSTP around it (two
// rt_sigaction calls), and its screen and windows took 400 KB of the
// resident size. Here only the cells that changed are sent, the attributes
// stay as the last cell left them, and an update goes out in one write, none
// when nothing changed. Every byte is counted here.
#include "posix/terminal.h"
#include "posix/terminal_state.h"
// Before term.h, whose capability macros (bell) would clash with its names.
#include "platform/backend.h"

#include <curses.h>
#include <poll.h>
#include <term.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// DECSCUSR shapes; the PC's cursor blinks. 0 is the terminal's own shape.
constexpr int BlinkingBlock = 1;
constexpr int BlinkingUnderline = 3;

int PutByte(int byte) {
    Term.out += static_cast<char>(byte);
    return byte;
}

// Padding may mean a delay besides bytes, and static variables (%P with
// A to Z) carry over from one call to the next: such results are not kept.
bool Repeatable(const char* capability, const char* formatted) {
    if (std::strstr(formatted, "$<") != nullptr) return false;
    for (const char* at = std::strstr(capability, "%"); at != nullptr; at = std::strstr(at + 1, "%"))
        if ((at[1] == 'P' || at[1] == 'g') && at[2] >= 'A' && at[2] <= 'Z') return false;
    return true;
}

// Sends `capability` formatted with `first` (and `second`), through `slot`
// when it holds what that sent before.
void PutFormatted(FormattedBytes& slot, const char* capability, int first, int second = 0) {
    if (slot.epoch == Term.capsEpoch && slot.length > 0) {
        Term.out.append(slot.bytes, slot.length);
        return;
    }
    const char* formatted = tiparm(capability, first, second);
    if (formatted == nullptr) return;
    const std::size_t before = Term.out.size();
    Put(formatted);
    const std::size_t added = Term.out.size() - before;
    if (added == 0 || added > sizeof slot.bytes || !Repeatable(capability, formatted)) return;
    std::memcpy(slot.bytes, Term.out.data() + before, added);
    slot.length = static_cast<uint8_t>(added);
    slot.epoch = Term.capsEpoch;
}

void PutColour(FormattedBytes* slots, const char* capability, int colour) {
    if (capability == nullptr) return;
    if (colour >= 0 && colour < 256) PutFormatted(slots[colour], capability, colour);
    else Put(tiparm(capability, colour));
}

void LineDrawingOff() {
    if (!Term.lineDrawingOn) return;
    Put(Term.caps.lineDrawingOff);
    Term.lineDrawingOn = false;
}

} // namespace

// A terminal that stops reading (a stalled link, a frozen window) leaves the
// output waiting in the same wait as the keys, so that SIGTERM, SIGHUP and
// SIGINT still end the program: from then on what does not fit at once is
// given up.
void WriteAll(const char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(Term.writeFd, data, count);
        if (written > 0) {
            data += written;
            count -= static_cast<std::size_t>(written);
            Term.bytesWritten += static_cast<uint64_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            if (TerminationPending() || WaitForTerminal(Term.writeFd, POLLOUT, -1, Term.maskBeforeOpen) < 0 ||
                TerminationPending()) {
                Term.outputDropped = true;
                Term.drawnValid = false;
                return;
            }
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return; // the terminal is gone
        }
    }
}

void WriteAll(const char* text) { WriteAll(text, std::strlen(text)); }

// Through tputs, which turns the padding of old terminals ($<5>) into
// what the terminal needs.
void Put(const char* capability) {
    if (capability != nullptr) tputs(capability, 1, PutByte);
}

void PutAddress(int row, int column) {
    if (Term.caps.cursorAddress == nullptr) return;
    if (row >= 0 && row < Rows && column >= 0 && column < Columns)
        PutFormatted(Term.addresses[row][column], Term.caps.cursorAddress, row, column);
    else
        Put(tiparm(Term.caps.cursorAddress, row, column));
}

void SendOut() {
    if (!Term.out.empty()) WriteAll(Term.out.data(), Term.out.size());
    Term.out.clear();
}

void AttributesOff() {
    LineDrawingOff();
    Put(Term.caps.attributesOff);
    Term.pen = CellLook{};
    Term.penKnown = true;
}

namespace {

// Makes the terminal write with `look`, sending only what differs.
void SetPen(const CellLook& look, bool lineDrawing) {
    CellLook& pen = Term.pen;
    if (!lineDrawing) LineDrawingOff();
    if (!Term.penKnown || (pen.bold && !look.bold) || (pen.blink && !look.blink) ||
        (pen.reverse && !look.reverse))
        AttributesOff();
    if (look.fg < 0 && look.bg < 0 && (pen.fg >= 0 || pen.bg >= 0)) {
        if (Term.caps.defaultColours != nullptr) {
            Put(Term.caps.defaultColours);
            pen.fg = pen.bg = -1;
        } else {
            AttributesOff();
        }
    }
    if (look.bold && !pen.bold) Put(Term.caps.brightOn);
    if (look.blink && !pen.blink) Put(Term.caps.blinkOn);
    if (look.reverse && !pen.reverse) Put(Term.caps.reverseOn);
    if (look.fg != pen.fg) PutColour(Term.foregrounds, Term.caps.foreground, look.fg);
    if (look.bg != pen.bg) PutColour(Term.backgrounds, Term.caps.background, look.bg);
    pen = look;
    if (lineDrawing && !Term.lineDrawingOn) {
        Put(Term.caps.lineDrawingOn);
        Term.lineDrawingOn = true;
    }
}

// True when the cells from `column` up to `end` can be sent again as they
// stand, with the pen as it is, to move the cursor over them.
bool CanRewrite(const uint8_t* cells, int column, int end) {
    for (; column < end; ++column) {
        const Glyph& glyph = Term.glyphs[cells[2 * column]];
        if (glyph.length != 1 || glyph.lineDrawing != Term.lineDrawingOn ||
            !(Term.looks[cells[2 * column + 1]] == Term.pen))
            return false;
    }
    return Term.penKnown;
}

void MoveTo(int row, int column) {
    if (Term.atRow == row && Term.atColumn == column) return;
    if (Term.atRow == row && column > Term.atColumn) {
        const int gap = column - Term.atColumn;
        const uint8_t* cells = Term.video + row * RowBytes;
        if (gap <= 3 && CanRewrite(cells, Term.atColumn, column)) {
            for (int at = Term.atColumn; at < column; ++at) Term.out += Term.glyphs[cells[2 * at]].bytes[0];
            Term.atColumn = column;
            return;
        }
        if (Term.caps.cursorForward != nullptr) {
            PutFormatted(Term.forwards[gap], Term.caps.cursorForward, gap);
            Term.atColumn = column;
            return;
        }
    }
    PutAddress(row, column);
    Term.atRow = row;
    Term.atColumn = column;
}

// Clears with the colours of PC 07h where the terminal erases in the
// current colours; true when the cells then show as blanks of 07h.
bool ClearScreen() {
    AttributesOff();
    const CellLook& blank = Term.looks[0x07];
    const bool asBlanks = blank == CellLook{} || Term.caps.erasesInColour;
    if (asBlanks) SetPen(blank, false);
    Put(Term.caps.clearAll);
    Term.atRow = 0;
    Term.atColumn = 0;
    return asBlanks;
}

// Blank cells of one attribute from `column` on, as many as erasing them at
// once is worth (zero when it is not).
int BlankRun(const uint8_t* cells, int column) {
    constexpr int WorthErasing = 5;
    const CellLook& look = Term.looks[cells[2 * column + 1]];
    if (!Term.caps.erasesInColour || Term.caps.eraseChars == nullptr || look.reverse) return 0;
    int end = column;
    while (end < Columns && cells[2 * end] == ' ' && cells[2 * end + 1] == cells[2 * column + 1]) ++end;
    return end - column >= WorthErasing ? end - column : 0;
}

// Sends the cells of one row that differ from what the terminal shows.
void DrawRow(int row) {
    const uint8_t* cells = Term.video + row * RowBytes;
    uint8_t* drawn = Term.drawn + row * RowBytes;
    for (int column = 0; column < Columns;) {
        if (cells[2 * column] == drawn[2 * column] && cells[2 * column + 1] == drawn[2 * column + 1]) {
            ++column;
            continue;
        }
        const CellLook& look = Term.looks[cells[2 * column + 1]];
        if (const int run = BlankRun(cells, column); run > 0) {
            MoveTo(row, column);
            SetPen(look, false);
            if (column + run == Columns && Term.caps.eraseToLineEnd != nullptr) Put(Term.caps.eraseToLineEnd);
            else PutFormatted(Term.erasures[run], Term.caps.eraseChars, run);
            std::memcpy(drawn + 2 * column, cells + 2 * column, 2 * static_cast<std::size_t>(run));
            column += run;
            continue;
        }
        const Glyph& glyph = Term.glyphs[cells[2 * column]];
        MoveTo(row, column);
        SetPen(look, glyph.lineDrawing);
        Term.out.append(glyph.bytes, glyph.length);
        drawn[2 * column] = cells[2 * column];
        drawn[2 * column + 1] = cells[2 * column + 1];
        ++column;
        // After the last column the cursor waits to wrap: its place is not known.
        if (++Term.atColumn >= Columns) Term.atRow = Term.atColumn = -1;
    }
}

void SendCursorShape() {
    const Capabilities& caps = Term.caps;
    if (Term.shape == CursorShape::Hidden) {
        Put(caps.cursorHidden);
    } else if (Term.cursorStyle != nullptr) {
        Put(caps.cursorNormal);
        Put(tiparm(Term.cursorStyle, Term.shape == CursorShape::Block ? BlinkingBlock : BlinkingUnderline));
        Term.styleSent = true;
    } else {
        // The Linux console's way: a very visible cursor is a block.
        Put(Term.shape == CursorShape::Block && caps.cursorVisible != nullptr ? caps.cursorVisible
                                                                               : caps.cursorNormal);
    }
    Term.sentShape = Term.shape;
    Term.shapeSent = true;
}

void ShowSizeMessage() {
    char message[96];
    const int length = std::snprintf(message, sizeof message,
                                     "ravnlog needs a terminal of %d x %d; this one is %d x %d",
                                     Columns, Rows, Term.screenColumns, Term.screenRows);
    ClearScreen();
    const int column = length < Term.screenColumns ? (Term.screenColumns - length) / 2 : 0;
    PutAddress(std::max(0, Term.screenRows / 2 - 1), column);
    Term.out.append(message, static_cast<std::size_t>(std::min(length, Term.screenColumns - column)));
    const char* hint = SizeHint();
    const int hintLength = static_cast<int>(std::strlen(hint));
    const int hintColumn = hintLength < Term.screenColumns ? (Term.screenColumns - hintLength) / 2 : 0;
    PutAddress(std::max(0, Term.screenRows / 2), hintColumn);
    Term.out.append(hint, static_cast<std::size_t>(std::min(hintLength, Term.screenColumns - hintColumn)));
    Term.atRow = Term.atColumn = -1;
    Put(Term.caps.cursorHidden);
    Term.sentShape = CursorShape::Hidden;
    Term.shapeSent = true;
    SendOut();
    Term.drawnValid = false;
}

constexpr uint32_t AllRows = (uint32_t{1} << Rows) - 1;

// Sends what differs in `rows` (bit r for row r), every row when nothing of
// the terminal's screen is known.
void DrawRows(uint32_t rows) {
    if (Term.tooSmall) {
        ShowSizeMessage();
        return;
    }
    if (!Term.haveVideo) return;
    if (!Term.drawnValid) {
        rows = AllRows;
        // What the cleared screen shows: blanks of PC 07h, or where that
        // cannot be had, something that differs from every cell.
        const bool asBlanks = ClearScreen();
        for (int i = 0; i < VideoBytes; ++i)
            Term.drawn[i] = asBlanks ? (i % 2 == 0 ? ' ' : 0x07) : static_cast<uint8_t>(~Term.video[i]);
        Term.drawnValid = true;
    }
    for (int row = 0; row < Rows; ++row)
        if ((rows >> row & 1) && std::memcmp(Term.video + row * RowBytes, Term.drawn + row * RowBytes, RowBytes) != 0)
            DrawRow(row);
    MoveTo(std::clamp(Term.cursorRow, 0, Rows - 1), std::clamp(Term.cursorColumn, 0, Columns - 1));
    if (!Term.shapeSent || Term.sentShape != Term.shape) SendCursorShape();
    SendOut();
}

} // namespace

void Draw() { DrawRows(AllRows); }

void TerminalPresent(const uint8_t* video, int cursorColumn, int cursorRow, CursorShape shape) {
    if (!Term.open) return;
    // Once drawn, the terminal shows the last frame (Term.drawn equals
    // Term.video): only the rows that differ from it are taken and drawn,
    // so a key's update reads two frames, not three.
    uint32_t rows = AllRows;
    if (Term.haveVideo && Term.drawnValid && !Term.tooSmall) {
        rows = 0;
        for (int row = 0; row < Rows; ++row) {
            const std::size_t at = static_cast<std::size_t>(row) * RowBytes;
            if (std::memcmp(video + at, Term.drawn + at, RowBytes) == 0) continue;
            std::memcpy(Term.video + at, video + at, RowBytes);
            rows |= uint32_t{1} << row;
        }
    } else {
        std::memcpy(Term.video, video, VideoBytes);
    }
    Term.haveVideo = true;
    Term.cursorColumn = cursorColumn;
    Term.cursorRow = cursorRow;
    Term.shape = shape;
    if (ResizePending) ApplySize();
    DrawRows(rows);
}

void TerminalBell() {
    if (!Term.open) return;
    Put(Term.caps.ring); // flash may be padded
    SendOut();
}

uint64_t TerminalBytesWritten() { return Term.bytesWritten; }
