// The statistics panel on the right of the main screen (columns 62-80,
// rows 2-23): entries, multipliers and points per band, the score, the
// entries per mode, the rate and the active work time.
#include "scoreboard/statistics_panel.h"

#include <cstdint>
#include <string_view>

#include "console/console_utils.h"
#include "console/log_window.h"
#include "console/screen_areas.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "scoring/call_checks.h"
#include "scoring/statistics.h"

namespace {

constexpr uint8_t CurrentBandMask = 0x50;

constexpr const char* DoubleRule = "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
constexpr const char* SingleRule = "-----------------";

struct PanelText {
    int column, row;
    const char* text;
};
constexpr PanelText FixedTexts[] = {
    {2, 1, DoubleRule},
    {6, 2, "STATISTICS"},
    {2, 3, DoubleRule},
    {2, 4, "BAND QSO MULT PTs"},
    {2, 5, SingleRule},
    {2, 12, SingleRule},
    {2, 13, "SUM"},
    {2, 14, DoubleRule},
    {2, 15, "SSB=      CW="},
    {2, 16, "#QSO/h"},
    {2, 17, DoubleRule},
    {2, 18, "SCORE"},
    {2, 19, DoubleRule},
    {2, 20, "ACTIVE WORK TIME"},
    {2, 22, DoubleRule},
};

void WriteAt(int column, int row, std::string_view text) {
    GotoXY(column, row);
    WriteText(text);
}

void WriteNumAt(int column, int row, long value, int width) {
    GotoXY(column, row);
    WriteNum(value, width);
}

} // namespace

void ShowStatistics(int qsoTotal) {
    // One reading of the tick counter for hours, minutes and rate alike.
    const int32_t workTicks = StationParams.WorkTicks;
    const ScoreTotals& totals = RecountTotals();

    TextBackground(3);
    UseArea(StatisticsPanel);
    ClrScr();
    TextColor(15);
    for (const PanelText& fixed : FixedTexts) WriteAt(fixed.column, fixed.row, fixed.text);
    WriteNumAt(3, 21, workTicks / TicksPerHour, 2);
    WriteText(" HOUR ");
    WriteNum((workTicks % TicksPerHour) / TicksPerMinute, 2);
    WriteText(" MIN");

    for (int band = 1; band <= BandCount; ++band) {
        const int row = band + 5;
        WriteAt(3, row, BandLabels[band]);
        WriteNumAt(7, row, Scoring.BandQsoCount[band], 3);
        WriteNumAt(12, row, totals.BandMults[band], 2);
        WriteNumAt(14, row, Scoring.BandPoints[band], 5);
        if (band == Log.CurrentBand) HighlightBar(2, row, 17, CurrentBandMask);
    }

    GotoXY(13, 16);
    // Under an hour of work the rate is the count itself.
    if (workTicks > TicksPerHour)
        WriteReal(qsoTotal / (static_cast<double>(workTicks) / TicksPerHour), 5, 1);
    else
        WriteNum(qsoTotal, 5);

    WriteNumAt(6, 13, qsoTotal, 4);
    WriteText(" ");
    WriteNum(totals.TotalMults, 3);
    WriteText(" ");
    WriteNum(totals.TotalPoints, 4);

    WriteNumAt(12, 18, totals.TotalMults * totals.TotalPoints, 7);

    WriteNumAt(6, 15, Scoring.ModeQsoCount[1], 0);
    WriteNumAt(15, 15, Scoring.ModeQsoCount[2], 0);

    TextBackground(2);
    MakeLogWindowCurrent();
}
