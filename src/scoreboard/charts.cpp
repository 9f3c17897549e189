// The two full-screen bar charts: log entries per UTC hour (QSO/H) and per
// band and mode (QSO/M), drawn from the counts of scoring/charts.h.
#include "scoreboard/charts.h"

#include <algorithm>
#include <string_view>

#include "console/console_utils.h"
#include "console/popup.h"
#include "log/qso_record.h"
#include "platform/dos.h"
#include "scoring/charts.h"

namespace {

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

int ScaleOf(int largest) { return largest / 22 + 1; }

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
    const auto counts = CountQsosPerHour();
    const int scale = ScaleOf(*std::max_element(counts.begin(), counts.end()));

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
    const auto counts = CountQsosPerBandMode();
    int largest = 0;
    for (const auto& band : counts) largest = std::max(largest, *std::max_element(band.begin(), band.end()));
    const int scale = ScaleOf(largest);
    // A mode's bars stand offset columns right of column 11 x band.
    const auto drawModeBars = [&](int mode, int offset) {
        for (int band = 1; band <= BandCount; ++band) {
            const int count = counts[band - 1][mode - 1];
            const int bar = BarHeight(count, scale);
            DrawBar(11 * band + offset, 2, bar);
            DrawCount(11 * band + offset, bar, count);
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
