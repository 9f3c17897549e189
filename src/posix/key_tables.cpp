// What every key sequence stands for on the PC (whose keys are those of
// platform/pc_keys.h): the final letters and numbers of the sequences,
// kitty's keypad codes, and the keys of characters with Ctrl and Alt.
#include "posix/key_tables.h"

#include "platform/cp437.h"

namespace {

// The byte most terminals send for Backspace.
constexpr char32_t Delete = 0x7F;

// Final letters of CSI and SS3 key sequences. urxvt's lower-case a..d are
// arrows with a modifier: Shift after CSI, Ctrl after SS3.
struct FinalKey { unsigned char final; PcKey key; };
constexpr FinalKey LetterKeys[] = {
    {'A', PcKey::Up}, {'B', PcKey::Down}, {'C', PcKey::Right}, {'D', PcKey::Left}, {'H', PcKey::Home},
    {'F', PcKey::End}, {'E', PcKey::Keypad5}, {'P', PcKey::F1}, {'Q', PcKey::F2}, {'R', PcKey::F3},
    {'S', PcKey::F4}, {'a', PcKey::Up}, {'b', PcKey::Down}, {'c', PcKey::Right}, {'d', PcKey::Left},
};

// Keypad keys in application mode: SS3 and a letter for the character.
struct FinalChar { unsigned char final; char32_t character; };
constexpr FinalChar Ss3KeypadChars[] = {
    {'M', KeyEnter}, {'I', KeyTab}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'}, {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},
    {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// CSI number ~ (vt220 style); urxvt and the Linux console use 7 and 8 for
// Home and End, urxvt ends them with ^ for Ctrl, $ for Shift, @ for both.
struct NumberKey { int number; PcKey key; };
constexpr NumberKey TildeKeys[] = {
    {1, PcKey::Home}, {2, PcKey::Ins}, {3, PcKey::Del}, {4, PcKey::End}, {5, PcKey::PgUp},
    {6, PcKey::PgDn}, {7, PcKey::Home}, {8, PcKey::End}, {11, PcKey::F1}, {12, PcKey::F2},
    {13, PcKey::F3}, {14, PcKey::F4}, {15, PcKey::F5}, {17, PcKey::F6}, {18, PcKey::F7},
    {19, PcKey::F8}, {20, PcKey::F9}, {21, PcKey::F10}, {23, PcKey::F11}, {24, PcKey::F12},
};

// kitty reports keypad keys by code points of Unicode's private use area.
constexpr char32_t KittyPrivateFirst = 57344;
constexpr char32_t KittyPrivateLast = 63743;
constexpr char32_t KittyKeypadDigit0 = 57399;
struct CodeChar { char32_t code; char32_t character; };
constexpr CodeChar KittyKeypadChars[] = {
    {57409, '.'}, {57410, '/'}, {57411, '*'}, {57412, '-'}, {57413, '+'}, {57414, KeyEnter},
    {57415, '='},
};
constexpr NumberKey KittyKeypadKeys[] = {
    {57417, PcKey::Left}, {57418, PcKey::Right}, {57419, PcKey::Up}, {57420, PcKey::Down},
    {57421, PcKey::PgUp}, {57422, PcKey::PgDn}, {57423, PcKey::Home}, {57424, PcKey::End},
    {57425, PcKey::Ins}, {57426, PcKey::Del}, {57427, PcKey::Keypad5},
};

void PutAltScan(char32_t c, Output& out) { PutKeyCode(Extended(AltScan(c)), out); }

} // namespace

void PutNamedKey(PcKey key, int mods, Output& out) {
    PutKeyCode(KeyCodeOf(key, StrongestModifier(mods & ModShift, mods & ModCtrl, mods & ModAlt)), out);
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
    if (cp == Delete) {
        out.push_back(KeyBackspace);
        return;
    }
    int byte = UnicodeToCp437(cp);
    if (byte > 0) out.push_back(static_cast<uint8_t>(byte));
}

void PutCharacterKey(char32_t cp, int mods, Output& out) {
    const bool alt = mods & ModAlt, ctrl = mods & ModCtrl, shift = mods & ModShift;
    switch (cp) {
    case KeyEnter: PutNamedKey(PcKey::Enter, mods, out); return;
    case KeyTab: PutNamedKey(PcKey::Tab, mods, out); return;
    case KeyBackspace:
    case Delete: PutNamedKey(PcKey::Backspace, mods, out); return;
    case KeyEsc: PutNamedKey(PcKey::Esc, mods, out); return;
    default: break;
    }
    if (cp == 0) {
        if (!alt) PutKeyCode(Extended(ScanCtrl2), out); // Ctrl-@
        return;
    }
    if (cp < 0x20) { // a control character: with Alt, the letter's Alt code
        if (alt) PutAltScan(cp + 0x60, out);
        else out.push_back(static_cast<uint8_t>(cp));
        return;
    }
    if (alt) {
        PutAltScan(cp, out);
        return;
    }
    if (ctrl) {
        if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '[' && cp <= '_'))
            out.push_back(static_cast<uint8_t>(cp & 0x1F));
        else if (cp == '@' || cp == '2') PutKeyCode(Extended(ScanCtrl2), out);
        else if (cp == '6') out.push_back(0x1E);
        else if (cp == '-') out.push_back(0x1F);
        else if (cp == ' ') out.push_back(KeySpace);
        return;
    }
    if (shift && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    PutCharacter(cp, out);
}

void PutPlainByte(unsigned char b, Output& out) {
    if (b == 0) PutKeyCode(Extended(ScanCtrl2), out);
    else if (b == Delete || b == KeyBackspace) out.push_back(KeyBackspace);
    else out.push_back(b);
}
