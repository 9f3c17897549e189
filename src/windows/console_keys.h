// A Windows console key event as the PC keyboard buffer holds the key: an
// ordinary key is its code page 437 character, an extended key 0 and then
// its scan code (Up = 0, 48h).
#pragma once

#include <cstdint>
#include <vector>

// The fields of a KEY_EVENT_RECORD that tell the key (key-down events only).
struct ConsoleKey {
    uint16_t virtualKey;
    uint16_t scanCode;
    char16_t character;
    uint32_t controlState; // LEFT_ALT_PRESSED, SHIFT_PRESSED, ... of wincon.h
};

// Appends the key's bytes to `out`; nothing for a key the PC has no code
// for (a modifier alone, a character outside code page 437).
void TranslateConsoleKey(const ConsoleKey& key, std::vector<uint8_t>& out);
