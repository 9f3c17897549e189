// Framed pop-up windows that save and restore what they cover.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_writes.h"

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
