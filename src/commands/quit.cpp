// The quit dialog, and the save of the parameters and the whole log that
// ends every orderly run.
#include "commands/quit.h"

#include <string>

#include "commands/clock.h"
#include "console/console_utils.h"
#include "console/log_window.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"

void ConfirmQuit() {
    OpenPopup(18, 22, 45, 24, " QUIT ", 12, 14);
    ClrScr();
    GotoXY(2, 1);
    WriteText("  Are you sure ?  (Y/N) ");
    GotoXY(21, 1);
    const int key = ReadKeyCode(); // an arrow is read whole: no stray scan code
    ClosePopup();
    if (key == 'y' || key == 'Y' || key == KeyEnter) SaveAndQuit();
    UseArea(LogWindowArea);
    GotoXY(EntryLine::Call.column, LogView.LogRow);
    WriteText(std::string(EntryLine::Call.width, ' '));
    GotoXY(EntryLine::Call.column, LogView.LogRow);
}

void SaveAndQuit() {
    // First, so that the clock stops and WorkTicks is final, and a failed
    // write below cannot leave the handler in place.
    RemoveTickHandler();
    TextColor(7);
    TextAttrSet(Console.normAttr);
    UseArea(WholeScreen);
    ClrScr();
    WriteStationParams();
    // Written beside the old file and renamed over it: at every moment
    // either the old or the new log is there, whole. The error report names
    // the dialog, also when a hang-up brought us here.
    DosReplaceFile(Files.LogFileName, LogFileImage(), "ConfirmQuit");
    ReleaseLog();
    DosExit(0);
}
