/*
 * Checks how bytes from a terminal become DOS keys. Feed hands raw bytes to a KeyDecoder, which
 * gives out finished keys as DOS bytes and holds back what may still grow into a longer sequence;
 * KeyCodes then folds those bytes into one number per key for comparison. Because the decoder
 * carries state from read to read, each case starts with a fresh one. Time is not run here: a call
 * of DecodeKeyTimeout stands for the wait having passed.
 */
#include "posix/key_decoder.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// Keys as ReadKeyCode gives them: an ordinary key its character, an
// extended key (0, scan) the scan code x 256.
std::vector<int> KeyCodes(const std::vector<uint8_t>& dos) {
    std::vector<int> codes;
    for (std::size_t i = 0; i < dos.size(); ++i) {
        // The bytes 0, 48h become 4800h. A zero with nothing after it is kept as code 0, so half
        // an extended key shows up as a mismatch.
        if (dos[i] == 0 && i + 1 < dos.size()) codes.push_back(dos[++i] << 8);
        else codes.push_back(dos[i]);
    }
    return codes;
}

// Gives only what this read completed; the rest stays in the decoder for the next call. The length
// is passed along, so a NUL byte (Ctrl+Space) gets through.
std::vector<uint8_t> Feed(KeyDecoder& decoder, const std::string& bytes) {
    std::vector<uint8_t> out;
    DecodeKeyBytes(decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
    return out;
}

// Bytes still pending at the end are lost with the decoder, so input that needs the timeout has to
// go through Feed instead.
std::vector<int> Decode(const std::string& bytes) {
    KeyDecoder decoder;
    return KeyCodes(Feed(decoder, bytes));
}

struct KeyCase {
    const char* terminal;
    std::string bytes;
    // Empty when the bytes are to be consumed without giving a key.
    std::vector<int> codes;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
    os << c.terminal << ":";
    // Taken as unsigned, or C3h would be negative where char is signed and print as ffffffc3.
    for (unsigned char b : c.bytes) os << ' ' << std::hex << int(b);
    return os;
}

// What each terminal sends for the program's keys, and for a few others.
const KeyCase TerminalKeys[] = {
    {"any", "\r", {13}},
    {"any", "\t", {9}},
    {"any", " ", {32}},
    {"any", "\x7f", {8}},
    {"any", "\x08", {8}},
    {"any (Ctrl+J)", "\n", {10}},
    {"any (Ctrl+C)", "\x03", {3}},
    {"any", "s", {'s'}},
    {"any (Ctrl+Space)", std::string(1, '\0'), {0x0300}},

    {"xterm", "\x1b[A", {0x4800}},
    {"xterm", "\x1b[B", {0x5000}},
    {"xterm", "\x1b[D", {0x4B00}},
    {"xterm", "\x1b[C", {0x4D00}},
    {"xterm keypad mode", "\x1bOA", {0x4800}},
    {"xterm keypad mode", "\x1bOD", {0x4B00}},
    {"xterm", "\x1b[H", {0x4700}},
    {"xterm", "\x1b[F", {0x4F00}},
    {"xterm keypad mode", "\x1bOH", {0x4700}},
    {"xterm keypad mode", "\x1bOF", {0x4F00}},
    {"xterm", "\x1b[5~", {0x4900}},
    {"xterm", "\x1b[6~", {0x5100}},
    {"xterm", "\x1b[2~", {0x5200}},
    {"xterm", "\x1b[3~", {0x5300}},
    {"xterm", "\x1b[1;5H", {0x7700}},
    {"xterm", "\x1b[1;5F", {0x7500}},
    {"xterm", "\x1bOP", {0x3B00}},
    {"xterm", "\x1b[21~", {0x4400}},
    {"xterm", "\x1b[23~", {0x8500}},
    {"xterm", "\x1b[24~", {0x8600}},
    {"xterm", "\x1b[1;3P", {0x6800}},
    {"xterm", "\x1b[1;3Q", {0x6900}},
    {"xterm", "\x1b[1;3R", {0x6A00}},
    {"xterm", "\x1b[1;3S", {0x6B00}},
    {"xterm", "\x1b[19;3~", {0x6F00}},
    {"xterm modifyOtherKeys", "\x1b[27;5;13~", {10}},
    {"xterm modifyOtherKeys", "\x1b[27;2;13~", {13}},
    {"xterm metaSendsEscape", "\x1b" "1", {0x7800}},
    {"xterm metaSendsEscape", "\x1bw", {0x1100}},

    // Characters U+0080-U+00FF are characters, though xterm's 8-bit meta
    // key (off while the program runs) would send Alt keys as these.
    {"UTF-8 text", "\xc2\xb1", {0xF1}}, // plus-minus
    {"UTF-8 text", "\xc2\xb2", {0xFD}}, // superscript two
    {"UTF-8 text", "\xc3\xb7", {0xF6}}, // division sign
    {"UTF-8 text", "\xc3\xa5", {0x86}}, // a-ring
    {"UTF-8 text", "\xc3\xb4", {0x93}}, // o-circumflex
    {"UTF-8 text", "\xc3\xa9", {0x82}}, // e-acute
    {"UTF-8 text", "\xc3\xb0", {}},     // eth: no such character
    {"UTF-8 text", "\xc3\xb3", {0xA2}}, // o-acute
    {"UTF-8 text", "\xc3\xa6", {0x91}}, // ae
    {"UTF-8 text", "\xc3\xa8", {0x8A}}, // e-grave
    {"UTF-8 text", "\xc3\xb8", {}},     // o-slash: no such character
    {"UTF-8 text", "\xc3\xa2", {0x83}}, // a-circumflex
    {"UTF-8 text", "\xc3\xad", {0xA1}}, // i-acute
    {"UTF-8 text", "\xc3\x97", {}},     // multiplication sign: none
    {"UTF-8 text", "\xc3\x93", {}},     // capital O-acute: none
    {"UTF-8 text", "\xc3\x89", {0x90}}, // capital E-acute
    {"UTF-8 text", "\xc5\xbc\xc3\xb3\xc5\x82w", {0xA2, 'w'}}, // z-dot, o-acute, l-stroke, w
    {"8-bit meta byte (Linux console in metabit mode)", "\xf7", {0x1100}},

    {"tmux", "\x1b[1~", {0x4700}},
    {"tmux", "\x1b[4~", {0x4F00}},
    {"tmux extended-keys", "\x1b[13;5u", {10}},
    {"tmux", "\x1bx", {0x2D00}},

    {"linux", "\x1b[[A", {0x3B00}},
    {"linux", "\x1b[[B", {0x3C00}},
    {"linux", "\x1b[[E", {0x3F00}},
    {"linux", "\x1b[17~", {0x4000}},

    {"urxvt", "\x1b[7~", {0x4700}},
    {"urxvt", "\x1b[8~", {0x4F00}},
    {"urxvt", "\x1b[7^", {0x7700}},
    {"urxvt", "\x1b[8^", {0x7500}},
    {"urxvt", "\x1b[7$", {0x4700}},
    {"urxvt", "\x1b\x1b[11~", {0x6800}},
    {"urxvt", "\x1b\x1b[12~", {0x6900}},
    {"urxvt", "\x1b\x1b[13~", {0x6A00}},
    {"urxvt", "\x1b\x1b[14~", {0x6B00}},
    {"urxvt", "\x1b\x1b[19~", {0x6F00}},
    {"urxvt", "\x1bOa", {0x8D00}}, // Ctrl-Up

    {"kitty", "\x1b[27u", {27}},
    {"kitty", "\x1b[13;5u", {10}},
    {"kitty", "\x1b[119;3u", {0x1100}},
    {"kitty", "\x1b[49;3u", {0x7800}},
    {"kitty", "\x1b[99;5u", {3}},
    {"kitty", "\x1b[127u", {8}},
    {"kitty", "\x1b[97;3:3u", {}}, // a key release
    {"kitty", "\x1b[57399u", {'0'}},
    {"kitty", "\x1b[57414u", {13}},
    {"kitty", "\x1b[13~", {0x3D00}},
    {"kitty (Num Lock on)", "\x1b[119;131u", {0x1100}},

    {"any", "\x1b[Z", {0x0F00}},
    {"Alt+Enter", "\x1b\r", {0x1C00}},
    {"Alt+Backspace", "\x1b\x7f", {0x0E00}},
    {"Ctrl+Alt+W", "\x1b\x17", {0x1100}},

    {"UTF-8 text", "\xc3\x9f", {0xE1}},     // U+00DF sharp s
    {"UTF-8 text", "\xc2\xa3", {0x9C}},     // U+00A3 pound
    {"UTF-8 text", "\xe2\x94\x80", {0xC4}}, // U+2500 line
    {"UTF-8 text", "\xe2\x82\xac", {}},     // euro: no such character
};

class TerminalKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeyTest, DecodesInOneRead) {
    KeyDecoder decoder;
    EXPECT_EQ(KeyCodes(Feed(decoder, GetParam().bytes)), GetParam().codes);
    // Each row of the table must be complete in itself: a row that ended in a lone Esc would fail
    // here, and would run into the next row where the table is joined into one read.
    EXPECT_FALSE(DecoderHasPending(decoder));
}

