// Framed pop-up windows that save and restore what they cover, direct
// screen writes into video memory and console utilities.
#pragma once

#include <cstdint>
#include <string>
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

struct PopupWindow {
    PopupWindow* previous;
    WindowState saved;
    int x1, y1, x2, y2;
    std::string title;
    uint8_t titleAttr, frameAttr;
    std::vector<uint8_t> savedCells;
};
extern PopupWindow* TopPopup;

// A double frame on the screen corners (x1, y1)-(x2, y2) in the colour.
void DrawDoubleFrame(int x1, int y1, int x2, int y2, int colour);

void InitPopups(); // empties the stack (start-up)
void OpenPopup(int x1, int y1, int x2, int y2, std::string_view title, uint8_t titleAttr, uint8_t frameAttr);
void ClosePopup();
// The top pop-up's frame: double while it is the one in use, single while
// another is open over it.
enum class FrameLook { Active, Inactive };
void RedrawTopFrame(FrameLook look);

void WriteTextAt(int x, int y, std::string_view text, uint8_t attr);
void WriteCharsAt(int x, int y, int count, char c, uint8_t attr);
void FillWindow(char c, uint8_t attr);
void SaveWindowArea(std::vector<uint8_t>& buffer);
void RestoreWindowArea(const std::vector<uint8_t>& buffer);
int WindowAreaSize();
void SaveWindowState(WindowState& state);
void RestoreWindowState(const WindowState& state);
void DrawFrame(std::string_view title, const char frame[8], uint8_t titleAttr, uint8_t frameAttr);
void GrowWindow();

void HighlightCell(int x, int y, uint8_t mask);
void HighlightBar(int x, int y, int count, uint8_t mask);
void HideCursor();
void ShowCursor();
int ReadKeyCode();
void FlushKeys();
