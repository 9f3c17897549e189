// Direct writes into video memory at positions inside the console's current
// window, the saving and restoring of that window's cells and of the console
// state, and the frame drawn on the window's border.
#include "console/screen_writes.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"

const char SingleFrame[8] = {'\xDA', '\xC4', '\xBF', '\xB3', '\xB3', '\xC0', '\xC4', '\xD9'};
const char DoubleFrame[8] = {'\xC9', '\xCD', '\xBB', '\xBA', '\xBA', '\xC8', '\xCD', '\xBC'};

namespace {

// The order of the frame characters in SingleFrame and DoubleFrame.
enum FramePart { TopLeft, TopEdge, TopRight, LeftEdge, RightEdge, BottomLeft, BottomEdge, BottomRight };

uint8_t* CellAt(int column, int row) { return VideoRam + (row * BiosScreenWidth + column) * 2; }

int WindowWidth() { return Console.windMaxX - Console.windMinX + 1; }
int WindowHeight() { return Console.windMaxY - Console.windMinY + 1; }

// The first cell of a run at (x, y) of the current window and the number of
// its cells that lie inside the window; 0 when the position is outside.
int ClipRun(int x, int y, int count, uint8_t*& cell) {
    const int column = x - 1 + Console.windMinX;
    const int row = y - 1 + Console.windMinY;
    if (x < 1 || y < 1 || column > Console.windMaxX || row > Console.windMaxY) return 0;
    cell = CellAt(column, row);
    MarkVideoRow(row);
    return std::clamp(count, 0, Console.windMaxX - column + 1);
}

} // namespace

void WriteTextAt(int x, int y, std::string_view text, uint8_t attr) {
    uint8_t* cell = nullptr;
    const int count = ClipRun(x, y, static_cast<int>(text.size()), cell);
    for (int i = 0; i < count; ++i) {
        cell[2 * i] = static_cast<uint8_t>(text[i]);
        cell[2 * i + 1] = attr;
    }
}

void WriteCharsAt(int x, int y, int count, char c, uint8_t attr) {
    uint8_t* cell = nullptr;
    const int cells = ClipRun(x, y, count, cell);
    for (int i = 0; i < cells; ++i) {
        cell[2 * i] = static_cast<uint8_t>(c);
        cell[2 * i + 1] = attr;
    }
}

int WindowAreaSize() { return WindowWidth() * WindowHeight() * 2; }

void SaveWindowArea(std::vector<uint8_t>& buffer) {
    const int rowBytes = WindowWidth() * 2;
    buffer.resize(WindowAreaSize());
    uint8_t* out = buffer.data();
    for (int row = Console.windMinY; row <= Console.windMaxY; ++row, out += rowBytes)
        std::memcpy(out, CellAt(Console.windMinX, row), rowBytes);
}

void RestoreWindowArea(const std::vector<uint8_t>& buffer) {
    const int rowBytes = WindowWidth() * 2;
    const uint8_t* in = buffer.data();
    std::size_t left = buffer.size();
    for (int row = Console.windMinY; row <= Console.windMaxY && left > 0; ++row) {
        const std::size_t bytes = std::min<std::size_t>(left, rowBytes);
        std::memcpy(CellAt(Console.windMinX, row), in, bytes);
        MarkVideoRow(row);
        in += bytes;
        left -= bytes;
    }
}

void SaveWindowState(WindowState& state) {
    state.minX = Console.windMinX;
    state.minY = Console.windMinY;
    state.maxX = Console.windMaxX;
    state.maxY = Console.windMaxY;
    state.cursorX = static_cast<uint8_t>(WhereX());
    state.cursorY = static_cast<uint8_t>(WhereY());
    state.textAttr = Console.textAttr;
}

// The cursor is set without the window check of GotoXY: right after
// DrawFrame it stands on the frame, outside the window, and comes back there.
void RestoreWindowState(const WindowState& state) {
    Window(state.minX + 1, state.minY + 1, state.maxX + 1, state.maxY + 1);
    Console.cursorX = static_cast<uint8_t>(state.minX + state.cursorX - 1);
    Console.cursorY = static_cast<uint8_t>(state.minY + state.cursorY - 1);
    TextAttrSet(state.textAttr);
}

void DrawFrame(std::string_view title, const char frame[8], uint8_t titleAttr, uint8_t frameAttr) {
    const int width = WindowWidth();
    const int height = WindowHeight();
    title = title.substr(0, MaxTitleLength);
    WriteCharsAt(1, 1, 1, frame[TopLeft], frameAttr);
    WriteCharsAt(2, 1, width - 2, frame[TopEdge], frameAttr);
    WriteCharsAt(width, 1, 1, frame[TopRight], frameAttr);
    title = title.substr(0, std::max(width - 2, 0));
    WriteTextAt((width - static_cast<int>(title.size())) / 2 + 1, 1, title, titleAttr);
    for (int row = 2; row <= height - 1; ++row) {
        WriteCharsAt(1, row, 1, frame[LeftEdge], frameAttr);
        WriteCharsAt(width, row, 1, frame[RightEdge], frameAttr);
    }
    WriteCharsAt(1, height, 1, frame[BottomLeft], frameAttr);
    WriteCharsAt(2, height, width - 2, frame[BottomEdge], frameAttr);
    WriteCharsAt(width, height, 1, frame[BottomRight], frameAttr);
    ++Console.windMinX;
    ++Console.windMinY;
    --Console.windMaxX;
    --Console.windMaxY;
}
