// Drawing an update: the cells of video memory that changed, in the
// colours and with the glyphs of the terminal's entry, and the cursor.
//
// The screen is drawn here from the terminfo strings rather than by curses:
// curses' refresh ends every update by resetting the attributes (22 of the
// 33 bytes a typed character cost), blocks SIGTSTP around it (two
// rt_sigaction calls), and its screen and windows took 400 KB of the
// resident size. Here only the cells that changed are sent, the attributes
// stay as the last cell left them, and an update goes out in one write, none
// when nothing changed.
#include "posix/terminal_draw.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "posix/terminal_output.h"
#include "posix/terminal_size.h"

TerminalDrawing TermDraw;

namespace {

constexpr int RowBytes = ScreenColumns * 2;

// DECSCUSR shapes; the PC's cursor blinks. 0 is the terminal's own shape.
constexpr int BlinkingBlock = 1;
constexpr int BlinkingUnderline = 3;
constexpr char DefaultCursorShape[] = "\x1b[0 q";

// Padding may mean a delay besides bytes, and static variables (%P with
// A to Z) carry over from one call to the next: such results are not kept.
bool Repeatable(const char* capability, const char* formatted) {
    if (std::strstr(formatted, "$<") != nullptr) return false;
    for (const char* at = std::strstr(capability, "%"); at != nullptr; at = std::strstr(at + 1, "%"))
        if ((at[1] == 'P' || at[1] == 'g') && at[2] >= 'A' && at[2] <= 'Z') return false;
    return true;
}

// The capabilities kept formatted, each with up to two arguments of 0 to 255.
enum FormattedKind : uint32_t { AddressKind = 1, ForegroundKind, BackgroundKind, ForwardKind, ErasureKind };

// Sends `capability` formatted with `first` (and `second`), through the
// table when it holds what that sent before.
void PutFormatted(FormattedKind kind, const char* capability, int first, int second = 0) {
    if (TermDraw.formattedEpoch != TermEntry.capsEpoch) {
        for (FormattedBytes& slot : TermDraw.formatted) slot = FormattedBytes{};
        TermDraw.formattedEpoch = TermEntry.capsEpoch;
    }
    const uint32_t request = kind << 16 | static_cast<uint32_t>(first) << 8 | static_cast<uint32_t>(second);
    FormattedBytes* set = TermDraw.formatted + FormattedWays * ((request * 0x9E3779B1u) >> (32 - FormattedSetBits));
    for (int way = 0; way < FormattedWays; ++way)
        if (set[way].request == request) {
            std::rotate(set, set + way, set + way + 1);
            TermOut.out.append(set[0].bytes, set[0].length);
            return;
        }
    FormattedBytes& slot = set[0];
    const char* formatted = tiparm(capability, first, second);
    if (formatted == nullptr) return;
    const std::size_t before = TermOut.out.size();
    Put(formatted);
    const std::size_t added = TermOut.out.size() - before;
    if (added == 0 || added > sizeof slot.bytes || !Repeatable(capability, formatted)) return;
    std::rotate(set, set + FormattedWays - 1, set + FormattedWays);
    std::memcpy(slot.bytes, TermOut.out.data() + before, added);
    slot.length = static_cast<uint8_t>(added);
    slot.request = request;
}

void PutColour(FormattedKind kind, const char* capability, int colour) {
    if (capability == nullptr) return;
    if (colour >= 0 && colour < 256) PutFormatted(kind, capability, colour);
    else Put(tiparm(capability, colour));
}

void LineDrawingOff() {
    if (!TermDraw.lineDrawingOn) return;
    Put(TermEntry.caps.lineDrawingOff);
    TermDraw.lineDrawingOn = false;
}

} // namespace

void PutAddress(int row, int column) {
    const char* address = TermEntry.caps.cursorAddress;
    if (address == nullptr) return;
    if (row >= 0 && row < ScreenRows && column >= 0 && column < ScreenColumns)
        PutFormatted(AddressKind, address, row, column);
    else
        Put(tiparm(address, row, column));
}

void AttributesOff() {
    LineDrawingOff();
    Put(TermEntry.caps.attributesOff);
    TermDraw.pen = CellLook{};
    TermDraw.penKnown = true;
}

