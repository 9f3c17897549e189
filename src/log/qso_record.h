// The log entry, the constant tables of bands, modes, home prefixes and
// provinces, and the small text and clock helpers shared by the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "log/short_string.h"

// 66 bytes, the same in memory and in the .LOG file.
struct QsoRecord {
    ShortString<4> Nr;     // slot number, right-aligned in four characters
    ShortString<6> Date;   // DDMMYY
    ShortString<4> Utc;    // HHMM
    ShortString<3> Band;   // one of BandLabels
    ShortString<14> Call;  // heard station
    ShortString<14> Call2; // the station it was working
    ShortString<5> Ctrl;   // province letter or serial number
    ShortString<1> Mode;   // "S" or "C"
    ShortString<5> Mult;   // multiplier this entry brought, or empty
    uint8_t Points;
};

static_assert(sizeof(QsoRecord) == 66);
static_assert(offsetof(QsoRecord, Nr) == 0 && offsetof(QsoRecord, Date) == 5 &&
              offsetof(QsoRecord, Utc) == 12 && offsetof(QsoRecord, Band) == 17 &&
              offsetof(QsoRecord, Call) == 21 && offsetof(QsoRecord, Call2) == 36 &&
              offsetof(QsoRecord, Ctrl) == 51 && offsetof(QsoRecord, Mode) == 57 &&
              offsetof(QsoRecord, Mult) == 59 && offsetof(QsoRecord, Points) == 65);

constexpr int MaxLogEntries = 3000;
constexpr int BandCount = 6;
constexpr int ModeCount = 2;
constexpr int ProvinceCount = 16;

// Tables indexed from 1, as the program counts bands, modes and provinces.
extern const char* const BandLabels[BandCount + 1];   // "160", "80 ", ... "10 "
extern const char* const ModeLetters[ModeCount + 1];  // "S", "C"
extern const char* const HomePrefixes[7];             // "SP" ... "HF"
struct ProvinceRow {
    const char* letter;
    const char* name;
};
extern const ProvinceRow ProvinceTable[ProvinceCount + 1];
// Index 1.. of a stored band label or mode letter; 0 when it is none of them.
int BandIndexOf(std::string_view label);
int ModeIndexOf(std::string_view letter);

// The version text "1.0" and code page 437 E1h.
extern const char* const VersionText;

std::string StripChar(std::string_view text, char c);
// The text read as a whole number, leading blanks skipped; 0 when it is no
// number (a letter, a sign, an inner blank, or nothing at all).
int TextNumber(std::string_view text);
// Only a to z are upper-cased; code page 437 letters stay as they are.
char UpperChar(char c);
std::string UpperText(std::string_view text);
std::string CurrentDateText(); // DDMMYY from the real-time clock
std::string CurrentTimeText(); // HHMM of the program clock, 0000..2359