// The same rows with a read boundary after each byte. For Esc [ A the first two reads must give
// nothing and the third 4800h; no timeout comes between them, so the Esc may not be given out
// early.
TEST_P(TerminalKeyTest, DecodesTheSameWhenEveryByteArrivesAlone) {
    KeyDecoder decoder;
    std::vector<uint8_t> out;
    for (char c : GetParam().bytes) {
        const std::vector<uint8_t> part = Feed(decoder, std::string(1, c));
        out.insert(out.end(), part.begin(), part.end());
    }
    EXPECT_EQ(KeyCodes(out), GetParam().codes);
    EXPECT_FALSE(DecoderHasPending(decoder));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKeyTest, ::testing::ValuesIn(TerminalKeys));

// The whole table in a single read: a key that took a byte too many or too few would spoil its
// neighbour.
TEST(KeyDecoder, KeysArrivingTogetherComeOutInOrder) {
    std::string all;
    std::vector<int> expected;
    for (const KeyCase& c : TerminalKeys) {
        all += c.bytes;
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
    }
    EXPECT_EQ(Decode(all), expected);
}

TEST(KeyDecoder, AltLetterGivesItsScanCode) {
    const char* letters = "qwertyuiopasdfghjklzxcvbnm";
    // Runs parallel to the letters above, in keyboard order: q is 10h, and the scan codes jump
    // where a new row starts, at a (1Eh) and at z (2Ch).
    const int scans[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20,
                         0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32};
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(letters[i]);
        EXPECT_EQ(Decode(std::string("\x1b") + letters[i]), std::vector<int>{scans[i] << 8});
        if (letters[i] != 'o') { // ESC O starts an SS3 sequence; alone it waits for the timeout
            // Subtracting 32 makes the ASCII capital: Alt+Shift+Q must give the same code as
            // Alt+Q.
            EXPECT_EQ(Decode(std::string("\x1b") + char(letters[i] - 32)), std::vector<int>{scans[i] << 8});
        }
    }
    // Digit 1 gives 78h and 9 gives 80h; 0 comes after 9, as on the keyboard, and so has 81h.
    for (int digit = 1; digit <= 9; ++digit)
        EXPECT_EQ(Decode("\x1b" + std::to_string(digit)), std::vector<int>{(0x77 + digit) << 8});
    EXPECT_EQ(Decode("\x1b" "0"), std::vector<int>{0x8100});
}