namespace {

// Makes the terminal write with `look`, sending only what differs.
void SetPen(const CellLook& look, bool lineDrawing) {
    CellLook& pen = TermDraw.pen;
    if (!lineDrawing) LineDrawingOff();
    if (!TermDraw.penKnown || (pen.bold && !look.bold) || (pen.blink && !look.blink) ||
        (pen.reverse && !look.reverse) || (pen.underline && !look.underline))
        AttributesOff();
    if (look.fg < 0 && look.bg < 0 && (pen.fg >= 0 || pen.bg >= 0)) {
        if (TermEntry.caps.defaultColours != nullptr) {
            Put(TermEntry.caps.defaultColours);
            pen.fg = pen.bg = -1;
        } else {
            AttributesOff();
        }
    }
    if (look.bold && !pen.bold) Put(TermEntry.caps.brightOn);
    if (look.blink && !pen.blink) Put(TermEntry.caps.blinkOn);
    if (look.reverse && !pen.reverse) Put(TermEntry.caps.reverseOn);
    if (look.underline && !pen.underline) Put(TermEntry.caps.underlineOn);
    if (look.fg != pen.fg) PutColour(ForegroundKind, TermEntry.caps.foreground, look.fg);
    if (look.bg != pen.bg) PutColour(BackgroundKind, TermEntry.caps.background, look.bg);
    pen = look;
    if (lineDrawing && !TermDraw.lineDrawingOn) {
        Put(TermEntry.caps.lineDrawingOn);
        TermDraw.lineDrawingOn = true;
    }
}

// True when the cells from `column` up to `end` can be sent again as they
// stand, with the pen as it is, to move the cursor over them.
bool CanRewrite(const uint8_t* cells, int column, int end) {
    for (; column < end; ++column) {
        const Glyph& glyph = TermEntry.glyphs[cells[2 * column]];
        if (glyph.length != 1 || glyph.lineDrawing != TermDraw.lineDrawingOn ||
            !(TermEntry.looks[cells[2 * column + 1]] == TermDraw.pen))
            return false;
    }
    return TermDraw.penKnown;
}

void MoveTo(int row, int column) {
    if (TermDraw.atRow == row && TermDraw.atColumn == column) return;
    if (TermDraw.atRow == row && column > TermDraw.atColumn) {
        const int gap = column - TermDraw.atColumn;
        const uint8_t* cells = TermDraw.video + row * RowBytes;
        if (gap <= 3 && CanRewrite(cells, TermDraw.atColumn, column)) {
            for (int at = TermDraw.atColumn; at < column; ++at)
                TermOut.out += TermEntry.glyphs[cells[2 * at]].bytes[0];
            TermDraw.atColumn = column;
            return;
        }
        if (TermEntry.caps.cursorForward != nullptr) {
            PutFormatted(ForwardKind, TermEntry.caps.cursorForward, gap);
            TermDraw.atColumn = column;
            return;
        }
    }
    PutAddress(row, column);
    TermDraw.atRow = row;
    TermDraw.atColumn = column;
}

// Clears with the colours of PC 07h where the terminal erases in the
// current colours; true when the cells then show as blanks of 07h.
bool ClearScreen() {
    AttributesOff();
    const CellLook& blank = TermEntry.looks[0x07];
    const bool asBlanks = blank == CellLook{} || TermEntry.caps.erasesInColour;
    if (asBlanks) SetPen(blank, false);
    Put(TermEntry.caps.clearAll);
    TermDraw.atRow = 0;
    TermDraw.atColumn = 0;
    return asBlanks;
}

// Blank cells of one attribute from `column` on, as many as erasing them at
// once is worth (zero when it is not).
int BlankRun(const uint8_t* cells, int column) {
    constexpr int WorthErasing = 5;
    if (cells[2 * column] != ' ') return 0;
    const CellLook& look = TermEntry.looks[cells[2 * column + 1]];
    if (!TermEntry.caps.erasesInColour || TermEntry.caps.eraseChars == nullptr || look.reverse || look.underline)
        return 0;
    int end = column;
    while (end < ScreenColumns && cells[2 * end] == ' ' && cells[2 * end + 1] == cells[2 * column + 1]) ++end;
    return end - column >= WorthErasing ? end - column : 0;
}

constexpr int CellsPerWord = 4; // 80 is a multiple of them

// Four cells as one word, cell k in bits 16k .. 16k + 15.
uint64_t CellWord(const uint8_t* cells) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, cells, sizeof word);
    } else {
        for (int byte = 0; byte < 8; ++byte) word |= static_cast<uint64_t>(cells[byte]) << (8 * byte);
    }
    return word;
}

