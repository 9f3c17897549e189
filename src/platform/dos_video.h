// Video memory, the text console on it and the BIOS video service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The text cursor as the BIOS cursor type draws it.
enum class CursorShape : uint8_t { Hidden, Underline, Block };

// ---- Video memory: 80 x 25 cells, cell i = character at 2i, attribute at 2i + 1.
constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int VideoBytes = ScreenColumns * ScreenRows * 2;
extern uint8_t VideoRam[VideoBytes];
extern uint8_t BiosScreenWidth; // byte 0040:004A, always 80

// The rows of video memory written since the screen was last shown, bit r
// for row r: every write into VideoRam marks its rows, so that showing the
// screen compares only those with what is shown.
extern uint32_t VideoRowsWritten;
constexpr uint32_t AllVideoRows = (uint32_t{1} << ScreenRows) - 1;
inline void MarkVideoRows(int first, int last) {
    VideoRowsWritten |= (uint32_t{2} << last) - (uint32_t{1} << first);
}
inline void MarkVideoRow(int row) { VideoRowsWritten |= uint32_t{1} << row; }

// ---- Text console: current window, cursor, attribute (Turbo-Pascal-like).
struct ConsoleState {
    uint8_t windMinX = 0, windMinY = 0;   // top-left corner, 0-based screen column/row
    uint8_t windMaxX = 79, windMaxY = 24; // bottom-right corner
    uint8_t cursorX = 0, cursorY = 0;     // 0-based screen position of the cursor
    uint8_t textAttr = 0x07;
    uint8_t normAttr = 0x07;              // attribute at program start
    CursorShape shape = CursorShape::Underline;
};
extern ConsoleState Console;

void Window(int x1, int y1, int x2, int y2); // 1-based screen corners; cursor to (1, 1)
void ClrScr();                               // current window, current attribute
void GotoXY(int x, int y);                   // 1-based inside the window; outside: ignored
int WhereX();
int WhereY();
void TextColor(int colour);      // foreground 0..15, +16 blink
void TextBackground(int colour); // background 0..7
void TextAttrSet(uint8_t attr);
void WriteChar(char c);          // CR, LF, BS and BEL act as control characters
void WriteText(std::string_view text);
void WriteNum(long value, int width = 0);                // right-aligned in width
void WriteReal(double value, int width, int decimals);   // fixed decimals, right-aligned
void WriteLn();
std::string ReadLn(std::size_t maxLength = 127);         // echoed line input
bool ReadLnUnlessEsc(std::string& line, std::size_t maxLength = 127); // false: Esc, nothing kept

// ---- BIOS video service 10h.
void BiosSetCursorType(uint8_t startLine, uint8_t endLine); // 01h; start bit 5 hides it
void BiosReadCharAttr(uint8_t& character, uint8_t& attribute); // 08h, at the cursor
void BiosWriteCharAttr(uint8_t character, uint8_t attribute);  // 09h, one cell at the cursor
