// The list of stored contests shown at start-up, and two small text helpers.
#include "console/file_chooser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "console/console_utils.h"
#include "console/popup.h"
#include "console/screen_writes.h"
#include "platform/dos.h"

namespace {

constexpr int SlotsPerRow = 5;
constexpr int MaxNameRows = 11; // the height's rows of names; a page has one more
constexpr int PageRows = MaxNameRows + 1;
constexpr int SlotWidth = 14;
constexpr uint8_t NameAttr = 14; // yellow on black

std::vector<std::string> MatchingNames(const std::string& pattern) {
    std::vector<std::string> names;
    DosSearch search;
    std::string name;
    for (bool found = DosFindFirst(pattern, search, name); found; found = DosFindNext(search, name))
        names.push_back(name);
    return names;
}

std::string FreeSpaceText() {
    const uint64_t kilobytes = DosDiskFree() / 1000; // whole kilobytes, as shown
    return RealToText(static_cast<double>(kilobytes), 8, 0) + " kB free";
}

} // namespace

// The last inside row holds the free-space text and, with more than 55 names,
// the twelfth row of names. Names come first: the free space is written only
// when the last page leaves that row empty. A page break waits for its key
// only when another name follows, so a list of exactly 60 names ends on its
// full page instead of an empty one. The count has no 8-bit limit: past 255
// files the height stays at its most and every name is still listed.
int ListArchivedFiles(int x1, int y1, int x2, int /*y2: the height follows from the count*/,
                      const std::string& pattern, int titleAttr, int frameAttr) {
    const std::vector<std::string> names = MatchingNames(pattern);
    const int count = static_cast<int>(names.size());
    const int rows = std::min(count / SlotsPerRow + (count % SlotsPerRow != 0 ? 1 : 0), MaxNameRows);
    OpenPopup(x1, y1, x2, y1 + rows + 2, " ARCHIVED CONTEST FILES ", static_cast<uint8_t>(titleAttr),
              static_cast<uint8_t>(frameAttr));
    ClrScr();
    int slot = 0;
    int row = 1;
    for (const std::string& name : names) {
        if (name.starts_with('.')) continue;
        if (row > PageRows) {
            ReadKeyCode(); // read whole, so no scan code is left for the name prompt
            ClrScr();
            row = 1;
        }
        // Only the text before the first full stop is shown; a name without
        // one still takes its slot, left empty.
        const std::size_t stop = name.find('.');
        if (stop != std::string::npos) WriteTextAt(slot * SlotWidth + 3, row, name.substr(0, stop), NameAttr);
        if (++slot == SlotsPerRow) {
            slot = 0;
            ++row;
        }
    }
    const bool lastRowHoldsNames = row > rows + 1 || (row == rows + 1 && slot > 0);
    if (!lastRowHoldsNames) WriteTextAt(2, rows + 1, FreeSpaceText(), static_cast<uint8_t>(frameAttr + 2));
    return y1 + rows + 3;
}

namespace {

// Halves away from zero, as round() does; done here so that the logger
// needs no maths library loaded beside it.
double RoundHalfAway(double value) {
    if (!(std::fabs(value) < 4.5e15)) return value; // already whole, or not a number
    auto whole = static_cast<long long>(value);
    const double rest = value - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    else if (rest <= -0.5) --whole;
    return static_cast<double>(whole);
}

} // namespace

std::string RealToText(double value, int width, int decimals) {
    if (decimals == 0) value = RoundHalfAway(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

int UpCasePos(std::string_view text, char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::size_t at = text.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