TEST(KeyDecoder, LoneEscComesOutOnlyAfterTheWait) {
    KeyDecoder decoder;
    // A single Esc may be the key or the start of a sequence, so nothing comes out yet and the
    // decoder asks for a limited wait.
    EXPECT_TRUE(Feed(decoder, "\x1b").empty());
    EXPECT_TRUE(DecoderHasPending(decoder));
    EXPECT_EQ(DecoderWaitMs(decoder), KeyEscWaitMs);
    std::vector<uint8_t> out;
    DecodeKeyTimeout(decoder, out);
    EXPECT_EQ(KeyCodes(out), std::vector<int>{27});
    EXPECT_FALSE(DecoderHasPending(decoder));
    // With nothing held there is nothing to wait for, which is -1.
    EXPECT_EQ(DecoderWaitMs(decoder), -1);
    // The Esc is used up: a plain w, not Alt+W (1100h).
    EXPECT_EQ(KeyCodes(Feed(decoder, "w")), std::vector<int>{'w'});
}

// The same two reads as for a lone Esc, but with no timeout between them, so the Esc joins the
// letter.
TEST(KeyDecoder, EscThenLetterBeforeTheWaitIsAlt) {
    KeyDecoder decoder;
    EXPECT_TRUE(Feed(decoder, "\x1b").empty());
    EXPECT_EQ(KeyCodes(Feed(decoder, "x")), std::vector<int>{0x2D00});
}

