#include "terminal/key_decoder.h"

#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <cuchar>

#include "platform/cp437.h"

namespace {

constexpr unsigned char Esc = 0x1B;

// A sequence that has not ended after this many bytes is garbage (line
// noise, a broken report): it is dropped whole, however long it runs and
// however its bytes are split into reads, and never held beyond this.
constexpr std::size_t MaxSequenceLength = 64;

// Modifier bits as xterm (parameter value less one) and kitty carry them.
constexpr int ModShift = 1;
constexpr int ModAlt = 2;
constexpr int ModCtrl = 4;
constexpr int ModMask = ModShift | ModAlt | ModCtrl;

enum Key : uint8_t { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Begin,
                     F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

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

constexpr int PasteStart = 200;
constexpr int PasteEnd = 201;
constexpr char PasteEndMarker[] = "\x1b[201~";
constexpr std::size_t PasteEndLength = sizeof PasteEndMarker - 1;

using Output = std::vector<uint8_t>;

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

// The key of a CSI or SS3 final letter; false when the letter is none.
bool PutLetterKey(unsigned char final, int mods, int lowerCaseMods, Output& out) {
    for (const FinalKey& entry : LetterKeys)
        if (entry.final == final) {
            PutNamedKey(entry.key, mods | (final >= 'a' ? lowerCaseMods : 0), out);
            return true;
        }
    return false;
}

uint8_t AltScan(char32_t c) {
    if (c >= 'a' && c <= 'z') return AltLetterScans[c - 'a'];
    if (c >= 'A' && c <= 'Z') return AltLetterScans[c - 'A'];
    for (const CharScan& entry : AltOtherScans)
        if (entry.character == c) return entry.scan;
    return 0;
}

// A typed character as the PC's keyboard buffer holds it: its code page 437
// byte, or nothing when code page 437 has no such character.
void PutCharacter(char32_t cp, Output& out) {
    if (cp == 0x7F) {
        out.push_back(8);
        return;
    }
    int byte = UnicodeToCp437(cp);
    if (byte > 0) out.push_back(static_cast<uint8_t>(byte));
}

// The key that makes character cp, pressed with the modifiers `mods`.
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

// A byte the terminal sent on its own, outside any sequence.
void PutPlainByte(unsigned char b, Output& out) {
    if (b == 0) PutExtended(0x03, out);
    else if (b == 0x7F || b == 8) out.push_back(8);
    else out.push_back(b);
}

enum class Utf8 { Complete, Incomplete, Invalid };

Utf8 ReadUtf8(const unsigned char* p, std::size_t n, char32_t& cp, std::size_t& length) {
    const unsigned char lead = p[0];
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07; minimum = 0x10000; }
    else return Utf8::Invalid;
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= n) return Utf8::Incomplete;
        if ((p[i] & 0xC0) != 0x80) return Utf8::Invalid;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Utf8::Invalid;
    return Utf8::Complete;
}

// Parameters of a CSI sequence: up to four, each with up to three
// colon-separated parts; -1 where one is missing.
struct CsiParameters {
    int values[4][3];
    char marker = 0; // private marker (< = > ?): a report, not a key
};

CsiParameters ParseParameters(const unsigned char* p, std::size_t n) {
    CsiParameters parsed;
    for (auto& parameter : parsed.values) std::fill(std::begin(parameter), std::end(parameter), -1);
    std::size_t i = 0;
    if (i < n && p[i] >= '<' && p[i] <= '?') parsed.marker = static_cast<char>(p[i++]);
    int index = 0, part = 0;
    for (; i < n; ++i) {
        const unsigned char c = p[i];
        if (c == ';') {
            ++index;
            part = 0;
        } else if (c == ':') {
            ++part;
        } else if (c >= '0' && c <= '9' && index < 4 && part < 3) {
            int& value = parsed.values[index][part];
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 0x10FFFF);
        }
    }
    return parsed;
}

int ModifiersOf(int parameter) { return parameter > 1 ? (parameter - 1) & ModMask : 0; }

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

