#include "windows/console_keys.h"

#include <windows.h>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace {

// The console's virtual keys of the PC's named keys.
struct VirtualKey {
    uint16_t virtualKey;
    PcKey key;
};
constexpr VirtualKey VirtualKeys[] = {
    {VK_UP, PcKey::Up}, {VK_DOWN, PcKey::Down}, {VK_LEFT, PcKey::Left}, {VK_RIGHT, PcKey::Right},
    {VK_HOME, PcKey::Home}, {VK_END, PcKey::End}, {VK_PRIOR, PcKey::PgUp}, {VK_NEXT, PcKey::PgDn},
    {VK_INSERT, PcKey::Ins}, {VK_DELETE, PcKey::Del}, {VK_CLEAR, PcKey::Keypad5}, {VK_F1, PcKey::F1},
    {VK_F2, PcKey::F2}, {VK_F3, PcKey::F3}, {VK_F4, PcKey::F4}, {VK_F5, PcKey::F5}, {VK_F6, PcKey::F6},
    {VK_F7, PcKey::F7}, {VK_F8, PcKey::F8}, {VK_F9, PcKey::F9}, {VK_F10, PcKey::F10}, {VK_F11, PcKey::F11},
    {VK_F12, PcKey::F12},
    {VK_RETURN, PcKey::Enter}, // the keypad's Enter too
    {VK_TAB, PcKey::Tab}, {VK_BACK, PcKey::Backspace}, {VK_ESCAPE, PcKey::Esc},
};

// The PC's scan codes are below 80h (from 80h on its keyboard reports a
// release): a code beyond gives no key.
constexpr uint16_t ScanCodeEnd = 0x80;

bool PutNamedKey(uint16_t virtualKey, PcModifier modifier, std::vector<uint8_t>& out) {
    for (const VirtualKey& entry : VirtualKeys)
        if (entry.virtualKey == virtualKey) {
            PutKeyCode(KeyCodeOf(entry.key, modifier), out);
            return true;
        }
    return false;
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
    if (PutNamedKey(key.virtualKey, StrongestModifier(shift, ctrl, alt), out)) return;
    // Alt with a key of the typing area: the code of its key.
    if (alt) {
        if (key.scanCode < ScanCodeEnd) PutKeyCode(Extended(AltScanOfKey(key.scanCode)), out);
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
