// Direct writes into video memory at positions inside the console's current
// window, the saving and restoring of that window's cells and of the console
// state, and the frame drawn on the window's border.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct WindowState {
    uint8_t minX, minY, maxX, maxY; // 0-based screen corners
    uint8_t cursorX, cursorY;       // 1-based in that window
    uint8_t textAttr;
};

extern const char SingleFrame[8]; // corners and edges, code page 437
extern const char DoubleFrame[8];

constexpr std::size_t MaxTitleLength = 63; // a longer title keeps its first 63 characters

void WriteTextAt(int x, int y, std::string_view text, uint8_t attr);
void WriteCharsAt(int x, int y, int count, char c, uint8_t attr);
void SaveWindowArea(std::vector<uint8_t>& buffer);
void RestoreWindowArea(const std::vector<uint8_t>& buffer);
int WindowAreaSize();
void SaveWindowState(WindowState& state);
void RestoreWindowState(const WindowState& state);
// The frame on the window's border, the title centred on its top edge; the
// window shrinks to the frame's inside.
void DrawFrame(std::string_view title, const char frame[8], uint8_t titleAttr, uint8_t frameAttr);