void DispatchCsi(KeyDecoder& decoder, const CsiParameters& params, bool intermediates,
                 unsigned char final, int mods, Output& out) {
    if (params.marker != 0 || intermediates) return;
    const int number = params.values[0][0];
    switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
        if (final == '~') {
            if (number == 27) { // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
                if (params.values[2][0] >= 0)
                    PutCharacterKey(static_cast<char32_t>(params.values[2][0]),
                                    mods | ModifiersOf(params.values[1][0]), out);
                return;
            }
            if (number == PasteStart) {
                decoder.inPaste = true;
                decoder.pasted = 0;
                return;
            }
            if (number == PasteEnd) return;
        }
        int keyMods = final == '^' ? ModCtrl
                      : final == '$' ? ModShift
                      : final == '@' ? ModCtrl | ModShift
                                     : ModifiersOf(params.values[1][0]);
        for (const NumberKey& entry : TildeKeys)
            if (entry.number == number) {
                PutNamedKey(entry.key, mods | keyMods, out);
                return;
            }
        return;
    }
    case 'u': // kitty: CSI code ; mods:event u; event 3 is a release
        if (number < 0 || params.values[1][1] == 3) return;
        PutKittyKey(number, mods | ModifiersOf(params.values[1][0]), out);
        return;
    case 'Z':
        PutExtended(0x0F, out); // Shift-Tab
        return;
    default:
        PutLetterKey(final, mods | ModifiersOf(params.values[1][0]), ModShift, out);
        return;
    }
}

// ESC [ or ESC O with nothing after it yet: more may come, or, at the Esc
// timeout, it was Alt with the letter. ESC ESC [ on its own is Esc, then the
// rest decoded again as Alt-[.
std::size_t DecodeBareIntroducer(char introducer, std::size_t start, int mods, bool flush, Output& out) {
    if (!flush) return 0;
    if (mods & ModAlt) {
        out.push_back(27);
        return 1;
    }
    PutCharacterKey(static_cast<unsigned char>(introducer), ModAlt, out);
    return start;
}

bool IsCsiFinal(unsigned char c) { return c == '$' || (c >= 0x40 && c <= 0x7E); }

// A byte that comes while an overlong sequence is being dropped: true when
// it is part of the sequence (and is dropped too), as DecodeCsi and
// DecodeSs3 would read it.
bool DropOverlongByte(KeyDecoder& decoder, unsigned char c) {
    using Overlong = KeyDecoder::Overlong;
    const bool parameter = c >= 0x30 && c <= 0x3F;
    const bool intermediate = c >= 0x20 && c <= 0x2F && c != '$';
    const Overlong part = decoder.overlong;
    decoder.overlong = Overlong::None;
    switch (part) {
    case Overlong::None:
        return false;
    case Overlong::CsiParameters:
    case Overlong::CsiIntermediates:
        if (parameter && part == Overlong::CsiParameters) decoder.overlong = part;
        else if (intermediate) decoder.overlong = Overlong::CsiIntermediates;
        else return IsCsiFinal(c);
        return true;
    case Overlong::Ss3:
        if (parameter) decoder.overlong = part;
        return parameter || (c >= 0x40 && c <= 0x7E);
    }
    return false;
}

// p[0..start) is ESC [ (or ESC ESC [ with `mods` Alt).
std::size_t DecodeCsi(KeyDecoder& decoder, const unsigned char* p, std::size_t n,
                      std::size_t start, int mods, bool flush, Output& out) {
    if (start >= n) return DecodeBareIntroducer('[', start, mods, flush, out);
    std::size_t i = start;
    if (p[i] == '[') { // the Linux console's F1-F5: CSI [ A .. CSI [ E
        if (i + 1 >= n) return flush ? n : 0;
        const unsigned char final = p[i + 1];
        if (final >= 'A' && final <= 'E') PutNamedKey(static_cast<Key>(F1 + (final - 'A')), mods, out);
        return i + 2;
    }
    while (i < n && p[i] >= 0x30 && p[i] <= 0x3F) ++i;
    const std::size_t parametersEnd = i;
    // '$' is an intermediate byte to ECMA-48 but urxvt ends Shift keys with it.
    while (i < n && p[i] >= 0x20 && p[i] <= 0x2F && p[i] != '$') ++i;
    if (i > MaxSequenceLength) {
        if (i < n) return IsCsiFinal(p[i]) ? i + 1 : i;
        decoder.overlong = i > parametersEnd ? KeyDecoder::Overlong::CsiIntermediates
                                             : KeyDecoder::Overlong::CsiParameters;
        return n;
    }
    if (i >= n) return flush ? n : 0;
    const unsigned char final = p[i];
    if (!IsCsiFinal(final)) return i; // broken off: drop what came
    DispatchCsi(decoder, ParseParameters(p + start, parametersEnd - start), i > parametersEnd,
                final, mods, out);
    return i + 1;
}

