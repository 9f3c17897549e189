#include "exports/report_text.h"

#include <cstdio>

#include "exports/report_figures.h"
#include "platform/cp437.h"

const char* const BandColours[BandCount + 1] = {"#7f7f7f", "#0072b2", "#e69f00", "#009e73",
                                                "#d55e00", "#56b4e9", "#cc79a7"};

namespace {

std::string Two(int value) {
    char text[12];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

std::string HtmlText(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (const char c : cp437) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
        }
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

std::string SpanText(long from, long minutes) { return ClockText(from) + "\xE2\x80\x93" + ClockText(from + minutes); }

std::string BandName(int band) {
    if (band < 1 || band > BandCount) return "other";
    std::string label = BandLabels[band];
    if (label.back() == ' ') label.pop_back();
    return label + " m";
}
