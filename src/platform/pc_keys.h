// The PC keyboard, written down once. The DOS keyboard buffer holds an
// ordinary key as its character and an extended key as KeyExtended and then
// its scan code; a key code (what ReadKeyCode gives) is the character, or the
// scan code times 256. The back ends (the terminal, the Windows console, the
// headless scripts) make their keys from the tables here, and the editors
// and commands name the keys they test by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Ordinary keys by their characters, and the byte before a scan code.
enum : int {
    KeyExtended = 0,
    KeyCtrlC = 3,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyCtrlEnter = 10, // Ctrl-J too
    KeyEnter = 13,
    KeyEsc = 27,
    KeySpace = 32,
    KeyCtrlBackspace = 0x7F,
};

// The key code of the extended key of scan code `scan`; the codes below
// the first of them are characters.
constexpr int Extended(int scan) { return scan << 8; }
constexpr int FirstExtendedCode = Extended(1);

// The modifiers as the PC counts them: of those held only the strongest
// (Alt, then Ctrl, then Shift) changes a key.
enum class PcModifier : uint8_t { None, Shift, Ctrl, Alt };
constexpr std::size_t PcModifierCount = 4;
constexpr PcModifier StrongestModifier(bool shift, bool ctrl, bool alt) {
    return alt ? PcModifier::Alt : ctrl ? PcModifier::Ctrl : shift ? PcModifier::Shift : PcModifier::None;
}

// The keys the PC has names for, in the order of NamedKeys. Keypad5 is the
// keypad's 5 without Num Lock.
enum class PcKey : uint8_t {
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Keypad5,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Enter, Tab, Backspace, Esc,
};

// A named key: its name in the headless scripts, and its key code plain
// and with Shift, Ctrl and Alt (PcModifier's order); 0 where the PC gives
// no key.
struct NamedKey {
    std::string_view name;
    uint16_t codes[PcModifierCount];
};
inline constexpr NamedKey NamedKeys[] = {
    {"Up", {Extended(0x48), Extended(0x48), Extended(0x8D), Extended(0x98)}},
    {"Down", {Extended(0x50), Extended(0x50), Extended(0x91), Extended(0xA0)}},
    {"Left", {Extended(0x4B), Extended(0x4B), Extended(0x73), Extended(0x9B)}},
    {"Right", {Extended(0x4D), Extended(0x4D), Extended(0x74), Extended(0x9D)}},
    {"Home", {Extended(0x47), Extended(0x47), Extended(0x77), Extended(0x97)}},
    {"End", {Extended(0x4F), Extended(0x4F), Extended(0x75), Extended(0x9F)}},
    {"PgUp", {Extended(0x49), Extended(0x49), Extended(0x84), Extended(0x99)}},
    {"PgDn", {Extended(0x51), Extended(0x51), Extended(0x76), Extended(0xA1)}},
    {"Ins", {Extended(0x52), Extended(0x52), Extended(0x92), Extended(0xA2)}},
    {"Del", {Extended(0x53), Extended(0x53), Extended(0x93), Extended(0xA3)}},
    {"KP5", {Extended(0x4C), Extended(0x4C), Extended(0x8F), 0}},
    {"F1", {Extended(0x3B), Extended(0x54), Extended(0x5E), Extended(0x68)}},
    {"F2", {Extended(0x3C), Extended(0x55), Extended(0x5F), Extended(0x69)}},
    {"F3", {Extended(0x3D), Extended(0x56), Extended(0x60), Extended(0x6A)}},
    {"F4", {Extended(0x3E), Extended(0x57), Extended(0x61), Extended(0x6B)}},
    {"F5", {Extended(0x3F), Extended(0x58), Extended(0x62), Extended(0x6C)}},
    {"F6", {Extended(0x40), Extended(0x59), Extended(0x63), Extended(0x6D)}},
    {"F7", {Extended(0x41), Extended(0x5A), Extended(0x64), Extended(0x6E)}},
    {"F8", {Extended(0x42), Extended(0x5B), Extended(0x65), Extended(0x6F)}},
    {"F9", {Extended(0x43), Extended(0x5C), Extended(0x66), Extended(0x70)}},
    {"F10", {Extended(0x44), Extended(0x5D), Extended(0x67), Extended(0x71)}},
    {"F11", {Extended(0x85), Extended(0x87), Extended(0x89), Extended(0x8B)}},
    {"F12", {Extended(0x86), Extended(0x88), Extended(0x8A), Extended(0x8C)}},
    {"Enter", {KeyEnter, KeyEnter, KeyCtrlEnter, Extended(0x1C)}},
    {"Tab", {KeyTab, Extended(0x0F), Extended(0x94), Extended(0xA5)}},
    {"BS", {KeyBackspace, KeyBackspace, KeyCtrlBackspace, Extended(0x0E)}},
    {"Esc", {KeyEsc, KeyEsc, KeyEsc, Extended(0x01)}},
};