// The first cell from `column` on that differs from what the terminal
// shows, ScreenColumns when none does: four cells compared at once.
int NextChange(const uint8_t* cells, const uint8_t* drawn, int column) {
    if (column >= ScreenColumns) return ScreenColumns; // the row's last word is no further
    int word = column / CellsPerWord;
    uint64_t differ = (CellWord(cells + 2 * CellsPerWord * word) ^ CellWord(drawn + 2 * CellsPerWord * word)) &
                      (~uint64_t{0} << (16 * (column % CellsPerWord)));
    while (differ == 0) {
        if (++word == ScreenColumns / CellsPerWord) return ScreenColumns;
        differ = CellWord(cells + 2 * CellsPerWord * word) ^ CellWord(drawn + 2 * CellsPerWord * word);
    }
    return word * CellsPerWord + std::countr_zero(differ) / 16;
}

// Sends the cells of one row that differ from what the terminal shows.
void DrawRow(int row) {
    const uint8_t* cells = TermDraw.video + row * RowBytes;
    uint8_t* drawn = TermDraw.drawn + row * RowBytes;
    for (int column = NextChange(cells, drawn, 0); column < ScreenColumns; column = NextChange(cells, drawn, column)) {
        const CellLook& look = TermEntry.looks[cells[2 * column + 1]];
        if (const int run = BlankRun(cells, column); run > 0) {
            MoveTo(row, column);
            SetPen(look, false);
            const Capabilities& caps = TermEntry.caps;
            if (column + run == ScreenColumns && caps.eraseToLineEnd != nullptr) Put(caps.eraseToLineEnd);
            else PutFormatted(ErasureKind, caps.eraseChars, run);
            std::memcpy(drawn + 2 * column, cells + 2 * column, 2 * static_cast<std::size_t>(run));
            column += run;
            continue;
        }
        const Glyph& glyph = TermEntry.glyphs[cells[2 * column]];
        // Most cells follow the one before in its colours: nothing to call.
        if (TermDraw.atRow != row || TermDraw.atColumn != column) MoveTo(row, column);
        if (!TermDraw.penKnown || !(look == TermDraw.pen) || glyph.lineDrawing != TermDraw.lineDrawingOn)
            SetPen(look, glyph.lineDrawing);
        if (glyph.length == 1) TermOut.out.push_back(glyph.bytes[0]);
        else TermOut.out.append(glyph.bytes, glyph.length);
        const uint8_t attribute = cells[2 * column + 1];
        drawn[2 * column] = cells[2 * column];
        drawn[2 * column + 1] = attribute;
        ++column;
        ++TermDraw.atColumn;
        // The changed cells that follow in the same colours, each one byte
        // of the same character set, need neither a move nor a pen: they
        // are sent as they come. A blank is left to the loop, which may
        // erase a run of them.
        for (; column < ScreenColumns; ++column, ++TermDraw.atColumn) {
            const uint8_t character = cells[2 * column];
            if (cells[2 * column + 1] != attribute || character == ' ' ||
                (character == drawn[2 * column] && attribute == drawn[2 * column + 1]))
                break;
            const Glyph& next = TermEntry.glyphs[character];
            if (next.length != 1 || next.lineDrawing != TermDraw.lineDrawingOn) break;
            TermOut.out.push_back(next.bytes[0]);
            drawn[2 * column] = character;
            drawn[2 * column + 1] = attribute;
        }
        // After the last column the cursor waits to wrap: its place is not known.
        if (TermDraw.atColumn >= ScreenColumns) TermDraw.atRow = TermDraw.atColumn = -1;
    }
}

void SendCursorShape() {
    const Capabilities& caps = TermEntry.caps;
    if (TermDraw.shape == CursorShape::Hidden) {
        Put(caps.cursorHidden);
    } else if (TermEntry.cursorStyle != nullptr) {
        Put(caps.cursorNormal);
        Put(tiparm(TermEntry.cursorStyle, TermDraw.shape == CursorShape::Block ? BlinkingBlock : BlinkingUnderline));
        TermDraw.styleSent = true;
    } else {
        // The Linux console's way: a very visible cursor is a block.
        Put(TermDraw.shape == CursorShape::Block && caps.cursorVisible != nullptr ? caps.cursorVisible
                                                                               : caps.cursorNormal);
    }
    TermDraw.sentShape = TermDraw.shape;
    TermDraw.shapeSent = true;
}

