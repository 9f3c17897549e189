// Console utilities: highlighting by flipping attribute bits through the
// BIOS, the cursor on and off, and the keyboard read as whole keys.
#pragma once

#include <cstdint>

void HighlightCell(int x, int y, uint8_t mask);
void HighlightBar(int x, int y, int count, uint8_t mask);
void HideCursor();
void ShowCursor();
// A key as one number: a character, or 256 times the scan code of an
// extended key.
int ReadKeyCode();
void FlushKeys();
