// Start-up and the main screen: the contest is settled, its files read and
// the screen drawn, and then the entry loop takes over for good.
#include "entry/entry_loop.h"
#include "entry/startup.h"

#include <string>

#include "commands/clock.h"
#include "commands/command_interpreter.h"
#include "commands/quit.h"
#include "commands/setup_form.h"
#include "console/console_utils.h"
#include "console/edit_line.h"
#include "console/file_chooser.h"
#include "console/edit_cursor.h"
#include "console/log_window.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "entry/field_editor.h"
#include "exports/cabrillo.h"
#include "exports/export_formats.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/data_files.h"
#include "platform/dos.h"
#include "platform/state_resets.h"
#include "scoreboard/band_mode_panel.h"
#include "scoreboard/statistics_panel.h"
#include "scoring/call_checks.h"
#include "scoring/known_calls.h"
#include "scoring/prefix_table.h"
#include "scoring/statistics.h"

namespace {

constexpr char DoubleHorizontal = '\xCD';

// The column names stand over the log window's fields.
const char* const LogHeader = "BAND\xCDUTC\xCD\xCD" "CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
                              "CALL\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD" "CTRL\xCDM\xCDP\xCDMULT";

// Row 25 of the key hint area.
const char* const MakersNotice = "  (c) ravnlog team";

// A text that would reach the window's last column is written up to the
// column before it, the last character put there directly: a character
// written into the last column of the bottom row would scroll the window.
void WriteToWindowEdge(std::string_view text) {
    for (char c : text) {
        if (Console.cursorX < Console.windMaxX) {
            WriteChar(c);
        } else {
            BiosWriteCharAttr(static_cast<uint8_t>(c), Console.textAttr);
            return;
        }
    }
}

std::string ChooseContestName() {
    WriteLn();
    const int row = ListArchivedFiles(5, 3, 73, 19, "*.PAR", 11, 10);
    UseArea(WholeScreen);
    std::string name;
    do {
        GotoXY(5, row);
        WriteText("Enter file name (max. 8 char) : ");
        // Esc is the way out, as in the setup form that would follow.
        if (!ReadLnUnlessEsc(name)) AbortProgram();
        if (name.size() > 8) name.resize(8);
    } while (!ValidFileName(name));
    ClosePopup();
    return name;
}

// Records of the .LOG beyond the log's capacity are kept for the rewrite
// at quit, but cannot be shown or counted.
void WarnOfUnloadedRecords() {
    if (Log.OverflowRecords.empty()) return;
    const std::size_t unloaded = Log.OverflowRecords.size() / sizeof(QsoRecord);
    ShowLogWarning(" log full (+" + std::to_string(unloaded) + " on disk)");
}

// The folder's MASTER.SCP, read once: before the screen when a file is
// named by --scp or RAVNLOG_SCP (which stands in for a damaged one), else at
// start-up. A damaged one is left out, and its refusal kept for the screen.
struct FolderKnownCalls {
    bool read = false;
    std::string refusal;
};
FolderKnownCalls FolderCalls;

void ForgetFolderKnownCalls() { FolderCalls = FolderKnownCalls{}; }
[[maybe_unused]] const bool FolderCallsResetRegistered = RegisterStateReset(ForgetFolderKnownCalls);

// True when the folder's file is taken.
bool TakeFolderKnownCalls() {
    FolderCalls.read = true;
    if (!DosFileExists(KnownCallsFileName)) return false;
    const std::string name = DosDiskName(KnownCallsFileName);
    const std::string problem = ReadKnownCalls(name);
    if (problem.empty()) return true;
    FolderCalls.refusal = name + " " + problem + "; not used";
    return false;
}

// The start-up lines: the logging goes on without a damaged database.
void LoadKnownCallsAtStart() {
    if (!FolderCalls.read) TakeFolderKnownCalls();
    if (!FolderCalls.refusal.empty()) {
        WriteText(FolderCalls.refusal);
        WriteLn();
    }
    if (KnownCalls.Loaded) {
        WriteText(KnownCallsSummary());
        WriteLn();
    }
}

// The main screen and the setup form cover the start-up lines: a refusal
// stays in the bottom panel, whose next redraw clears it.
void ShowKnownCallsRefusal() {
    if (FolderCalls.refusal.empty()) return;
    UseArea(StartNoticeLine);
    TextBackground(5);
    TextColor(15);
    ClrScr();
    // One character short of the window's width, so that it never scrolls.
    WriteText(std::string_view(FolderCalls.refusal).substr(0, StartNoticeLine.x2 - StartNoticeLine.x1));
    MakeLogWindowCurrent();
}

// A journal of the .LOG that the start did not play is named on the
// start-up lines, and the start waits until it has been read.
void ShowJournalNote() {
    if (Files.JournalNote.empty()) return;
    WriteText(Files.JournalNote);
    WriteLn();
    WriteText("Press a key to go on.");
    ReadKeyCode();
    WriteLn();
}

} // namespace