TEST(KeyDecoder, TimeoutGivesOutWhatIsPendingAsKeys) {
    struct {
        std::string bytes;
        std::vector<int> codes;
    } cases[] = {
        {"\x1b\x1b", {27, 27}},
        {"\x1bO", {0x1800}},     // Alt+Shift+O
        {"\x1b[", {0x1A00}},     // Alt+[
        {"\x1b[1;5", {}},        // a sequence cut short: dropped
        {"\x1b\x1b[1", {}},
        {"\xe3", {0x2E00}},      // starts no UTF-8 character: 8-bit meta Alt+c
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        KeyDecoder decoder;
        std::vector<uint8_t> out = Feed(decoder, c.bytes);
        // All of these could still be continued by a further byte, so none may give a key before
        // the timeout.
        EXPECT_TRUE(out.empty());
        DecodeKeyTimeout(decoder, out);
        EXPECT_EQ(KeyCodes(out), c.codes);
        EXPECT_FALSE(DecoderHasPending(decoder));
    }
}

// The a after each sequence shows where the decoder thinks it ends. Stopping too early would let
// the tail out as typed characters, such as the ~ of Esc [99~; stopping too late would swallow the
// a.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    const char* sequences[] = {
        "\x1b[?1;2c",        // device attributes report
        "\x1b[<0;10;5M",     // mouse report
        "\x1b[99~",          // no such key
        "\x1b[I",            // focus in
        "\x1b[1;5X",         // unknown final
        "\x1b[2 q",          // with an intermediate byte
        "\x1bO5z",           // unknown SS3 key
        "\x1b[[Z",           // unknown Linux console key
        "\x1b[57441;2u",     // kitty: Shift on its own
    };
    for (const char* sequence : sequences) {
        // Leaves the Esc out of the trace, so that a failure message does not send a sequence to
        // the terminal.
        SCOPED_TRACE(sequence + 1);
        EXPECT_EQ(Decode(std::string(sequence) + "a"), std::vector<int>{'a'});
    }
}

// The unfinished part is dropped, digits included, and the control character is read afresh. In
// the second case that character is an Esc, which starts a new sequence and gives cursor up.
TEST(KeyDecoder, SequenceBrokenByAControlCharacterKeepsTheCharacter) {
    EXPECT_EQ(Decode("\x1b[12\x03"), std::vector<int>{3});
    EXPECT_EQ(Decode("\x1b[1;\x1b[A"), std::vector<int>{0x4800});
}

TEST(KeyDecoder, InvalidUtf8IsReadAsEightBitMeta) {
    // F7h is 80h + 'w', hence Alt+W. The literal is in two pieces because a hex escape would take
    // the a as another digit.
    EXPECT_EQ(Decode("\xf7" "a"), (std::vector<int>{0x1100, 'a'}));
    // C3h starts a two-byte character, but a is no continuation byte (80h to BFh), so C3h is read
    // alone and the a is kept.
    EXPECT_EQ(Decode("\xc3" "a"), (std::vector<int>{0x2E00, 'a'})); // C3h = 80h + 'C'
}

