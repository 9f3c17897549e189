#include "windows/console_keys.h"

#include <windows.h>

#include "platform/cp437.h"

namespace {

// The PC's scan codes of the extended keys, plain and with Shift, Ctrl and
// Alt; 0 where the PC gives no key.
struct ExtendedKey {
    uint16_t virtualKey;
    uint8_t plain, shift, ctrl, alt;
};
constexpr ExtendedKey ExtendedKeys[] = {
    {VK_UP, 0x48, 0x48, 0x8D, 0x98},    {VK_DOWN, 0x50, 0x50, 0x91, 0xA0},
    {VK_LEFT, 0x4B, 0x4B, 0x73, 0x9B},  {VK_RIGHT, 0x4D, 0x4D, 0x74, 0x9D},
    {VK_HOME, 0x47, 0x47, 0x77, 0x97},  {VK_END, 0x4F, 0x4F, 0x75, 0x9F},
    {VK_PRIOR, 0x49, 0x49, 0x84, 0x99}, {VK_NEXT, 0x51, 0x51, 0x76, 0xA1},
    {VK_INSERT, 0x52, 0x52, 0x92, 0xA2}, {VK_DELETE, 0x53, 0x53, 0x93, 0xA3},
    {VK_CLEAR, 0x4C, 0x4C, 0x8F, 0x00}, // keypad 5 without Num Lock
    {VK_F11, 0x85, 0x87, 0x89, 0x8B},   {VK_F12, 0x86, 0x88, 0x8A, 0x8C},
};

void PutExtended(uint8_t scan, std::vector<uint8_t>& out) {
    if (scan == 0) return;
    out.push_back(0);
    out.push_back(scan);
}

// F1..F10 follow one another in each of the four rows.
bool PutFunctionKey(uint16_t virtualKey, bool shift, bool ctrl, bool alt, std::vector<uint8_t>& out) {
    if (virtualKey < VK_F1 || virtualKey > VK_F10) return false;
    const int n = virtualKey - VK_F1;
    PutExtended(static_cast<uint8_t>((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n), out);
    return true;
}

bool PutExtendedKey(uint16_t virtualKey, bool shift, bool ctrl, bool alt, std::vector<uint8_t>& out) {
    for (const ExtendedKey& key : ExtendedKeys)
        if (key.virtualKey == virtualKey) {
            PutExtended(alt ? key.alt : ctrl ? key.ctrl : shift ? key.shift : key.plain, out);
            return true;
        }
    return PutFunctionKey(virtualKey, shift, ctrl, alt, out);
}

// Alt with a key of the typing area: its own scan code, as the PC gives it,
// but Alt-1 .. Alt-= of the top row have codes of their own (78h-83h).
void PutAltKey(uint16_t scanCode, std::vector<uint8_t>& out) {
    if (scanCode >= 0x02 && scanCode <= 0x0D) PutExtended(static_cast<uint8_t>(scanCode + 0x76), out);
    else if (scanCode < 0x80) PutExtended(static_cast<uint8_t>(scanCode), out);
}

bool IsModifierAlone(uint16_t virtualKey) {
    switch (virtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS: return true;
    default: return false;
    }
}

} // namespace

void TranslateConsoleKey(const ConsoleKey& key, std::vector<uint8_t>& out) {
    if (IsModifierAlone(key.virtualKey)) return;
    const bool ctrlDown = key.controlState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    const bool altDown = key.controlState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
    // AltGr (right Alt with Ctrl) types the characters of a national
    // layout: the character counts, not the modifiers.
    const bool altGr = (key.controlState & RIGHT_ALT_PRESSED) && (key.controlState & LEFT_CTRL_PRESSED) &&
                       key.character >= 0x20;
    const bool alt = altDown && !altGr;
    const bool ctrl = ctrlDown && !altGr;
    const bool shift = key.controlState & SHIFT_PRESSED;
    if (PutExtendedKey(key.virtualKey, shift, ctrl, alt, out)) return;
    switch (key.virtualKey) {
    case VK_RETURN: // the keypad's Enter too
        if (alt) PutExtended(0x1C, out);
        else out.push_back(ctrl ? 10 : 13);
        return;
    case VK_TAB:
        if (alt) PutExtended(0xA5, out);
        else if (ctrl) PutExtended(0x94, out);
        else if (shift) PutExtended(0x0F, out);
        else out.push_back(9);
        return;
    case VK_BACK:
        if (alt) PutExtended(0x0E, out);
        else out.push_back(ctrl ? 0x7F : 8);
        return;
    case VK_ESCAPE:
        if (alt) PutExtended(0x01, out);
        else out.push_back(27);
        return;
    default:
        break;
    }
    if (alt) {
        PutAltKey(key.scanCode, out);
        return;
    }
    const char16_t c = key.character;
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return;
    if (c < 0x80) {
        out.push_back(static_cast<uint8_t>(c));
        return;
    }
    if (const int byte = UnicodeToCp437(c); byte > 0) out.push_back(static_cast<uint8_t>(byte));
}
