// The constant tables of the log, the small text helpers and the clock texts
// with which a new entry is stamped.
#include "log/qso_record.h"

#include "platform/dos.h"

const char* const BandLabels[BandCount + 1] = {"", "160", "80 ", "40 ", "20 ", "15 ", "10 "};
const char* const ModeLetters[ModeCount + 1] = {"", "S", "C"};
const char* const HomePrefixes[7] = {"SP", "SQ", "SR", "SN", "SO", "3Z", "HF"};

const ProvinceRow ProvinceTable[ProvinceCount + 1] = {
    {"", ""},
    {"B", "LUBUSKIE"},
    {"C", "LODZKIE"},
    {"D", "DOLNOSLASKIE"},
    {"F", "POMORSKIE"},
    {"G", "SLASKIE"},
    {"J", "WARMINSKO-MAZURSKIE"},
    {"K", "PODKARPACKIE"},
    {"L", "LUBELSKIE"},
    {"M", "MALOPOLSKIE"},
    {"O", "PODLASKIE"},
    {"P", "KUJAWSKO-POMORSKIE"},
    {"R", "MAZOWIECKIE"},
    {"S", "SWIETOKRZYSKIE"},
    {"U", "OPOLSKIE"},
    {"W", "WIELKOPOLSKIE"},
    {"Z", "ZACHODNIO-POMORSKIE"},
};

namespace {

template <std::size_t N>
int IndexIn(const char* const (&table)[N], std::string_view text) {
    for (std::size_t i = 1; i < N; ++i)
        if (text == table[i]) return static_cast<int>(i);
    return 0; // not a label of the table: no band, no mode
}

} // namespace

int BandIndexOf(std::string_view label) { return IndexIn(BandLabels, label.substr(0, 3)); }

int ModeIndexOf(std::string_view letter) { return IndexIn(ModeLetters, letter.substr(0, 1)); }

const char* const VersionText = "1.0\xE1";

std::string StripChar(std::string_view text, char c) {
    std::string result;
    result.reserve(text.size());
    for (char ch : text)
        if (ch != c) result.push_back(ch);
    return result;
}

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(std::string_view text) {
    std::string result(text);
    for (char& ch : result) ch = UpperChar(ch);
    return result;
}

namespace {

// A BCD byte as its two hexadecimal digits, high digit first.
void AppendHexByte(std::string& text, uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    text.push_back(digits[value >> 4]);
    text.push_back(digits[value & 0x0F]);
}

void AppendTwoDigits(std::string& text, int value) {
    text.push_back(static_cast<char>('0' + value / 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

} // namespace

std::string CurrentDateText() {
    uint8_t century, year, month, day;
    BiosReadDate(century, year, month, day);
    std::string text;
    AppendHexByte(text, day);
    AppendHexByte(text, month);
    AppendHexByte(text, year);
    return text;
}

// Hours and minutes of the program clock itself: dividing the tick count by
// whole-tick hours and minutes would give 0060 and 2400, times no contest
// log checker accepts.
std::string CurrentTimeText() {
    int hour, minute, second, hundredths;
    DosGetTime(hour, minute, second, hundredths);
    std::string text;
    AppendTwoDigits(text, hour);
    AppendTwoDigits(text, minute);
    return text;
}

int TextNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) return 0;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}
