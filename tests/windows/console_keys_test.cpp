// Console key events as the PC keyboard buffer holds them, for the keys a
// real Windows console reports and Wine in a terminal does not: the keypad's
// Enter, AltGr, Shift and Ctrl with the extended keys, repeats of a held key.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "windows/console_keys.h"

namespace {

// One key event with the bytes a program reading the PC keyboard buffer should get for it.
struct KeyCase {
    const char* what;
    // Filled in the order virtual key, scan code, UTF-16 character, control key state; the
    // character is 0 for keys that type none.
    ConsoleKey key;
    // One byte for a plain character, 0 and then a second byte for an extended key, empty when the
    // key must yield nothing.
    std::vector<uint8_t> bytes;
};

constexpr uint32_t Enhanced = ENHANCED_KEY;
constexpr uint32_t LeftAlt = LEFT_ALT_PRESSED;
constexpr uint32_t RightAlt = RIGHT_ALT_PRESSED;
constexpr uint32_t LeftCtrl = LEFT_CTRL_PRESSED;
constexpr uint32_t Shift = SHIFT_PRESSED;

// Modifiers select the second byte of an extended key: F1 has scan code 0x3B and gives 0x3B alone
// but 0x54 with Shift, while Alt-F4 turns 0x3E into 0x6B. Right Alt together with left Ctrl is
// AltGr, so the typed character counts, as '@' does; right Alt alone acts as plain Alt and gives 0
// and the scan code.
const KeyCase Cases[] = {
    {"a", {'A', 0x1E, u'a', 0}, {'a'}},
    {"Shift-a", {'A', 0x1E, u'A', Shift}, {'A'}},
    {"Enter", {VK_RETURN, 0x1C, u'\r', 0}, {13}},
    {"keypad Enter", {VK_RETURN, 0x1C, u'\r', Enhanced}, {13}},
    {"Ctrl-Enter", {VK_RETURN, 0x1C, u'\n', LeftCtrl}, {10}},
    {"Ctrl-J", {'J', 0x24, u'\n', LeftCtrl}, {10}},
    {"Ctrl-C as a key", {'C', 0x2E, 3, LeftCtrl}, {3}},
    {"Backspace", {VK_BACK, 0x0E, 8, 0}, {8}},
    {"Tab", {VK_TAB, 0x0F, 9, 0}, {9}},
    {"Shift-Tab", {VK_TAB, 0x0F, 9, Shift}, {0, 0x0F}},
    {"Esc", {VK_ESCAPE, 0x01, 27, 0}, {27}},
    {"grey Home", {VK_HOME, 0x47, 0, Enhanced}, {0, 0x47}},
    {"keypad Home", {VK_HOME, 0x47, 0, 0}, {0, 0x47}},
    {"Shift-End", {VK_END, 0x4F, 0, Enhanced | Shift}, {0, 0x4F}},
    {"Ctrl-Home, right Ctrl", {VK_HOME, 0x47, 0, Enhanced | RIGHT_CTRL_PRESSED}, {0, 0x77}},
    {"Ctrl-End", {VK_END, 0x4F, 0, Enhanced | LeftCtrl}, {0, 0x75}},
    {"Del", {VK_DELETE, 0x53, 0, Enhanced}, {0, 0x53}},
    {"F1", {VK_F1, 0x3B, 0, 0}, {0, 0x3B}},
    {"Shift-F1", {VK_F1, 0x3B, 0, Shift}, {0, 0x54}},
    {"Ctrl-F10", {VK_F10, 0x44, 0, LeftCtrl}, {0, 0x67}},
    {"Alt-F4", {VK_F4, 0x3E, 0, LeftAlt}, {0, 0x6B}},
    {"Alt-F8", {VK_F8, 0x42, 0, LeftAlt}, {0, 0x6F}},
    {"F11", {VK_F11, 0x57, 0, 0}, {0, 0x85}},
    {"Alt-F12", {VK_F12, 0x58, 0, LeftAlt}, {0, 0x8C}},
    {"Alt-X", {'X', 0x2D, u'x', LeftAlt}, {0, 0x2D}},
    {"Alt-X, right Alt alone", {'X', 0x2D, u'x', RightAlt}, {0, 0x2D}},
    {"Alt-Shift-S", {'S', 0x1F, u'S', LeftAlt | Shift}, {0, 0x1F}},
    {"Alt-1", {'1', 0x02, u'1', LeftAlt}, {0, 0x78}},
    {"Alt-=", {VK_OEM_PLUS, 0x0D, u'=', LeftAlt}, {0, 0x83}},
    {"AltGr-a on a Polish keyboard", {'A', 0x1E, u'\u0105', RightAlt | LeftCtrl}, {}}, // no such byte in 437
    {"AltGr-Q on a German keyboard", {'Q', 0x10, u'@', RightAlt | LeftCtrl}, {'@'}},
    {"ä, a character of code page 437", {VK_OEM_7, 0x28, u'\u00E4', 0}, {0x84}},
    {"Shift alone", {VK_SHIFT, 0x2A, 0, Shift}, {}},
    {"Alt alone", {VK_MENU, 0x38, 0, LeftAlt}, {}},
};

TEST(ConsoleKeys, EveryKeyAsThePcKeyboardGivesIt) {
    for (const KeyCase& c : Cases) {
        // A fresh vector per row keeps bytes from one key out of the next comparison.
        std::vector<uint8_t> out;
        TranslateConsoleKey(c.key, out);
        // EXPECT_EQ lets the remaining rows run after a mismatch, and the label tells which row
        // failed.
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

} // namespace
