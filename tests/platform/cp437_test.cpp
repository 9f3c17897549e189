/*
 * Checks the conversions between the PC's code page 437 bytes and what a terminal can show:
 * Unicode glyphs, VT100 line-drawing letters and plain ASCII. Only the Unicode one is also tested
 * backwards, from glyph to byte. Each conversion is a plain lookup on one value, so the tests need
 * no setup and can run in any order.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, GlyphsAreTheOnesOfThePc) {
    struct {
        uint8_t byte;
        char32_t glyph;
    } cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'},
        {0x20, U' '}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x82, U'é'}, {0xB3, U'│'}, {0xBA, U'║'},
        {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'},
        {0xDA, U'┌'}, {0xD9, U'┘'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xF8, U'°'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << std::hex << int(c.byte);
}

// A glyph used twice would make the way back ambiguous, so insert must report each one as new. The
// loop counts in an int because a uint8_t could never reach 0x100.
TEST(Cp437, EveryHighByteHasItsOwnGlyphAndComesBackFromIt) {
    std::set<char32_t> seen;
    for (int c = 0x80; c < 0x100; ++c) {
        const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(c));
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << std::hex << c << " twice";
        EXPECT_EQ(UnicodeToCp437(glyph), c);
    }
    EXPECT_EQ(UnicodeToCp437(U'S'), 'S');
    // -1 means no such character; as an int it cannot be mistaken for the byte 0xFF.
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    EXPECT_EQ(UnicodeToCp437(U'☺'), -1); // the pictures of 01h-1Fh are control keys, not text
}

TEST(Cp437, FramesStayFramesWithoutUnicode) {
    const char* single = "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9";
    const char* doubled = "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC";
    const char* letters = "lqkxxmqj"; // the VT100 line-drawing set
    for (int i = 0; i < 8; ++i) {
        // The three strings list the same frame parts in the same order, so single and double
        // lines share a letter. The cast matters where char is signed and 0xDA would be negative.
        EXPECT_EQ(Cp437AcsLetter(static_cast<uint8_t>(single[i])), letters[i]);
        EXPECT_EQ(Cp437AcsLetter(static_cast<uint8_t>(doubled[i])), letters[i]);
    }
    EXPECT_EQ(Cp437AcsLetter('A'), 0);
}

TEST(Cp437, AsciiStandInsArePrintable) {
    for (int c = 0; c < 0x100; ++c) {
        const char stand = Cp437AsciiFallback(static_cast<uint8_t>(c));
        EXPECT_TRUE(stand >= 0x20 && stand < 0x7F) << std::hex << c;
    }
    EXPECT_EQ(Cp437AsciiFallback(0x82), 'e');
    EXPECT_EQ(Cp437AsciiFallback(0xC4), '-');
    EXPECT_EQ(Cp437AsciiFallback(0xBA), '|');
    EXPECT_EQ(Cp437AsciiFallback(0xCD), '=');
    EXPECT_EQ(Cp437AsciiFallback('q'), 'q');
}

} // namespace
