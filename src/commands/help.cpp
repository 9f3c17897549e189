// The help pages: 31 lines in a full-screen pop-up, 23 at a time.
#include "commands/help.h"

#include "console/console_utils.h"
#include "console/edit_cursor.h"
#include "console/popup.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"
#include "scoring/known_calls.h"

// Code page 437 18h and 19h are the arrows at the end of lines 1 and 13.
const char* const HelpText[32] = {
    "",
    "  C O M M A N D S                PAGE 1             ESC,PgUp,PgDn,\x18,\x19", // 1
    " =================", // 2
    "MEM             -  memory available", // 3
    "MULTSP          -  SP multipliers WKD list", // 4
    "MULTWW          -  WW multipliers WKD list", // 5
    "LIST            -  multipliers list", // 6
    "HELP (Alt-H)    -  help", // 7
    "TIME (Alt-T)    -  set sys.time/date (adjust to GMT)", // 8
    "PRINTLOG        -  log-print procedure (Cabrillo)", // 9
    "ADIF            -  log to ADIF conversion", // 10
    "QSO/H, /M       -  statistic", // 11
    "QUIT (Alt-X)    -  save log and quit", // 12
    " K E Y S :                        PAGE 2             ESC,PgUp,PgDn,\x18,\x19", // 13
    "===========", // 14
    "PgUp,PgDn          -  page  UP / DOWN", // 15
    "Alt-F1,Alt-F2      -  band change  UP / DOWN", // 16
    "Alt-F3,Alt-F4      -  mode change SSB/CW  (CW also Alt-C)", // 17
    "Alt-I              -  write mode (INSERT/OVERWRITE)", // 18
    "Alt-F              -  QSO -DATE and -TIME edit", // 19
    "Alt-F8,Alt-W,F11   -  wipe last record (whole line)", // 20
    "Alt-P              -  partial call check", // 21
    "Alt-B,Alt-E        -  jump to BEGINING / END of the log", // 22
    "Alt-1              -  jump to #QSO", // 23
    "Ctr-Home,Ctr-End   -  cursor scroll to BEGINING / END of the log", // 24
    "Home,End           -  cursor jump to BEGINING / END of the field", // 25
    "SPACE              -  cursor jump from CALL <-> NRR and back again", // 26
    "Tab                -  jump forward to next field", // 27
    "Alt-S              -  search CALL and #QSO field in the entire log", // 28
    "Alt-M              -  scren save", // 29
    "", // 30: the colours of the partial check, with a known-calls database
    "Always newest version at:              man ravnlog", // 31
};

const char* const KnownCallsHelp = "Partial check: logged white, MASTER.SCP light cyan, near calls yellow";

namespace {

// The rows inside the pop-up: its 25 screen rows less the top and bottom of the frame.
constexpr int VisibleLines = 23;
// The highest top, 31 - 23 = 8. A larger one would read past HelpText[31].
constexpr int LastTop = 31 - VisibleLines; // lines 9-31 on the last screen
constexpr int KnownCallsLine = 30;

// Draws lines top + 1 to top + 23, so top must stay within 0..LastTop; entry 0 of the table is
// never shown.
void ShowHelpLines(int top) {
    ClrScr();
    for (int row = 1; row <= VisibleLines; ++row) {
        const char* line = HelpText[top + row];
        if (top + row == KnownCallsLine && KnownCalls.Loaded) line = KnownCallsHelp;
        // A leading blank in the text itself selects colour 11, so indenting a line recolours it.
        // An empty line has only its terminator to test and takes 14.
        TextColor(line[0] == ' ' ? 11 : 14);
        // Each row is placed by itself, since a line feed after row 23 would scroll the window.
        GotoXY(6, row);
        WriteText(line);
    }
}

} // namespace

void ShowHelp() {
    HideCursor();
    OpenPopup(1, 1, 80, 25, " H E L P ", 11, 12);
    // Blue only inside: the state that ClosePopup brings back is the caller's.
    TextBackground(1);
    ClrScr();
    int top = 0;
    int key = 0;
    // Every key redraws the page, also one that changes nothing; Esc falls to the default case and
    // ends the loop.
    do {
        ShowHelpLines(top);
        key = ReadKeyCode();
        switch (key) {
        case Extended(ScanUp):
            if (top > 0) --top;
            break;
        case Extended(ScanDown):
            if (top < LastTop) ++top;
            break;
        case Extended(ScanPgDn):
            top = LastTop;
            break;
        case Extended(ScanPgUp):
            top = 0;
            break;
        default:
            break;
        }
    } while (key != KeyEsc);
    ClosePopup();
    // The cursor hidden at the start comes back in the shape of the current write mode.
    if (Editor.InsertMode)
        SetInsertCursor();
    else
        SetOverwriteCursor();
}
