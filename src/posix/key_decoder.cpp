// Reading the sequences the terminal sends, whatever reads they come in:
// Esc and Alt, CSI and SS3 with their parameters, UTF-8 and 8-bit
// characters, bracketed pastes. What each stands for is in key_tables.
#include "posix/key_decoder.h"

#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <cuchar>

#include "posix/key_tables.h"

namespace {

constexpr unsigned char Esc = 0x1B;

// A sequence that has not ended after this many bytes is garbage (line
// noise, a broken report): it is dropped whole, however long it runs and
// however its bytes are split into reads, and never held beyond this.
constexpr std::size_t MaxSequenceLength = 64;

// xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
constexpr int OtherKey = 27;
constexpr int PasteStart = 200;
constexpr int PasteEnd = 201;
constexpr char PasteEndMarker[] = "\x1b[201~";
constexpr std::size_t PasteEndLength = sizeof PasteEndMarker - 1;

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
            if (number == OtherKey) {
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
        PutTildeKey(number, mods | keyMods, out);
        return;
    }
    case 'u': // kitty: CSI code ; mods:event u; event 3 is a release
        if (number < 0 || params.values[1][1] == 3) return;
        PutKittyKey(number, mods | ModifiersOf(params.values[1][0]), out);
        return;
    case 'Z': // back tab
        PutNamedKey(PcKey::Tab, ModShift, out);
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
        out.push_back(KeyEsc);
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
        if (final >= 'A' && final <= 'E')
            PutNamedKey(static_cast<PcKey>(static_cast<int>(PcKey::F1) + (final - 'A')), mods, out);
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
    if (!PutLetterKey(final, mods, ModCtrl, out)) PutSs3KeypadKey(final, mods, out);
    return i + 1;
}

std::size_t DecodeEscape(KeyDecoder& decoder, const unsigned char* p, std::size_t n, bool flush,
                         Output& out) {
    if (n == 1) {
        if (!flush) return 0;
        out.push_back(KeyEsc);
        return 1;
    }
    const unsigned char next = p[1];
    if (next == '[') return DecodeCsi(decoder, p, n, 2, 0, flush, out);
    if (next == 'O') return DecodeSs3(decoder, p, n, 2, 0, flush, out);
    if (next == Esc) { // urxvt puts ESC before a whole sequence for Alt
        if (n == 2) {
            if (!flush) return 0;
            out.push_back(KeyEsc);
            return 1;
        }
        if (p[2] == '[') return DecodeCsi(decoder, p, n, 3, ModAlt, flush, out);
        if (p[2] == 'O') return DecodeSs3(decoder, p, n, 3, ModAlt, flush, out);
        out.push_back(KeyEsc);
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
