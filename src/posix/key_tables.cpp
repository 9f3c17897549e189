// What every key sequence stands for on the PC: the scan codes of the
// extended keys with their modifiers, the final letters and numbers of the
// sequences, kitty's keypad codes, and the keys of characters with Ctrl
// and Alt.
#include "posix/key_tables.h"

#include "platform/cp437.h"

namespace {

// The PC's scan codes of the extended keys, plain and with Shift, Ctrl and
// Alt; 0 where the PC gives no key.
struct ScanCodes { uint8_t plain, shift, ctrl, alt; };
constexpr ScanCodes ExtendedScans[] = {
    {0x48, 0x48, 0x8D, 0x98}, // Up
    {0x50, 0x50, 0x91, 0xA0}, // Down
    {0x4B, 0x4B, 0x73, 0x9B}, // Left
    {0x4D, 0x4D, 0x74, 0x9D}, // Right
    {0x47, 0x47, 0x77, 0x97}, // Home
    {0x4F, 0x4F, 0x75, 0x9F}, // End
    {0x49, 0x49, 0x84, 0x99}, // PgUp
    {0x51, 0x51, 0x76, 0xA1}, // PgDn
    {0x52, 0x52, 0x92, 0xA2}, // Ins
    {0x53, 0x53, 0x93, 0xA3}, // Del
    {0x4C, 0x4C, 0x8F, 0x00}, // keypad 5
    {0x3B, 0x54, 0x5E, 0x68}, // F1
    {0x3C, 0x55, 0x5F, 0x69}, // F2
    {0x3D, 0x56, 0x60, 0x6A}, // F3
    {0x3E, 0x57, 0x61, 0x6B}, // F4
    {0x3F, 0x58, 0x62, 0x6C}, // F5
    {0x40, 0x59, 0x63, 0x6D}, // F6
    {0x41, 0x5A, 0x64, 0x6E}, // F7
    {0x42, 0x5B, 0x65, 0x6F}, // F8
    {0x43, 0x5C, 0x66, 0x70}, // F9
    {0x44, 0x5D, 0x67, 0x71}, // F10
    {0x85, 0x87, 0x89, 0x8B}, // F11
    {0x86, 0x88, 0x8A, 0x8C}, // F12
};

// Alt with a letter gives the scan code of the letter's key.
constexpr uint8_t AltLetterScans[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // N-Z
};

struct CharScan { char32_t character; uint8_t scan; };
constexpr CharScan AltOtherScans[] = {
    {'1', 0x78}, {'2', 0x79}, {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D},
    {'7', 0x7E}, {'8', 0x7F}, {'9', 0x80}, {'0', 0x81}, {'-', 0x82}, {'=', 0x83},
    {'[', 0x1A}, {']', 0x1B}, {';', 0x27}, {'\'', 0x28}, {'`', 0x29}, {'\\', 0x2B},
    {',', 0x33}, {'.', 0x34}, {'/', 0x35},
};

// Final letters of CSI and SS3 key sequences. urxvt's lower-case a..d are
// arrows with a modifier: Shift after CSI, Ctrl after SS3.
struct FinalKey { unsigned char final; Key key; };
constexpr FinalKey LetterKeys[] = {
    {'A', Up}, {'B', Down}, {'C', Right}, {'D', Left}, {'H', Home}, {'F', End}, {'E', Begin},
    {'P', F1}, {'Q', F2}, {'R', F3}, {'S', F4}, {'a', Up}, {'b', Down}, {'c', Right}, {'d', Left},
};

// Keypad keys in application mode: SS3 and a letter for the character.
struct FinalChar { unsigned char final; char32_t character; };
constexpr FinalChar Ss3KeypadChars[] = {
    {'M', 13}, {'I', 9}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'}, {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},
    {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// CSI number ~ (vt220 style); urxvt and the Linux console use 7 and 8 for
// Home and End, urxvt ends them with ^ for Ctrl, $ for Shift, @ for both.
struct NumberKey { int number; Key key; };
constexpr NumberKey TildeKeys[] = {
    {1, Home}, {2, Ins}, {3, Del}, {4, End}, {5, PgUp}, {6, PgDn}, {7, Home}, {8, End},
    {11, F1}, {12, F2}, {13, F3}, {14, F4}, {15, F5}, {17, F6}, {18, F7}, {19, F8},
    {20, F9}, {21, F10}, {23, F11}, {24, F12},
};

// kitty reports keypad keys by code points of Unicode's private use area.
constexpr char32_t KittyPrivateFirst = 57344;
constexpr char32_t KittyPrivateLast = 63743;
constexpr char32_t KittyKeypadDigit0 = 57399;
struct CodeChar { char32_t code; char32_t character; };
constexpr CodeChar KittyKeypadChars[] = {
    {57409, '.'}, {57410, '/'}, {57411, '*'}, {57412, '-'}, {57413, '+'}, {57414, 13},
    {57415, '='},
};
constexpr NumberKey KittyKeypadKeys[] = {
    {57417, Left}, {57418, Right}, {57419, Up}, {57420, Down}, {57421, PgUp},
    {57422, PgDn}, {57423, Home}, {57424, End}, {57425, Ins}, {57426, Del}, {57427, Begin},
};

uint8_t AltScan(char32_t c) {
    if (c >= 'a' && c <= 'z') return AltLetterScans[c - 'a'];
    if (c >= 'A' && c <= 'Z') return AltLetterScans[c - 'A'];
    for (const CharScan& entry : AltOtherScans)
        if (entry.character == c) return entry.scan;
    return 0;
}

} // namespace

void PutExtended(uint8_t scan, Output& out) {
    if (scan == 0) return;
    out.push_back(0);
    out.push_back(scan);
}

void PutNamedKey(Key key, int mods, Output& out) {
    const ScanCodes& scans = ExtendedScans[key];
    if (mods & ModAlt) PutExtended(scans.alt, out);
    else if (mods & ModCtrl) PutExtended(scans.ctrl, out);
    else if (mods & ModShift) PutExtended(scans.shift, out);
    else PutExtended(scans.plain, out);
}

bool PutLetterKey(unsigned char final, int mods, int lowerCaseMods, Output& out) {
    for (const FinalKey& entry : LetterKeys)
        if (entry.final == final) {
            PutNamedKey(entry.key, mods | (final >= 'a' ? lowerCaseMods : 0), out);
            return true;
        }
    return false;
}

void PutTildeKey(int number, int mods, Output& out) {
    for (const NumberKey& entry : TildeKeys)
        if (entry.number == number) {
            PutNamedKey(entry.key, mods, out);
            return;
        }
}

void PutSs3KeypadKey(unsigned char final, int mods, Output& out) {
    for (const FinalChar& entry : Ss3KeypadChars)
        if (entry.final == final) {
            PutCharacterKey(entry.character, mods, out);
            return;
        }
}

void PutKittyKey(int code, int mods, Output& out) {
    const auto cp = static_cast<char32_t>(code);
    if (cp >= KittyKeypadDigit0 && cp < KittyKeypadDigit0 + 10) {
        PutCharacterKey('0' + (cp - KittyKeypadDigit0), mods, out);
        return;
    }
    for (const CodeChar& entry : KittyKeypadChars)
        if (cp == entry.code) {
            PutCharacterKey(entry.character, mods, out);
            return;
        }
    for (const NumberKey& entry : KittyKeypadKeys)
        if (static_cast<int>(cp) == entry.number) {
            PutNamedKey(entry.key, mods, out);
            return;
        }
    if (cp >= KittyPrivateFirst && cp <= KittyPrivateLast) return; // other functional keys
    PutCharacterKey(cp, mods, out);
}

void PutCharacter(char32_t cp, Output& out) {
    if (cp == 0x7F) {
        out.push_back(8);
        return;
    }
    int byte = UnicodeToCp437(cp);
    if (byte > 0) out.push_back(static_cast<uint8_t>(byte));
}

void PutCharacterKey(char32_t cp, int mods, Output& out) {
    const bool alt = mods & ModAlt, ctrl = mods & ModCtrl, shift = mods & ModShift;
    switch (cp) {
    case 13:
        if (alt) PutExtended(0x1C, out);
        else out.push_back(ctrl ? 10 : 13);
        return;
    case 9:
        if (alt) PutExtended(0xA5, out);
        else if (ctrl) PutExtended(0x94, out);
        else if (shift) PutExtended(0x0F, out);
        else out.push_back(9);
        return;
    case 8:
    case 0x7F:
        if (alt) PutExtended(0x0E, out);
        else out.push_back(ctrl ? 0x7F : 8);
        return;
    case 27:
        if (alt) PutExtended(0x01, out);
        else out.push_back(27);
        return;
    default:
        break;
    }
    if (cp == 0) {
        if (!alt) PutExtended(0x03, out); // Ctrl-@
        return;
    }
    if (cp < 0x20) { // a control character: with Alt, the letter's Alt code
        if (alt) PutExtended(AltScan(cp + 0x60), out);
        else out.push_back(static_cast<uint8_t>(cp));
        return;
    }
    if (alt) {
        PutExtended(AltScan(cp), out);
        return;
    }
    if (ctrl) {
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '[' && cp <= '_'))
            out.push_back(static_cast<uint8_t>(cp & 0x1F));
        else if (cp == '@' || cp == '2') PutExtended(0x03, out);
        else if (cp == '6') out.push_back(0x1E);
        else if (cp == '-') out.push_back(0x1F);
        else if (cp == ' ') out.push_back(' ');
        return;
    }
    if (shift && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    PutCharacter(cp, out);
}

void PutPlainByte(unsigned char b, Output& out) {
    if (b == 0) PutExtended(0x03, out);
    else if (b == 0x7F || b == 8) out.push_back(8);
    else out.push_back(b);
}
