// Video memory and the text console drawn into it: window, cursor,
// attribute, writes that wrap and scroll inside the window.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"

// Screen cells lie row by row in VideoRam, two bytes each: the character, then its attribute.
// Console holds the window and cursor as zero-based screen positions, while Window, GotoXY, WhereX
// and WhereY count from 1, the last three from the window's corner. Text output goes through
// WriteText or WriteChar, which move the cursor, wrap at the window's right edge and scroll at its
// bottom. Whatever changes cells also marks their rows in VideoRowsWritten, which
// TakeVideoRowsWritten hands over and clears.
uint8_t VideoRam[VideoBytes];
uint32_t VideoRowsWritten = AllVideoRows;
uint8_t BiosScreenWidth = ScreenColumns;
ConsoleState Console;

namespace {

// With 80 columns, column 5 of row 2 is cell 165, at byte 330.
uint8_t* CellAt(int column, int row) { return VideoRam + (row * ScreenColumns + column) * 2; }

void BlankCells(uint8_t* cells, int count, uint8_t attr) {
    for (int i = 0; i < count; ++i) {
        cells[2 * i] = ' ';
        cells[2 * i + 1] = attr;
    }
}

int WindowWidth() { return Console.windMaxX - Console.windMinX + 1; }

// Rows are copied from the top down, so each is read before it is overwritten. The window's top
// row is lost, and columns beside the window stay as they are. A window of one row is just
// blanked.
void ScrollWindowUp() {
    MarkVideoRows(Console.windMinY, Console.windMaxY);
    for (int row = Console.windMinY; row < Console.windMaxY; ++row)
        std::memmove(CellAt(Console.windMinX, row), CellAt(Console.windMinX, row + 1), WindowWidth() * 2);
    BlankCells(CellAt(Console.windMinX, Console.windMaxY), WindowWidth(), Console.textAttr);
}

void LineFeed() {
    if (Console.cursorY < Console.windMaxY)
        ++Console.cursorY;
    else
        ScrollWindowUp();
}

} // namespace

void BlankScreen() {
    // Covers the whole screen whatever the window is, and leaves window, cursor and current
    // attribute alone.
    BlankCells(VideoRam, ScreenColumns * ScreenRows, 0x07);
    VideoRowsWritten = AllVideoRows;
}

// Taking the rows clears them, so the caller must deal with every row it gets; a second call
// reports only later writes.
uint32_t TakeVideoRowsWritten() {
    const uint32_t rows = VideoRowsWritten;
    VideoRowsWritten = 0;
    return rows;
}

std::vector<std::u32string> ScreenTextLeft() {
    std::vector<std::u32string> lines;
    std::size_t written = 0; // lines up to the last one with text
    for (int row = 0; row <= Console.cursorY && row < ScreenRows; ++row) {
        std::u32string line;
        for (int column = 0; column < ScreenColumns; ++column)
            line.push_back(Cp437ToUnicode(VideoRam[(row * ScreenColumns + column) * 2]));
        while (!line.empty() && line.back() == U' ') line.pop_back();
        // Blank lines before the first text are dropped, those between texts are kept, and the
        // final resize cuts those after the last. Rows blank, A, blank, B, blank give A, blank, B.
        if (line.empty() && lines.empty()) continue;
        lines.push_back(line);
        if (!line.empty()) written = lines.size();
    }
    lines.resize(written);
    return lines;
}

void Window(int x1, int y1, int x2, int y2) {
    // A window that does not fit the screen is ignored, and the old one stays in force with its
    // cursor.
    if (x1 < 1 || y1 < 1 || x2 > ScreenColumns || y2 > ScreenRows || x1 > x2 || y1 > y2) return;
    Console.windMinX = x1 - 1;
    Console.windMinY = y1 - 1;
    Console.windMaxX = x2 - 1;
    Console.windMaxY = y2 - 1;
    Console.cursorX = Console.windMinX;
    Console.cursorY = Console.windMinY;
}

void ClrScr() {
    MarkVideoRows(Console.windMinY, Console.windMaxY);
    for (int row = Console.windMinY; row <= Console.windMaxY; ++row)
        BlankCells(CellAt(Console.windMinX, row), WindowWidth(), Console.textAttr);
    Console.cursorX = Console.windMinX;
    Console.cursorY = Console.windMinY;
}

void GotoXY(int x, int y) {
    const int column = Console.windMinX + x - 1;
    const int row = Console.windMinY + y - 1;
    // A position outside the window leaves the cursor where it was.
    if (x < 1 || y < 1 || column > Console.windMaxX || row > Console.windMaxY) return;
    Console.cursorX = column;
    Console.cursorY = row;
}

int WhereX() { return Console.cursorX - Console.windMinX + 1; }
int WhereY() { return Console.cursorY - Console.windMinY + 1; }

void TextColor(int colour) {
    // Bits 0 to 3 are the foreground, and bit 4 of `colour` becomes the blink bit 7; the
    // background stays. Colour 0x1E on attribute 0x17 gives 0x9E.
    Console.textAttr = (Console.textAttr & 0x70) | (colour & 0x0F) | ((colour & 0x10) ? 0x80 : 0);
}