TEST(KeyDecoder, PastedTextIsPlainCharacters) {
    KeyDecoder decoder;
    // The read stops after the Esc of the end marker, so the paste is still open. The cursor-up
    // sequence inside loses its Esc and leaves the characters [ and A: pasted text cannot press a
    // key.
    std::vector<uint8_t> out = Feed(decoder, "\x1b[200~sp9\x1b[Aabc\r\n\xc3\xa9\x1b");
    EXPECT_TRUE(decoder.inPaste);
    // Completes the end marker; the sequence after it is a real key again and gives 4800h.
    std::vector<uint8_t> rest = Feed(decoder, "[201~\x1b[A");
    out.insert(out.end(), rest.begin(), rest.end());
    // Esc, CR and LF inside are dropped; e-acute stays a character (82h), not Alt-I.
    EXPECT_EQ(KeyCodes(out), (std::vector<int>{'s', 'p', '9', '[', 'A', 'a', 'b', 'c', 0x82, 0x4800}));
    EXPECT_FALSE(decoder.inPaste);
}

TEST(KeyDecoder, PasteEndMarkerSplitAcrossReads) {
    KeyDecoder decoder;
    std::vector<uint8_t> out = Feed(decoder, "\x1b[200~x\x1b[20");
    EXPECT_TRUE(DecoderHasPending(decoder));
    // The Esc after the marker comes out as 27 at the timeout. Within a paste it would have been
    // dropped, so this also shows that the paste is over.
    std::vector<uint8_t> rest = Feed(decoder, "1~\x1b");
    out.insert(out.end(), rest.begin(), rest.end());
    DecodeKeyTimeout(decoder, out);
    EXPECT_EQ(KeyCodes(out), (std::vector<int>{'x', 27}));
}

TEST(KeyDecoder, OverlongGarbageIsDroppedWithoutWaitingForever) {
    KeyDecoder decoder;
    Feed(decoder, "\x1b[" + std::string(100, '1'));
    // The 102 bytes have no final character, yet nothing is held any more; the Enter that follows
    // is read as itself.
    EXPECT_FALSE(DecoderHasPending(decoder));
    EXPECT_EQ(KeyCodes(Feed(decoder, "\r")), std::vector<int>{13});
}

