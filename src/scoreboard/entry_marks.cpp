// The marks of scoring on the row of the entry under the cursor.
#include "scoreboard/entry_marks.h"

#include <string>

#include "console/log_window.h"
#include "console/screen_areas.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "scoreboard/band_mode_panel.h"
#include "scoring/call_checks.h"

namespace {

// An edited entry's multiplier is padded to 5 cells: one that moved to an
// earlier entry must not stay on the screen.
constexpr int RescoredMultWidth = 5;
constexpr int DupeColour = 12;

void WriteOnLogRow(int column, std::string_view text) {
    MakeLogWindowCurrent();
    GotoXY(column, LogView.LogRow);
    WriteText(text);
}

void MarkDupe(int column, std::string_view text) {
    GotoXY(column, LogView.LogRow);
    TextColor(DupeColour);
    WriteText(text);
    TextColor(15);
}

} // namespace

void ShowNewMult(const QsoRecord& entry) { WriteOnLogRow(EntryLine::Mult.column, entry.Mult.view()); }

void ShowRescoredEntry(const QsoRecord& entry) {
    std::string mult = entry.Mult.str();
    mult.resize(RescoredMultWidth, ' ');
    WriteOnLogRow(EntryLine::Mult.column, mult);
    GotoXY(EntryLine::Points.column, LogView.LogRow);
    WriteNum(entry.Points);
}

bool CheckDupeCall(std::string_view call) {
    DrawBandModePanel();
    const bool dupe = IsDupeCall(call);
    if (dupe) MarkDupe(EntryLine::Call.column, LogEntry(Log.CursorIndex).Call.view());
    return dupe;
}

bool CheckDupeCall2(std::string_view call2) {
    DrawBandModePanel();
    const bool dupe = IsDupeCall2(call2);
    if (dupe) MarkDupe(EntryLine::Call2.column, LogEntry(Log.CursorIndex).Call2.view());
    return dupe;
}
