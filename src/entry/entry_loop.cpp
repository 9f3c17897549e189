// The entry loop: the cursor walks through the call, the partner's call and
// the control exchange of the entry under it; Enter in the control field
// completes the entry, which is scored and on disk before anything else is
// shown.
#include "entry/entry_loop.h"

#include <algorithm>
#include <string>

#include "commands/call_lists.h"
#include "commands/command_interpreter.h"
#include "commands/quit.h"
#include "console/log_window.h"
#include "console/screen_areas.h"
#include "entry/entry_actions.h"
#include "entry/field_editor.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "scoreboard/entry_marks.h"
#include "scoreboard/statistics_panel.h"
#include "scoring/call_checks.h"

namespace {

enum class Step { ShowEntryLine, EditCall, EditCall2, EditCtrl, CompleteEntry };

// The log has no slot left: the entry stays on the screen, unstored.
const char* const LogFullWarning = " log full - Alt-X to quit";

QsoRecord& Entry() { return LogEntry(Log.CursorIndex); }
int Row() { return LogView.LogRow; }

void WriteAt(const FieldPlace& field, std::string_view text) {
    GotoXY(field.column, Row());
    WriteText(text);
}

void WritePoints() {
    GotoXY(EntryLine::Points.column, Row());
    WriteNum(Entry().Points);
}

// The entry being typed takes the band and mode chosen for new entries.
void TakeCurrentBandAndMode() {
    if (!OnNewEntry()) return;
    Entry().Band = BandLabels[Log.CurrentBand];
    Entry().Mode = ModeLetters[Log.CurrentMode];
}

Step ShowEntryLine() {
    TakeCurrentBandAndMode();
    const QsoRecord& entry = Entry();
    WriteAt(EntryLine::Band, entry.Band.str() + " ");
    WriteAt(EntryLine::Utc, entry.Utc.view());
    WriteAt(EntryLine::Mode, entry.Mode.view());
    WriteAt(EntryLine::Ctrl, entry.Ctrl.str() + " ");
    WritePoints();
    WriteText(" ");
    WriteAt(EntryLine::Mult, entry.Mult.str() + " ");
    return Step::EditCall;
}

Step EditCallStep() {
    const EditResult result = EditField(EntryLine::Call, Row(), Entry().Call);
    // The cursor may stand on another entry now: everything below is of
    // the entry under it.
    WriteAt(EntryLine::Call, Entry().Call.view());
    switch (result) {
    case EditResult::Enter:
    case EditResult::Tab:
    case EditResult::Space: {
        if (Entry().Call.empty()) return Step::EditCtrl;
        const CommandResult command = InterpretCommand(Entry().Call.view());
        WriteAt(EntryLine::Mode, Entry().Mode.view());
        switch (command) {
        case CommandResult::FieldEmptied:
            Entry().Call = "";
            return Step::ShowEntryLine;
        case CommandResult::FieldReset:
            Entry().Call = Commands.FixSpOn ? "SP" : "";
            return Step::ShowEntryLine;
        case CommandResult::NoCommand: break;
        }
        RequireDigit(Entry().Call.view());
        TakeCurrentBandAndMode();
        Scoring.CallIsDupe = CheckDupeCall(Entry().Call.view());
        if (Scoring.CallIsDupe) Entry().Points = 0;
        WritePoints();
        return Step::EditCall2;
    }
    case EditResult::WorkedBefore:
        WorkedBeforeList(Entry().Call.view());
        return Step::ShowEntryLine;
    case EditResult::Quit:
        ConfirmQuit();
        return Step::ShowEntryLine;
    default:
        return Step::ShowEntryLine;
    }
}

// The partner's call is never a command word.
Step EditCall2Step() {
    const EditResult result = EditField(EntryLine::Call2, Row(), Entry().Call2);
    WriteAt(EntryLine::Call2, Entry().Call2.view());
    switch (result) {
    case EditResult::Enter:
    case EditResult::Tab:
    case EditResult::Space:
        if (Entry().Call2.empty()) return Step::EditCtrl;
        WriteAt(EntryLine::Mode, Entry().Mode.view());
        RequireDigit(Entry().Call2.view());
        TakeCurrentBandAndMode();
        Scoring.Call2IsDupe = CheckDupeCall2(Entry().Call2.view());
        if (Scoring.Call2IsDupe) Entry().Points = 0;
        return Step::EditCtrl;
    case EditResult::WorkedBefore:
        WorkedBeforeList(Entry().Call2.view());
        return Step::EditCall2;
    case EditResult::Quit:
        ConfirmQuit();
        return Step::EditCall2;
    default:
        return Step::EditCall2;
    }
}

Step EditCtrlStep() {
    Editor.CursorPos = static_cast<int>(Entry().Ctrl.size()) + 1;
    const EditResult result = EditCtrlField(EntryLine::Ctrl, Row(), Entry().Ctrl);
    WriteAt(EntryLine::Ctrl, Entry().Ctrl.view());
    switch (result) {
    case EditResult::Enter:
        if (Entry().Call.empty()) return Step::ShowEntryLine;
        if (IsHomeCall(Entry().Call.view())) {
            if (!IsProvinceLetter(Entry().Ctrl.view())) {
                Entry().Ctrl = "";
                return Step::EditCtrl;
            }
        } else {
            Entry().Ctrl = PadSerial(Entry().Ctrl.view());
            WriteAt(EntryLine::Ctrl, Entry().Ctrl.view());
        }
        if (OnNewEntry() && LogIsFull()) {
            ShowLogWarning(LogFullWarning);
            return Step::ShowEntryLine;
        }
        if (OnNewEntry()) {
            // Band and mode as they are now: the receiver may have moved
            // while the exchange was typed, and the mode count goes by it.
            Entry().Utc = CurrentTimeText();
            Entry().Date = CurrentDateText();
            Entry().Band = BandLabels[Log.CurrentBand];
            Entry().Mode = ModeLetters[Log.CurrentMode];
            WriteAt(EntryLine::Utc, Entry().Utc.view());
        }
        return Step::CompleteEntry;
    case EditResult::Space:
    case EditResult::Wiped:
        return Step::ShowEntryLine;
    case EditResult::Quit:
        ConfirmQuit();
        return Step::EditCtrl;
    default:
        return Step::EditCtrl;
    }
}

Step CompleteEntry() {
    const bool isNew = OnNewEntry();
    WriteAt(EntryLine::Mode, Entry().Mode.view());
    GotoXY(EntryLine::Mult.column, Row());
    if (isNew) {
        if (ScoreNewEntry(Log.CursorIndex)) ShowNewMult(Entry());
    } else {
        RescoreAfterEdit(Log.CursorIndex);
        ShowRescoredEntry(Entry());
    }
    WritePoints();
    WriteLn(); // on the last row the window moves up one row
    SaveEntry(Log.CursorIndex);
    if (isNew) {
        ++Scoring.ModeQsoCount[Log.CurrentMode];
        ++Log.NextIndex;
    }
    ShowStatistics(Log.NextIndex - 1);
    ++Log.CursorIndex;
    LogView.LogRow = std::min(LogView.LogRow + 1, LogWindowRows);
    Scoring.CallIsDupe = false;
    Scoring.Call2IsDupe = false;
    return Step::ShowEntryLine;
}

} // namespace

void RunEntryLoop() {
    Step step = Step::ShowEntryLine;
    for (;;) {
        switch (step) {
        case Step::ShowEntryLine: step = ShowEntryLine(); break;
        case Step::EditCall: step = EditCallStep(); break;
        case Step::EditCall2: step = EditCall2Step(); break;
        case Step::EditCtrl: step = EditCtrlStep(); break;
        case Step::CompleteEntry: step = CompleteEntry(); break;
        }
    }
}

void ShowLogWarning(std::string_view text) {
    UseArea(WarningLine);
    TextBackground(5);
    TextColor(15);
    ClrScr();
    // One character short of the window's width, so that it never scrolls.
    WriteText(text.substr(0, WarningLine.x2 - WarningLine.x1));
    Beep();
    MakeLogWindowCurrent();
}

void RequireDigit(std::string_view call) {
    if (call.find_first_of("0123456789") != std::string_view::npos) return;
    ShowLogWarning(" call require a digit...");
}

std::string PadSerial(std::string_view text) {
    if (text.size() == 1) return "00" + std::string(text);
    if (text.size() == 2) return "0" + std::string(text);
    return std::string(text.substr(0, 4));
}