// However the bytes are split into reads, a sequence longer than any key's
// is dropped whole, and what follows it is read as ever.
TEST(KeyDecoder, OverlongSequenceIsDroppedWholeInAnyReads) {
    const std::string digits(100, '1');
    struct {
        std::string bytes;
        std::vector<int> codes;
    } cases[] = {
        {"\x1b[" + digits + "Ax", {'x'}},
        {"\x1b[" + std::string(100, '/') + "Dx", {'x'}},       // intermediate bytes
        {"\x1b[" + digits + "/ $x", {'x'}},                     // urxvt's final $
        {"\x1b\x1b[" + digits + "~x", {'x'}},
        {"\x1bO" + digits + "Px", {'x'}},
        {"\x1b[" + digits + "\r", {13}},                        // broken off by a key
        {"\x1b[" + digits + "/1", {'1'}},                       // a parameter after an intermediate
        {"\x1bO" + digits + "\x1b[A", {0x4800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 3));
        // One read, single bytes, and lengths of 7 and 64, which put the boundaries at different
        // places within the sequence.
        for (std::size_t readLength : {c.bytes.size(), std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
            SCOPED_TRACE(readLength);
            KeyDecoder decoder;
            std::vector<uint8_t> out;
            for (std::size_t at = 0; at < c.bytes.size(); at += readLength) {
                const std::vector<uint8_t> part = Feed(decoder, c.bytes.substr(at, readLength));
                out.insert(out.end(), part.begin(), part.end());
                // The sequences are over 100 bytes long, so the decoder has to throw bytes away
                // while still remembering that it is inside one.
                EXPECT_LE(decoder.pending.size(), 70u); // never the whole sequence held
            }
            EXPECT_EQ(KeyCodes(out), c.codes);
        }
    }
}

TEST(KeyDecoder, PauseEndsAnOverlongSequence) {
    KeyDecoder decoder;
    EXPECT_TRUE(Feed(decoder, "\x1bO" + std::string(100, '1')).empty());
    // Although its bytes give no key, the unfinished sequence still needs a time limit, or the
    // next keys typed could be taken for its continuation.
    EXPECT_EQ(DecoderWaitMs(decoder), KeyEscWaitMs);
    std::vector<uint8_t> out;
    DecodeKeyTimeout(decoder, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(DecoderWaitMs(decoder), -1);
    // The 1 would be swallowed if the sequence were still open.
    EXPECT_EQ(KeyCodes(Feed(decoder, "1a")), (std::vector<int>{'1', 'a'}));
}

TEST(KeyDecoder, CharactersUpToFFhAreCharactersNeverKeys) {
    for (char32_t cp = 0x80; cp <= 0xFF; ++cp) {
        SCOPED_TRACE(static_cast<int>(cp));
        // The two-byte UTF-8 form: U+00E9 gives C3h (C0h + 3) and A9h (80h + 29h).
        const std::string utf8{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        const int byte = UnicodeToCp437(cp);
        // A character without a place in code page 437 must give nothing at all, rather than an
        // Alt key.
        EXPECT_EQ(Decode(utf8), byte > 0 ? std::vector<int>{byte} : std::vector<int>{});
    }
}

// A terminal in an 8-bit character set sends each character as one byte.
struct EightBitCase {
    const char* charset;
    std::string bytes;
    std::vector<int> codes;
};

// Entry i stands for the byte 80h + i. Latin-1 has the same numbers as Unicode, so E9h at index
// 69h is simply U+00E9.
std::u32string Latin1() {
    std::u32string characters;
    for (char32_t cp = 0x80; cp <= 0xFF; ++cp) characters.push_back(cp);
    return characters;
}

std::u32string Latin2() { // the bytes the cases use
    // Entries not set below stay 0, so a new Latin-2 case has to add its bytes here.
    std::u32string characters(0x80, 0);
    characters[0xB3 - 0x80] = 0x142; // l-stroke
    characters[0xBF - 0x80] = 0x17C; // z-dot
    characters[0xE9 - 0x80] = 0xE9;  // e-acute
    characters[0xF3 - 0x80] = 0xF3;  // o-acute
    characters[0xF8 - 0x80] = 0x159; // r-caron
    return characters;
}

TEST(KeyDecoder, EightBitCharacterSets) {
    const EightBitCase cases[] = {
        {"Latin-1", "\xf3", {0xA2}},
        {"Latin-1", "\xf8", {}},     // o-slash: no such character
        {"Latin-1", "\xe8", {0x8A}},
        {"Latin-1", "\xed", {0xA1}},
        {"Latin-1", "\xe9", {0x82}},
        {"Latin-1", "\xf7", {0xF6}}, // division sign, not Alt+w
        {"Latin-1", "\xc3\xb3", {}}, // two characters, neither in code page 437
        {"Latin-1", "\x1b\xf3" "a", {'a'}}, // Alt with o-acute is no key
        {"Latin-1", "\x1bw\x1bx", {0x1100, 0x2D00}},
        {"Latin-1", "\x1b[200~\xe9\r\x1b[201~", {0x82}},
        {"Latin-2", "\xbf\xf3\xb3w", {0xA2, 'w'}},
        {"Latin-2", "\xf8\xe9", {0x82}},
    };
    for (const EightBitCase& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + c.bytes);
        KeyDecoder whole;
        // A table that is not empty makes each byte from 80h on a character of its own, in place
        // of UTF-8 and 8-bit meta. Any name but Latin-1 selects the Latin-2 table.
        whole.eightBitCharacters = c.charset == std::string("Latin-1") ? Latin1() : Latin2();
        // Copied before the first feed, so both decoders start with the same table and nothing
        // pending.
        KeyDecoder split = whole;
        EXPECT_EQ(KeyCodes(Feed(whole, c.bytes)), c.codes);
        std::vector<uint8_t> out;
        for (char b : c.bytes) {
            const std::vector<uint8_t> part = Feed(split, std::string(1, b));
            out.insert(out.end(), part.begin(), part.end());
        }
        EXPECT_EQ(KeyCodes(out), c.codes);
    }
}

TEST(KeyDecoder, LocalesWithoutEightBitCharactersReadUtf8) {
    for (const char* name : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(name);
        const locale_t locale = newlocale(LC_CTYPE_MASK, name, nullptr);
        ASSERT_NE(locale, nullptr);
        const locale_t previous = uselocale(locale);
        KeyDecoder decoder;
        // Filled beforehand, so that finding it empty later proves that UseLocaleCharacters
        // cleared it.
        decoder.eightBitCharacters = Latin1();
        UseLocaleCharacters(decoder);
        // The thread's former locale goes back first, since a locale still in use must not be
        // freed.
        uselocale(previous);
        freelocale(locale);
        EXPECT_TRUE(decoder.eightBitCharacters.empty());
        // One o-acute read as UTF-8; with the Latin-1 table these would be two characters and give
        // no key.
        EXPECT_EQ(KeyCodes(Feed(decoder, "\xc3\xb3")), std::vector<int>{0xA2});
    }
}

TEST(KeyDecoder, PasteWithoutEndMarkerEndsAfterThePasteWait) {
    // The paste breaks off cleanly, within its end marker, and within a UTF-8 character.
    const std::string cutOff[] = {"", "\x1b[20", "\xc3"};
    for (const std::string& rest : cutOff) {
        SCOPED_TRACE(rest);
        KeyDecoder decoder;
        EXPECT_EQ(KeyCodes(Feed(decoder, "\x1b[200~ab\r" + rest)), (std::vector<int>{'a', 'b'}));
        EXPECT_TRUE(DecoderHasPending(decoder));
        // An open paste counts as pending even with no bytes held, and the paste wait applies even
        // when an Esc is.
        EXPECT_EQ(DecoderWaitMs(decoder), KeyPasteWaitMs);
        std::vector<uint8_t> out;
        DecodeKeyTimeout(decoder, out);
        // The held remainder is dropped: it belongs to the paste, so it gives neither an Esc nor
        // an Alt key.
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(DecoderHasPending(decoder));
        // Enter and Alt+X work again, where a paste would have dropped the Enter and the Esc.
        EXPECT_EQ(KeyCodes(Feed(decoder, "\r\x1bx")), (std::vector<int>{13, 0x2D00}));
    }
}

TEST(KeyDecoder, PasteWithoutEndMarkerEndsAtTheSizeLimit) {
    KeyDecoder decoder;
    // The letters look the same pasted or typed, so the Enter and the Alt+X at the end are what
    // show that the paste was over.
    const std::vector<int> codes = KeyCodes(Feed(decoder, "\x1b[200~" + std::string(KeyPasteLimit + 10, 'a') + "\r\x1bx"));
    std::vector<int> expected(KeyPasteLimit, 'a');
    expected.insert(expected.end(), 10, 'a');
    expected.push_back(13);
    expected.push_back(0x2D00);
    // The limit counts bytes; the ten after it are typed keys again.
    EXPECT_EQ(codes, expected);
    EXPECT_FALSE(decoder.inPaste);
}

TEST(KeyDecoder, EveryPasteHasTheWholeLimit) {
    // Three quarters of the limit: each paste fits, but the two together are one and a half times
    // as long.
    const std::string half(KeyPasteLimit * 3 / 4, 'a');
    // If the count ran on from the first paste, the second would end early and its Enter would
    // come out too. Only the Enter after the last marker may, hence the single 13.
    const std::vector<int> codes = Decode("\x1b[200~" + half + "\x1b[201~\x1b[200~" + half + "\r\x1b[201~\r");
    std::vector<int> expected(half.size() * 2, 'a');
    expected.push_back(13);
    EXPECT_EQ(codes, expected);
}

} // namespace