// p[0..start) is ESC O (or ESC ESC O with `mods` Alt).
std::size_t DecodeSs3(KeyDecoder& decoder, const unsigned char* p, std::size_t n, std::size_t start,
                      int mods, bool flush, Output& out) {
    if (start >= n) return DecodeBareIntroducer('O', start, mods, flush, out);
    std::size_t i = start;
    int modifier = 0; // older terminals put the modifier between O and the final
    for (; i < n && p[i] >= 0x30 && p[i] <= 0x3F; ++i) {
        if (p[i] >= '0' && p[i] <= '9') modifier = std::min(modifier * 10 + (p[i] - '0'), 1000);
        else modifier = 0;
    }
    if (i > MaxSequenceLength) {
        if (i < n) return p[i] >= 0x40 && p[i] <= 0x7E ? i + 1 : i;
        decoder.overlong = KeyDecoder::Overlong::Ss3;
        return n;
    }
    if (i >= n) return flush ? n : 0;
    const unsigned char final = p[i];
    if (final < 0x40 || final > 0x7E) return i;
    mods |= ModifiersOf(modifier);
    if (PutLetterKey(final, mods, ModCtrl, out)) return i + 1;
    for (const FinalChar& entry : Ss3KeypadChars)
        if (entry.final == final) {
            PutCharacterKey(entry.character, mods, out);
            return i + 1;
        }
    return i + 1;
}

std::size_t DecodeEscape(KeyDecoder& decoder, const unsigned char* p, std::size_t n, bool flush,
                         Output& out) {
    if (n == 1) {
        if (!flush) return 0;
        out.push_back(27);
        return 1;
    }
    const unsigned char next = p[1];
    if (next == '[') return DecodeCsi(decoder, p, n, 2, 0, flush, out);
    if (next == 'O') return DecodeSs3(decoder, p, n, 2, 0, flush, out);
    if (next == Esc) { // urxvt puts ESC before a whole sequence for Alt
        if (n == 2) {
            if (!flush) return 0;
            out.push_back(27);
            return 1;
        }
        if (p[2] == '[') return DecodeCsi(decoder, p, n, 3, ModAlt, flush, out);
        if (p[2] == 'O') return DecodeSs3(decoder, p, n, 3, ModAlt, flush, out);
        out.push_back(27);
        return 1;
    }
    if (next >= 0x80) { // Alt with a character beyond ASCII
        if (!decoder.eightBitCharacters.empty()) return 2;
        char32_t cp;
        std::size_t length;
        switch (ReadUtf8(p + 1, n - 1, cp, length)) {
        case Utf8::Complete:
            PutCharacterKey(cp, ModAlt, out);
            return 1 + length;
        case Utf8::Incomplete:
            if (!flush) return 0;
            return n;
        case Utf8::Invalid:
            return 2;
        }
    }
    PutCharacterKey(next, ModAlt, out);
    return 2;
}

// A byte 80h-FFh outside any sequence starts a character of the terminal's
// character set, never a key: ó is typed in names. Only where the terminal
// speaks UTF-8 can a byte be no character at all; such a byte is a meta key
// that sets the eighth bit of the key's ASCII code (the Linux console in
// its metabit mode): no character typed is ever taken for it.
std::size_t DecodeCharacter(const KeyDecoder& decoder, const unsigned char* p, std::size_t n, bool flush,
                            Output& out) {
    if (!decoder.eightBitCharacters.empty()) {
        PutCharacter(decoder.eightBitCharacters[p[0] - 0x80], out);
        return 1;
    }
    char32_t cp;
    std::size_t length;
    switch (ReadUtf8(p, n, cp, length)) {
    case Utf8::Complete:
        PutCharacter(cp, out);
        return length;
    case Utf8::Incomplete:
        if (!flush) return 0;
        break;
    case Utf8::Invalid:
        break;
    }
    PutCharacterKey(p[0] - 0x80, ModAlt, out);
    return 1;
}

