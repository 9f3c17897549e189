// What the feature keys and the receiver do to the entry under the cursor:
// wipe it, step its band, set its mode, hint at unworked provinces.
#include "entry/entry_actions.h"

#include <string>

#include "console/log_window.h"
#include "console/screen_areas.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"
#include "scoreboard/statistics_panel.h"
#include "scoring/call_checks.h"

namespace {

bool ProvinceWorkedOnBand(std::string_view letter, int band) {
    for (int slot = 1; slot <= Scoring.BandMultCount[band] && slot <= MultSlots; ++slot)
        if (Scoring.WorkedMults[band][slot] == letter) return true;
    return false;
}

// Round at both ends; a label that is no band (index 0) stands before 160 m.
int StepBand(int index, int step) {
    const int next = index + step;
    if (next < 1) return BandCount;
    return next > BandCount ? 1 : next;
}

} // namespace

void Beep() {
    Sound(300);
    Delay(500);
    NoSound();
}

// A star beside every band of the band/mode panel on which the province is
// not yet a multiplier; stars are only added, the next redraw of the panel
// clears them.
void ShowProvinceHint(std::string_view text) {
    const std::string_view letter = text.substr(0, 1);
    const int x = WhereX();
    const int y = WhereY();
    UseArea(BottomPanel);
    for (int band = 1; band <= BandCount; ++band)
        if (!ProvinceWorkedOnBand(letter, band)) {
            GotoXY(4, band + 1);
            WriteChar('*');
        }
    UseArea(LogWindowArea);
    GotoXY(x, y);
}

void WipeEntry() {
    QsoRecord& entry = LogEntry(Log.CursorIndex);
    entry.Date = "";
    entry.Utc = "";
    entry.Call = "";
    entry.Call2 = "";
    entry.Ctrl = "";
    entry.Mult = "";
    entry.Points = 0;
    const int row = LogView.LogRow;
    GotoXY(EntryLine::Ctrl.column, row);
    WriteText(std::string(EntryLine::Ctrl.width, ' '));
    GotoXY(EntryLine::Points.column, row);
    WriteChar('0');
    GotoXY(EntryLine::Call2.column, row);
    WriteText(std::string(EntryLine::Call2.width, ' '));
}

// Alt-F1 steps up towards 10 m, Alt-F2 down towards 160 m, round at both ends.
void ChangeBand(int scanCode) {
    const int step = scanCode == ScanAltF1 ? 1 : -1;
    if (OnNewEntry()) {
        Log.CurrentBand = StepBand(Log.CurrentBand, step);
        ShowStatistics(Log.NextIndex - 1);
    } else {
        QsoRecord& entry = LogEntry(Log.CursorIndex);
        entry.Band = BandLabels[StepBand(BandIndexOf(entry.Band.view()), step)];
    }
}

// Alt-F3 gives mode 1 (S), Alt-F4 mode 2 (C).
void ChangeMode(int scanCode) {
    const int mode = scanCode - ScanAltF2;
    if (OnNewEntry())
        Log.CurrentMode = mode;
    else
        LogEntry(Log.CursorIndex).Mode = ModeLetters[mode];
}

// The receiver's band and mode become those of new entries, as the band and
// mode keys make them on the entry being typed: the statistics show the
// band, the entry being typed shows both. An old entry under the cursor
// keeps its own.
void FollowReceiver() {
    ReceiverReport report;
    if (!TakeReceiverReport(report)) return;
    if (report.mode != 0) Log.CurrentMode = report.mode;
    if (report.band != 0 && report.band != Log.CurrentBand) {
        Log.CurrentBand = report.band;
        ShowStatistics(Log.NextIndex - 1);
    }
    if (!OnNewEntry()) return;
    QsoRecord& entry = LogEntry(Log.CursorIndex);
    entry.Band = BandLabels[Log.CurrentBand];
    entry.Mode = ModeLetters[Log.CurrentMode];
    GotoXY(EntryLine::Band.column, LogView.LogRow);
    WriteText(entry.Band.str() + " ");
    GotoXY(EntryLine::Mode.column, LogView.LogRow);
    WriteText(entry.Mode.view());
}