void RunProgram(const std::vector<std::string>& args) {
    InitPopups();
    NewContest = false;
    Clock.WorkTimerOn = true;
    Editor.InsertMode = false;
    ClrScr();
    ClearScoring();
    AllocateLog(); // it sets LogCapacity: no free-memory measure exists here
    LoadKnownCallsAtStart();
    // The folder's own list wins; without one the installed list is used,
    // and the first start-up line names it.
    std::string prefixFile = PrefixFileName;
    if (!DosFileExists(PrefixFileName)) {
        prefixFile = InstalledDataFile(PrefixFileName);
        if (prefixFile.empty()) {
            WriteText(std::string(PrefixFileName) + " - missing-program aborted..");
            WriteLn();
            DosExit(0);
        }
        WriteText("No " + std::string(PrefixFileName) + " in this folder; using " + prefixFile);
        WriteLn();
    }
    ShowPrefixTableLoad(LoadPrefixTable(prefixFile));
    Log.CursorIndex = 1;
    Log.NextIndex = 1;
    LogView.LogRow = 1;
    Log.CurrentBand = 4;
    Log.CurrentMode = 1;
    SettleContest(args.empty() ? ChooseContestName() : NamedContest(args[0]), WrittenFileExtensions());
    ShowJournalNote();
    if (!DosFileExists(Files.ParFileName)) RunSetupForm();
    KeepEditJournal(); // once the contest is there: a start given up writes nothing
    DrawMainScreen();
    if (DosFileExists(Files.ParFileName)) {
        ReadStationParams();
        if (DosFileExists(Files.LogFileName)) {
            LoadLog();
            CountLog();
            ShowLastEntries();
        }
    }
    DrawTitleArea();
    if (NewContest) InterpretCommand("HELP");
    DrawBandModePanel();
    ShowStatistics(Log.NextIndex - 1);
    WarnOfUnloadedRecords();
    ShowKnownCallsRefusal();
    if (NewContest) SetPcClock();
    InstallTickHandler();
    SetTerminationHandler(SaveAndQuit);
    RunEntryLoop();
}

void ShowPrefixTableLoad(const PrefixTableLoad& load) {
    for (const std::string& heading : load.Headings) {
        WriteText(heading);
        WriteLn();
    }
    WriteNum(load.Installed);
    if (load.Dropped > 0) {
        WriteText(" prefixes installed, ");
        WriteNum(load.Dropped);
        WriteText(" dropped (table full).");
    } else {
        WriteText(" prefixes installed.");
    }
    WriteLn();
}

std::string UseKnownCallsFile(const std::string& path) {
    if (path.empty() || TakeFolderKnownCalls()) return {};
    return ReadKnownCalls(path);
}

void DrawMainScreen() {
    UseArea(WholeScreen);
    ClrScr();
    GotoXY(63, 1);
    WriteText("TIME -");
    DrawDoubleFrame(LogFrame.x1, LogFrame.y1, LogFrame.x2, LogFrame.y2, 7);
    GotoXY(66, 24);
    WriteText("Alt-H   HELP");
    GotoXY(5, 5);
    for (const char* c = LogHeader; *c; ++c) {
        TextColor(*c == DoubleHorizontal ? 7 : 11);
        WriteChar(*c);
    }
    TextBackground(2);
    UseArea(LogWindowArea);
    ClrScr();
    TextColor(15);
}

void DrawTitleArea() {
    TextBackground(3);
    UseArea(ClockArea);
    ClrScr();
    WriteText(" TIME -");
    UseArea(KeyHintArea);
    ClrScr();
    WriteText("    Alt-H   HELP");
    WriteLn();
    WriteToWindowEdge(MakersNotice);
    TextBackground(4);
    UseArea(TitleArea);
    ClrScr();
    DrawDoubleFrame(5, 1, 54, 3, 15);
    GotoXY(11, 2);
    WriteText(std::string("Z U - D A - V O V U R A D  (SWL) ver ") + VersionText);
    TextColor(15);
    GotoXY(5, 4);
    WriteText("F I L E   :   " + UpperText(Files.ContestName));
    GotoXY(33, 4);
    WriteToWindowEdge("C A L L   :   " + StationParams.StationCall);
}
