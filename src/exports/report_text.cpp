/*
 * Turns numbers, minute counts and names into the short texts the report prints. The two HTML
 * functions share one escaping table but read different input: one maps each code page 437 byte to
 * Unicode, the other walks UTF-8 and replaces what does not decode. Dates and clock times come
 * from CivilOf, and the longer time texts are joined from the shorter ones.
 */
#include "exports/report_text.h"

#include <algorithm>
#include <cstdio>

#include "exports/report_figures.h"
#include "platform/cp437.h"

// Indexed by band number as BandLabels is, so both must keep the same order; a band added without
// its colour would leave a null pointer here.
const char* const BandColours[BandCount + 1] = {"#7f7f7f", "#332288", "#994f00", "#117733",
                                                "#ec671b", "#119ace", "#006cd1"};

namespace {

std::string Two(int value) {
    // Room for the longest 32-bit int: a sign, ten digits and the terminator.
    char text[12];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The entity of a character HTML gives a meaning to, or nullptr.
const char* EntityOf(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
    }
}

// The length of the UTF-8 character at the start of `text` (no overlong
// form, no surrogate, none past U+10FFFF), 0 when it is none.
std::size_t Utf8Length(std::string_view text) {
    // Reads as unsigned, since a plain char may be negative above 0x7F and fail the range tests.
    // The text must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    uint8_t low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be an overlong form; after ED one above 9F would
        // be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // The size is tested before byte(1) is read, so a character cut off at the end of the text
    // counts as none.
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

} // namespace

std::string HtmlText(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (const char c : cp437) {
        if (const char* entity = EntityOf(c)) out += entity;
        else AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
    return out;
}

std::string HtmlTextOfName(std::string_view utf8) {
    constexpr char32_t Replacement = 0xFFFD;
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t length = Utf8Length(utf8);
        if (const char* entity = EntityOf(utf8[0])) out += entity;
        else if (length == 0 || static_cast<uint8_t>(utf8[0]) < 0x20) AppendUtf8(out, Replacement);
        else out.append(utf8.substr(0, length));
        // A bad byte is skipped alone, so reading resumes at the next one: E2 80 41 gives two
        // replacement characters and then "A".
        utf8.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

std::string ClockText(long minute) {
    const CivilTime t = CivilOf(minute);
    return Two(t.hour) + ":" + Two(t.minute);
}

std::string DateText(long minute) {
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CivilTime t = CivilOf(minute);
    return std::to_string(t.day) + " " + months[t.month - 1] + " " + std::to_string(t.year);
}

std::string TimeText(long minute) { return DateText(minute) + " " + ClockText(minute) + " UTC"; }

// Only clock times are shown, so a span past midnight wraps: 60 minutes from 23:30 end at 00:30.
std::string SpanText(long from, long minutes) { return ClockText(from) + "\xE2\x80\x93" + ClockText(from + minutes); }

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string DistanceFromPeriod(long minute, long from, long to) {
    // The period excludes `to`, so a minute equal to `to` is already 1 minute after.
    const long away = minute < from ? from - minute : minute - to + 1;
    const std::string side = minute < from ? " before" : " after";
    // Days are rounded down, hours up: 2880 minutes away give "2 days", 2879 give "48 h" and a
    // single minute "1 h".
    if (away >= 48 * 60) return std::to_string(away / (24 * 60)) + " days" + side;
    return std::to_string((away + 59) / 60) + " h" + side;
}

std::string BandName(int band) {
    if (band < 1 || band > BandCount) return "other";
    std::string label = BandLabels[band];
    // Drops a padding blank, which would otherwise double the one before "m".
    if (label.back() == ' ') label.pop_back();
    return label + " m";
}