// Pasted text is characters only: no key, and no Esc, inside it acts.
std::size_t DecodePasted(KeyDecoder& decoder, const unsigned char* p, std::size_t n, bool flush,
                         Output& out) {
    if (p[0] == Esc) {
        const std::size_t compared = std::min(n, PasteEndLength);
        if (std::memcmp(p, PasteEndMarker, compared) == 0) {
            if (compared == PasteEndLength) {
                decoder.inPaste = false;
                return PasteEndLength;
            }
            if (!flush) return 0;
        }
        return 1;
    }
    if (p[0] >= 0x80 && !decoder.eightBitCharacters.empty()) {
        PutCharacter(decoder.eightBitCharacters[p[0] - 0x80], out);
        return 1;
    }
    if (p[0] >= 0x80) {
        char32_t cp;
        std::size_t length;
        switch (ReadUtf8(p, n, cp, length)) {
        case Utf8::Complete:
            PutCharacter(cp, out);
            return length;
        case Utf8::Incomplete:
            return flush ? n : 0;
        case Utf8::Invalid:
            return 1;
        }
    }
    if (p[0] >= 0x20 && p[0] < 0x7F) out.push_back(p[0]);
    return 1;
}

// Decodes the key at the start of p[0..n) and returns the bytes it took; 0
// when more bytes are needed to tell (never when `flush`).
std::size_t DecodeOne(KeyDecoder& decoder, const unsigned char* p, std::size_t n, bool flush,
                      Output& out) {
    if (decoder.overlong != KeyDecoder::Overlong::None && DropOverlongByte(decoder, p[0])) return 1;
    if (decoder.inPaste) {
        const std::size_t used = DecodePasted(decoder, p, n, flush, out);
        decoder.pasted += used;
        if (decoder.pasted >= KeyPasteLimit) decoder.inPaste = false;
        return used;
    }
    if (p[0] == Esc) return DecodeEscape(decoder, p, n, flush, out);
    if (p[0] >= 0x80) return DecodeCharacter(decoder, p, n, flush, out);
    PutPlainByte(p[0], out);
    return 1;
}

void DecodePending(KeyDecoder& decoder, bool flush, Output& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(decoder.pending.data());
    const std::size_t n = decoder.pending.size();
    std::size_t position = 0;
    while (position < n) {
        const std::size_t used = DecodeOne(decoder, p + position, n - position, flush, out);
        if (used == 0) break;
        position += used;
    }
    decoder.pending.erase(0, position);
}

} // namespace

void DecodeKeyBytes(KeyDecoder& decoder, const unsigned char* bytes, std::size_t count,
                    std::vector<uint8_t>& out) {
    decoder.pending.append(reinterpret_cast<const char*>(bytes), count);
    DecodePending(decoder, false, out);
}

void UseLocaleCharacters(KeyDecoder& decoder) {
    decoder.eightBitCharacters.clear();
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    std::u32string characters(0x80, 0);
    bool any = false;
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        std::mbstate_t state{};
        char32_t cp = 0;
        if (std::mbrtoc32(&cp, &byte, 1, &state) == 1) {
            characters[b - 0x80] = cp;
            any = true;
        }
    }
    // C and POSIX have no characters beyond ASCII and so say nothing of the
    // terminal; it is taken to speak UTF-8, as terminals do today.
    if (any) decoder.eightBitCharacters = characters;
}

bool DecoderHasPending(const KeyDecoder& decoder) { return decoder.inPaste || !decoder.pending.empty(); }

int DecoderWaitMs(const KeyDecoder& decoder) {
    if (decoder.inPaste) return KeyPasteWaitMs;
    return decoder.pending.empty() && decoder.overlong == KeyDecoder::Overlong::None ? -1 : KeyEscWaitMs;
}

// Inside a paste only a cut-off end marker or character can be pending;
// they go with the paste.
void DecodeKeyTimeout(KeyDecoder& decoder, std::vector<uint8_t>& out) {
    if (decoder.inPaste) {
        decoder.inPaste = false;
        decoder.pending.clear();
        return;
    }
    DecodePending(decoder, true, out);
    decoder.overlong = KeyDecoder::Overlong::None;
}
