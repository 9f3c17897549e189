// The stack of framed pop-up windows. Each one keeps the cells it covers and
// the console state of before its opening, and gives both back on closing.
#include <algorithm>

#include "console/popup.h"
#include "platform/dos.h"
#include "platform/state_resets.h"

PopupWindow* TopPopup = nullptr;

namespace {

// Draws the frame of a pop-up on its outer rectangle; the console's window,
// cursor and attribute are as before afterwards.
void DrawPopupFrame(const PopupWindow& popup, const char frame[8], uint8_t titleAttr) {
    WindowState state;
    SaveWindowState(state);
    Window(popup.x1, popup.y1, popup.x2, popup.y2);
    DrawFrame(popup.title, frame, titleAttr, popup.frameAttr);
    RestoreWindowState(state);
}

} // namespace

void InitPopups() {
    while (TopPopup) {
        PopupWindow* below = TopPopup->previous;
        delete TopPopup;
        TopPopup = below;
    }
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(InitPopups);
} // namespace

// A rectangle off the screen or without an inside cell is moved onto the
// screen and widened to one inside cell, so that the frame always closes.
void OpenPopup(int x1, int y1, int x2, int y2, std::string_view title, uint8_t titleAttr, uint8_t frameAttr) {
    title = title.substr(0, MaxTitleLength);
    RedrawTopFrame(FrameLook::Inactive);
    auto* popup = new PopupWindow;
    popup->previous = TopPopup;
    popup->x1 = std::clamp(x1, 1, ScreenColumns - 2);
    popup->y1 = std::clamp(y1, 1, ScreenRows - 2);
    popup->x2 = std::clamp(x2, popup->x1 + 2, ScreenColumns);
    popup->y2 = std::clamp(y2, popup->y1 + 2, ScreenRows);
    SaveWindowState(popup->saved);
    popup->title = title;
    popup->titleAttr = titleAttr;
    popup->frameAttr = frameAttr;
    Window(popup->x1, popup->y1, popup->x2, popup->y2);
    SaveWindowArea(popup->savedCells);
    DrawFrame(popup->title, DoubleFrame, titleAttr, frameAttr);
    TopPopup = popup;
}

void ClosePopup() {
    PopupWindow* popup = TopPopup;
    if (!popup) return;
    // Onto the outer rectangle, whatever window the caller left.
    Window(popup->x1, popup->y1, popup->x2, popup->y2);
    RestoreWindowArea(popup->savedCells);
    RestoreWindowState(popup->saved);
    TopPopup = popup->previous;
    delete popup;
    RedrawTopFrame(FrameLook::Active);
}

void RedrawTopFrame(FrameLook look) {
    if (!TopPopup) return;
    if (look == FrameLook::Active)
        DrawPopupFrame(*TopPopup, DoubleFrame, TopPopup->titleAttr);
    else
        DrawPopupFrame(*TopPopup, SingleFrame, TopPopup->frameAttr);
}

void DrawDoubleFrame(int x1, int y1, int x2, int y2, int colour) {
    TextColor(colour);
    GotoXY(x1, y1);
    WriteText("\xC9" + std::string(x2 - x1 - 1, '\xCD') + "\xBB");
    for (int row = y1 + 1; row < y2; ++row) {
        GotoXY(x2, row);
        WriteChar('\xBA');
    }
    GotoXY(x2, y2);
    WriteChar('\xBC');
    GotoXY(x1, y2);
    WriteText("\xC8" + std::string(x2 - x1 - 1, '\xCD'));
    for (int row = y1 + 1; row < y2; ++row) {
        GotoXY(x1, row);
        WriteChar('\xBA');
    }
}