// The key code of a named key with a modifier.
constexpr int KeyCodeOf(PcKey key, PcModifier modifier = PcModifier::None) {
    return NamedKeys[static_cast<std::size_t>(key)].codes[static_cast<std::size_t>(modifier)];
}
constexpr int ScanOf(PcKey key, PcModifier modifier = PcModifier::None) { return KeyCodeOf(key, modifier) >> 8; }

// The typing area as it types unshifted (the US layout), row by row, with
// the scan code of each row's first key; the keys of a row follow on.
struct TypingRow {
    std::string_view keys;
    uint8_t firstScan;
};
inline constexpr TypingRow TypingRows[] = {
    {"1234567890-=", 0x02},
    {"qwertyuiop[]", 0x10},
    {"asdfghjkl;'`", 0x1E},
    {"\\zxcvbnm,./", 0x2B},
};

// The scan code of the typing-area key that types `c` (a letter in either
// case), 0 for none.
constexpr int TypingScan(char32_t c) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    for (const TypingRow& row : TypingRows)
        for (std::size_t i = 0; i < row.keys.size(); ++i)
            if (static_cast<unsigned char>(row.keys[i]) == c) return row.firstScan + static_cast<int>(i);
    return 0;
}

// Alt with the typing-area key of scan code `scan` gives that scan code,
// but the top row (the digits, - and =) has codes of its own.
constexpr int AltTopRowFirstScan = 0x78;
constexpr int AltScanOfKey(int scan) {
    const TypingRow& top = TypingRows[0];
    const int last = top.firstScan + static_cast<int>(top.keys.size()) - 1;
    return scan >= top.firstScan && scan <= last ? scan - top.firstScan + AltTopRowFirstScan : scan;
}
// The scan code of Alt with the key that types `c`; 0 for none.
constexpr int AltScan(char32_t c) {
    const int scan = TypingScan(c);
    return scan == 0 ? 0 : AltScanOfKey(scan);
}

// The scan codes the editors and commands test, and Ctrl-2, the NUL the
// PC gives as an extended key (as Ctrl-@).
enum : int {
    ScanUp = ScanOf(PcKey::Up),
    ScanDown = ScanOf(PcKey::Down),
    ScanLeft = ScanOf(PcKey::Left),
    ScanRight = ScanOf(PcKey::Right),
    ScanHome = ScanOf(PcKey::Home),
    ScanEnd = ScanOf(PcKey::End),
    ScanPgUp = ScanOf(PcKey::PgUp),
    ScanPgDn = ScanOf(PcKey::PgDn),
    ScanDel = ScanOf(PcKey::Del),
    ScanCtrlHome = ScanOf(PcKey::Home, PcModifier::Ctrl),
    ScanCtrlEnd = ScanOf(PcKey::End, PcModifier::Ctrl),
    ScanF11 = ScanOf(PcKey::F11),
    ScanAltF1 = ScanOf(PcKey::F1, PcModifier::Alt),
    ScanAltF2 = ScanOf(PcKey::F2, PcModifier::Alt),
    ScanAltF3 = ScanOf(PcKey::F3, PcModifier::Alt),
    ScanAltF4 = ScanOf(PcKey::F4, PcModifier::Alt),
    ScanAltF8 = ScanOf(PcKey::F8, PcModifier::Alt),
    ScanAlt1 = AltScan('1'),
    ScanAltB = AltScan('B'),
    ScanAltC = AltScan('C'),
    ScanAltE = AltScan('E'),
    ScanAltF = AltScan('F'),
    ScanAltH = AltScan('H'),
    ScanAltI = AltScan('I'),
    ScanAltM = AltScan('M'),
    ScanAltP = AltScan('P'),
    ScanAltS = AltScan('S'),
    ScanAltT = AltScan('T'),
    ScanAltW = AltScan('W'),
    ScanAltX = AltScan('X'),
    ScanCtrl2 = 0x03,
};

// Appends a key code to keyboard-buffer bytes; nothing for 0.
inline void PutKeyCode(int code, std::vector<uint8_t>& out) {
    if (code == 0) return;
    if (code < FirstExtendedCode) {
        out.push_back(static_cast<uint8_t>(code));
        return;
    }
    out.push_back(KeyExtended);
    out.push_back(static_cast<uint8_t>(code >> 8));
}

// The key code of a key's name in the headless scripts: a named key
// (NamedKeys) or Space; Shift-, Ctrl- or Alt- before a named key; Ctrl-
// before a letter; Alt- before a key of the typing area (Alt-X, Alt-1).
// -1 for no such name.
int KeyCodeNamed(std::string_view name);