void ShowSizeMessage() {
    char message[96];
    const int length = std::snprintf(message, sizeof message,
                                     "ravnlog needs a terminal of %d x %d; this one is %d x %d",
                                     ScreenColumns, ScreenRows, TermSize.screenColumns, TermSize.screenRows);
    ClearScreen();
    const int column = length < TermSize.screenColumns ? (TermSize.screenColumns - length) / 2 : 0;
    PutAddress(std::max(0, TermSize.screenRows / 2 - 1), column);
    TermOut.out.append(message, static_cast<std::size_t>(std::min(length, TermSize.screenColumns - column)));
    const char* hint = SizeHint();
    const int hintLength = static_cast<int>(std::strlen(hint));
    const int hintColumn = hintLength < TermSize.screenColumns ? (TermSize.screenColumns - hintLength) / 2 : 0;
    PutAddress(std::max(0, TermSize.screenRows / 2), hintColumn);
    TermOut.out.append(hint, static_cast<std::size_t>(std::min(hintLength, TermSize.screenColumns - hintColumn)));
    TermDraw.atRow = TermDraw.atColumn = -1;
    Put(TermEntry.caps.cursorHidden);
    TermDraw.sentShape = CursorShape::Hidden;
    TermDraw.shapeSent = true;
    SendOut();
    TermDraw.drawnValid = false;
}

// Sends what differs in `rows` (bit r for row r), every row when nothing of
// the terminal's screen is known.
void DrawRows(uint32_t rows) {
    if (TermSize.tooSmall) {
        ShowSizeMessage();
        return;
    }
    const uint8_t* video = TermDraw.video;
    if (video == nullptr) return;
    uint8_t* drawn = TermDraw.drawn;
    if (!TermDraw.drawnValid) {
        rows = AllVideoRows;
        // What the cleared screen shows: blanks of PC 07h, or where that
        // cannot be had, something that differs from every cell.
        const bool asBlanks = ClearScreen();
        for (int i = 0; i < VideoBytes; ++i)
            drawn[i] = asBlanks ? (i % 2 == 0 ? ' ' : 0x07) : static_cast<uint8_t>(~video[i]);
        TermDraw.drawnValid = true;
    }
    for (rows &= AllVideoRows; rows != 0; rows &= rows - 1) {
        const int row = std::countr_zero(rows);
        if (std::memcmp(video + row * RowBytes, drawn + row * RowBytes, RowBytes) != 0) DrawRow(row);
    }
    MoveTo(std::clamp(TermDraw.cursorRow, 0, ScreenRows - 1),
           std::clamp(TermDraw.cursorColumn, 0, ScreenColumns - 1));
    if (!TermDraw.shapeSent || TermDraw.sentShape != TermDraw.shape) SendCursorShape();
    if (!SendOut()) TermDraw.drawnValid = false;
}

} // namespace

void TerminalPresent(const uint8_t* video, uint32_t rows, int cursorColumn, int cursorRow, CursorShape shape) {
    if (!TermOut.open) return;
    TermDraw.video = video;
    TermDraw.cursorColumn = cursorColumn;
    TermDraw.cursorRow = cursorRow;
    TermDraw.shape = shape;
    if (ResizePending) {
        ApplySize();
        TermDraw.drawnValid = false;
    }
    DrawRows(rows);
}

void TerminalBell() {
    if (!TermOut.open) return;
    Put(TermEntry.caps.ring); // flash may be padded
    if (!SendOut()) TermDraw.drawnValid = false;
}

void StartDrawing() {
    TermDraw.video = nullptr;
    TermDraw.styleSent = false;
}

void ForgetScreen() {
    TermDraw.drawnValid = false;
    TermDraw.shapeSent = false;
    TermDraw.penKnown = false;
    TermDraw.lineDrawingOn = false;
    TermDraw.atRow = TermDraw.atColumn = -1;
}

void Repaint() {
    TermDraw.drawnValid = false;
    DrawRows(AllVideoRows);
}

void GiveBackCursorShape() {
    if (TermDraw.styleSent) WriteAll(DefaultCursorShape);
    TermDraw.styleSent = false;
}
