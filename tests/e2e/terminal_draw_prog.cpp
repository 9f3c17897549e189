// Draws a screen of coloured text, then a double-line box with a title over
// it, then the screen without the box again; a key moves on each time.
#include <cstdint>
#include <cstring>

#include "posix/terminal.h"

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr uint8_t TextColour = 0x17;  // light grey on blue
constexpr uint8_t FrameColour = 0x4F; // white on red
constexpr uint8_t TitleColour = 0x4E; // yellow on red
constexpr uint8_t InsideColour = 0x70; // black on light grey

// Column and row count from 0 and must lie on the screen, as nothing is checked here. Each cell is
// a character byte followed by its colour: column 22, row 12 is at byte (12 * 80 + 22) * 2 = 1964.
void Put(uint8_t* video, int column, int row, uint8_t character, uint8_t colour) {
    video[(row * Columns + column) * 2] = character;
    video[(row * Columns + column) * 2 + 1] = colour;
}

void PutText(uint8_t* video, int column, int row, const char* text, uint8_t colour) {
    for (; *text != '\0'; ++text) Put(video, column++, row, static_cast<uint8_t>(*text), colour);
}

void FillText(uint8_t* video) {
    const char* words = "Row %% of the screen text under the box, QSO log SP9ABC DL1XYZ ";
    const std::size_t length = std::strlen(words);
    // Each row starts 7 characters further into the 63-character phrase, so rows differ and a
    // misplaced one shows; row 9 starts like row 0 again.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            Put(video, column, row, static_cast<uint8_t>(words[(row * 7 + column) % length]), TextColour);
}

void DrawBox(uint8_t* video, int left, int top, int right, int bottom, const char* title) {
    for (int row = top + 1; row < bottom; ++row)
        for (int column = left + 1; column < right; ++column) Put(video, column, row, ' ', InsideColour);
    // Both edges stop short of the corners, which get their own code page 437 characters below.
    for (int column = left + 1; column < right; ++column) {
        Put(video, column, top, 0xCD, FrameColour);
        Put(video, column, bottom, 0xCD, FrameColour);
    }
    for (int row = top + 1; row < bottom; ++row) {
        Put(video, left, row, 0xBA, FrameColour);
        Put(video, right, row, 0xBA, FrameColour);
    }
    Put(video, left, top, 0xC9, FrameColour);
    Put(video, right, top, 0xBB, FrameColour);
    Put(video, left, bottom, 0xC8, FrameColour);
    Put(video, right, bottom, 0xBC, FrameColour);
    // Centred over the full width, after the edge it overwrites: for columns 20 to 59 and 11
    // characters, 20 + (40 - 11) / 2 = 34.
    const int titleColumn = left + (right - left + 1 - static_cast<int>(std::strlen(title))) / 2;
    PutText(video, titleColumn, top, title, TitleColour);
    PutText(video, left + 2, top + 4, "Inside the box", InsideColour);
}

void WaitForKey() {
    unsigned char bytes[64];
    // A result of 0 means nothing was read, so it asks again; any other result ends the wait.
    // Bytes read together count as one key.
    while (TerminalReadBytes(bytes, sizeof bytes, -1) == 0) {
    }
}

} // namespace

int main() {
    if (!TerminalOpen()) return 1;
    uint8_t plain[Columns * Rows * 2];
    FillText(plain);
    // The box goes into a copy, so plain can bring back the covered text later.
    uint8_t boxed[sizeof plain];
    std::memcpy(boxed, plain, sizeof plain);
    DrawBox(boxed, 20, 8, 59, 16, " DRAW TEST ");
    // The cursor lands on the first letter of the text inside the box: column 20 + 2, row 8 + 4.
    TerminalPresent(boxed, AllVideoRows, 22, 12, CursorShape::Block);
    WaitForKey();
    TerminalPresent(plain, AllVideoRows, 0, 24, CursorShape::Underline);
    WaitForKey();
    TerminalClose();
    return 0;
}
