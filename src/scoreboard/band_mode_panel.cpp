// The band/mode panel, redrawn by every duplicate check and at start-up.
#include "scoreboard/band_mode_panel.h"

#include "console/log_window.h"
#include "console/screen_areas.h"
#include "log/qso_record.h"
#include "platform/dos.h"

namespace {

// Repaints the bottom panel from scratch, heading first and then one label per band, and leaves
// the log window current so that a caller can mark a log row straight away.
constexpr const char* PanelHeading = "              CW                               SSB";
constexpr const char* PanelBandLabels[BandCount + 1] = {"", "160", " 80", " 40", " 20", " 15", " 10"};

} // namespace

void DrawBandModePanel() {
    TextBackground(1);
    UseArea(BottomPanel);
    ClrScr();
    TextColor(15);
    WriteText(PanelHeading);
    for (int band = 1; band <= BandCount; ++band) {
        // Row 1 holds the heading, so band 1 (160) goes on row 2.
        GotoXY(1, band + 1);
        WriteText(PanelBandLabels[band]);
    }
    TextColor(15);
    TextBackground(2);
    MakeLogWindowCurrent();
}
