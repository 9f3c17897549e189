// The two full-screen bar charts: log entries per UTC hour (QSO/H) and per
// band and mode (QSO/M).
#include "scoring/charts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "console/console_utils.h"
#include "console/popup.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "scoring/call_checks.h"

namespace {

constexpr int HoursPerDay = 24;
constexpr int BaseRow = 21;  // the lowest cell of every bar
constexpr int LabelRow = 23;
constexpr int TallestBar = 21;
constexpr char BarCell = '\xDB';

// A bar's height: the count over the chart's scale, at least one cell for
// any count that is not 0.
int BarHeight(int count, int scale) {
    const int bar = count / scale;
    return bar == 0 && count != 0 ? 1 : bar;
}

template <std::size_t N>
int ScaleOf(const int (&counts)[N]) {
    return *std::max_element(std::begin(counts), std::end(counts)) / 22 + 1;
}

void DrawBar(int column, int cellsWide, int bar) {
    for (int row = BaseRow; row >= BaseRow + 1 - bar; --row) {
        GotoXY(column, row);
        for (int i = 0; i < cellsWide; ++i) WriteChar(BarCell);
    }
}

// The count stands just above its bar; a bar of the full height reaches the
// top row, so its count takes the place of the bar's top cells.
void DrawCount(int column, int bar, int count) {
    if (count == 0) return;
    GotoXY(column, std::max(BaseRow - bar, BaseRow + 1 - TallestBar));
    WriteNum(count, 2);
}

void OpenChart(std::string_view title) {
    OpenPopup(1, 1, 80, 25, title, 11, 10);
    TextBackground(1);
    ClrScr();
}

// The chart stays until a key is pressed; that key and any typed ahead are
// taken away with it.
void CloseChart() {
    ReadKeyCode();
    ClosePopup();
    TextBackground(2);
    FlushKeys();
}

} // namespace

void ShowQsosPerHour() {
    int counts[HoursPerDay] = {};
    for (int i = 1; i < Log.NextIndex; ++i) {
        const int hour = TextNumber(LogEntry(i).Utc.view()) / 100;
        // A time of 2400 or later belongs to no hour of the chart.
        if (hour < HoursPerDay) ++counts[hour];
    }
    const int scale = ScaleOf(counts);

    OpenChart(" RECORDs / HOUR ");
    for (int hour = 0; hour < HoursPerDay; ++hour) {
        const int column = 3 * hour + 4;
        GotoXY(column, LabelRow);
        WriteNum(hour);
        const int bar = BarHeight(counts[hour], scale);
        DrawBar(column, 1, bar);
        DrawCount(column - 1, bar, counts[hour]);
    }
    CloseChart();
}

void ShowQsosPerBandMode() {
    int counts[BandCount * ModeCount] = {};
    const auto countOf = [&](int band, int mode) -> int& { return counts[(band - 1) * ModeCount + mode - 1]; };
    for (int i = 1; i < Log.NextIndex; ++i) {
        const QsoRecord& entry = LogEntry(i);
        const int band = BandIndexOf(entry.Band.view());
        const int mode = ModeIndexOf(entry.Mode.view());
        // A label from outside the tables has no bar to go to.
        if (band == 0 || mode == 0) continue;
        ++countOf(band, mode);
    }
    const int scale = ScaleOf(counts);
    // A mode's bars stand offset columns right of column 11 x band.
    const auto drawModeBars = [&](int mode, int offset) {
        for (int band = 1; band <= BandCount; ++band) {
            const int bar = BarHeight(countOf(band, mode), scale);
            DrawBar(11 * band + offset, 2, bar);
            DrawCount(11 * band + offset, bar, countOf(band, mode));
        }
    };

    OpenChart(" RECORDs-BAND-MODE ");
    GotoXY(2, 4);
    WriteText("\xDB\xDB SSB");
    for (int band = 1; band <= BandCount; ++band) {
        GotoXY(11 * band + 1, LabelRow);
        WriteText(BandLabels[band]);
        WriteText("m");
    }
    drawModeBars(1, 3);
    TextColor(12);
    GotoXY(2, 2);
    WriteText("\xDB\xDB CW");
    drawModeBars(2, 0);
    CloseChart();
    TextColor(15);
}
