// Console utilities: highlighting by flipping attribute bits through the
// BIOS, the cursor on and off, and the keyboard read as whole keys.
#include "console/console_utils.h"

#include "platform/dos.h"
#include "platform/pc_keys.h"

void HighlightCell(int x, int y, uint8_t mask) {
    GotoXY(x, y); // a position outside the window leaves the cursor where it is
    uint8_t character = 0;
    uint8_t attribute = 0;
    BiosReadCharAttr(character, attribute);
    BiosWriteCharAttr(character, attribute ^ mask);
}

void HighlightBar(int x, int y, int count, uint8_t mask) {
    for (int i = 0; i < count; ++i) HighlightCell(x + i, y, mask);
}

void HideCursor() { BiosSetCursorType(0x20, 0x20); }

void ShowCursor() { BiosSetCursorType(6, 7); }

int ReadKeyCode() {
    const int key = ReadKey();
    return key == KeyExtended ? Extended(ReadKey()) : key;
}

void FlushKeys() {
    while (KeyPressed()) ReadKey();
}
