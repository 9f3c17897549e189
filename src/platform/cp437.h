// Code page 437, the character set of the PC text screen, and how each of its
// glyphs is shown on a terminal that speaks Unicode or only ASCII.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character that shows the glyph of byte c. 00h and 20h are
// blanks; 01h-1Fh and 7Fh are the PC's pictures (smileys, arrows, house).
char32_t Cp437ToUnicode(uint8_t c);

// The byte 80h-FFh whose glyph is the character cp, or -1 when code page 437
// has none. ASCII characters are their own bytes.
int UnicodeToCp437(char32_t cp);

// The VT100 line-drawing letter (the key of ncurses' acs_map) that draws the
// glyph of byte c, or 0. Double lines fall back to single ones, so frames
// still look like frames.
char Cp437AcsLetter(uint8_t c);

// A plain ASCII stand-in for byte c (accents dropped, pictures guessed).
char Cp437AsciiFallback(uint8_t c);

// Appends the UTF-8 bytes of cp, a character of the Basic Multilingual
// Plane (every glyph of code page 437 is one).
void AppendUtf8(std::string& out, char32_t cp);