void TextBackground(int colour) {
    // Keeps foreground and blink: background 1 on attribute 0x07 gives 0x17.
    Console.textAttr = (Console.textAttr & 0x8F) | ((colour & 0x07) << 4);
}

void TextAttrSet(uint8_t attr) { Console.textAttr = attr; }

void WriteChar(char c) {
    switch (c) {
    case '\r':
        Console.cursorX = Console.windMinX;
        return;
    case '\n':
        // A line feed keeps the column, which is why WriteLn sends a carriage return first.
        LineFeed();
        return;
    case '\b':
        // Moves without erasing, and never back to the row above.
        if (Console.cursorX > Console.windMinX) --Console.cursorX;
        return;
    case '\a':
        if (Backend.bell) Backend.bell();
        return;
    default:
        break;
    }
    uint8_t* cell = CellAt(Console.cursorX, Console.cursorY);
    cell[0] = static_cast<uint8_t>(c);
    cell[1] = Console.textAttr;
    MarkVideoRow(Console.cursorY);
    // The wrap comes at once, not with the next character: filling the window's bottom right cell
    // already scrolls it.
    if (Console.cursorX < Console.windMaxX) {
        ++Console.cursorX;
    } else {
        Console.cursorX = Console.windMinX;
        LineFeed();
    }
}

// As WriteChar for each character; the characters that land before the
// window's last column without acting as controls go in one run.
void WriteText(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        uint8_t* cell = CellAt(Console.cursorX, Console.cursorY);
        // A cursor past the window's edge (a frame's) has no room.
        const std::size_t room = static_cast<std::size_t>(std::max(0, Console.windMaxX - Console.cursorX));
        std::size_t run = 0;
        for (; run < room && at + run < text.size(); ++run) {
            const char c = text[at + run];
            if (c == '\r' || c == '\n' || c == '\b' || c == '\a') break;
            cell[2 * run] = static_cast<uint8_t>(c);
            cell[2 * run + 1] = Console.textAttr;
        }
        if (run > 0) {
            MarkVideoRow(Console.cursorY);
            Console.cursorX = static_cast<uint8_t>(Console.cursorX + run);
            at += run;
            continue;
        }
        // Takes exactly one character, a control or one with no room in the run, so the loop
        // always advances.
        WriteChar(text[at++]);
    }
}

void WriteNum(long value, int width) {
    char buffer[32];
    // `width` is a minimum: shorter numbers are padded with blanks on the left, longer ones are
    // written in full.
    std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
    WriteText(buffer);
}

void WriteReal(double value, int width, int decimals) {
    char buffer[64];
    // The buffer bounds the result: text beyond 63 characters is cut.
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    WriteText(buffer);
}

void WriteLn() {
    WriteChar('\r');
    WriteChar('\n');
}

namespace {

// The console's line input; Esc removes the line typed so far, or, when
// escLeaves, gives up the input (false).
bool ReadLine(std::string& line, std::size_t maxLength, bool escLeaves) {
    line.clear();
    for (;;) {
        const int key = ReadKey();
        if (key == KeyExtended) {
            // Takes the scan code that follows; left unread, it would be taken for a typed
            // character.
            ReadKey(); // an extended key has no place in a typed line
            continue;
        }
        if (key == KeyEnter) break;
        if (key == KeyBackspace) {
            if (!line.empty()) {
                line.pop_back();
                // Steps back, overwrites the character with a blank and steps back again, as a
                // backspace alone erases nothing.
                WriteText("\b \b");
            }
        } else if (key == KeyEsc) {
            // Leaves without a new line, with the text typed so far still in `line`.
            if (escLeaves) return false;
            while (!line.empty()) {
                line.pop_back();
                WriteText("\b \b");
            }
        } else if (key >= KeySpace && line.size() < maxLength) {
            line.push_back(static_cast<char>(key));
            WriteChar(static_cast<char>(key));
        }
    }
    WriteLn();
    return true;
}

} // namespace

std::string ReadLn(std::size_t maxLength) {
    std::string line;
    ReadLine(line, maxLength, false);
    return line;
}

bool ReadLnUnlessEsc(std::string& line, std::size_t maxLength) { return ReadLine(line, maxLength, true); }

void BiosSetCursorType(uint8_t startLine, uint8_t endLine) {
    if (startLine & 0x20)
        Console.shape = CursorShape::Hidden;
    else if (endLine - startLine >= 4)
        Console.shape = CursorShape::Block;
    else
        Console.shape = CursorShape::Underline;
}

void BiosReadCharAttr(uint8_t& character, uint8_t& attribute) {
    const uint8_t* cell = CellAt(Console.cursorX, Console.cursorY);
    character = cell[0];
    attribute = cell[1];
}

// Unlike WriteChar, this leaves the cursor in place and stores control codes as characters.
void BiosWriteCharAttr(uint8_t character, uint8_t attribute) {
    uint8_t* cell = CellAt(Console.cursorX, Console.cursorY);
    cell[0] = character;
    cell[1] = attribute;
    MarkVideoRow(Console.cursorY);
}
