// The command words typed into the call field. The table is tried in its
// order; a word matches the whole text, QSO/ any text that begins with it.
#include "commands/command_interpreter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/clock.h"
#include "commands/help.h"
#include "commands/quit.h"
#include "console/console_utils.h"
#include "console/edit_cursor.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "exports/export_formats.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "platform/state_resets.h"
#include "scoreboard/charts.h"
#include "scoring/call_checks.h"

CommandState Commands;

namespace {

// The screen column where the notes of the exports begin.
constexpr int NoteColumn = 14;

void BackToLogWindow() {
    TextBackground(2);
    UseArea(LogWindowArea);
}

void QsoChart(std::string_view text) {
    if (text.size() < 5) return;
    if (text[4] == 'H') ShowQsosPerHour();
    if (text[4] == 'M') ShowQsosPerBandMode();
}

void ToggleFixSp(std::string_view) {
    Commands.FixSpOn = !Commands.FixSpOn;
    // Only the free slots: the entries logged so far keep their calls.
    for (int i = Log.NextIndex; i <= Log.LogCapacity; ++i) LogEntry(i).Call = Commands.FixSpOn ? "SP" : "";
}

void Quit(std::string_view) { ConfirmQuit(); }

void SetTime(std::string_view) { SetPcClock(); }

void ToggleDbase(std::string_view) {
    StationParams.DbaseOn = !StationParams.DbaseOn;
    // Over the blank before the station call: it stays until the title
    // area is drawn again.
    SelectArea(4, 15, TitleArea, false);
    GotoXY(46, 4);
    WriteText(StationParams.DbaseOn ? "ON " : "OFF");
    BackToLogWindow();
}

// A key of two characters: a space sorts as "/", just before the digits,
// and a missing second character as 0.
int MultSortKey(std::string_view mult) {
    const int first = mult[0] == ' ' ? 4700 : 100 * static_cast<unsigned char>(mult[0]);
    const int second = mult.size() < 2 ? 0 : mult[1] == ' ' ? 47 : static_cast<unsigned char>(mult[1]);
    return first + second;
}

void ListWorldMults(std::string_view) {
    SelectArea(5, 15, CommandListArea, true);
    struct Slot {
        int key;
        std::string text;
    };
    std::vector<Slot> slots;
    for (int s = 1; s <= MultSlots && !Scoring.WorkedMults[Log.CurrentBand][s].empty(); ++s) {
        const std::string text = Scoring.WorkedMults[Log.CurrentBand][s].str();
        slots.push_back({MultSortKey(text), text});
    }
    // Equal keys keep their slot order; keys outside 4747..9998 are not shown.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.key < b.key; });
    int page = 1;
    for (const Slot& slot : slots) {
        if (slot.key < 4747 || slot.key >= 9999) continue;
        if (page % 53 != 0) {
            WriteText(slot.text);
            ++page;
        } else {
            // Every 53rd text waits for a key first.
            page = 1;
            WriteText(" --> ");
            ReadKeyCode();
            WriteText(" " + slot.text + " ");
        }
    }
    WriteText(" (");
    WriteNum(static_cast<long>(slots.size()));
    WriteText(")");
    FlushKeys();
    BackToLogWindow();
}

void ListHomeMults(std::string_view) {
    SelectArea(7, 15, CommandListArea, true);
    WriteText("                MULTIPLIERS WKD/REMAINING");
    WriteLn();
    for (int band = 1; band <= BandCount; ++band) {
        TextColor(15);
        WriteText(BandLabels[band]);
        WriteText("  ");
        int worked = 0;
        for (int p = 1; p <= ProvinceCount; ++p) {
            const bool green = IsWorkedOnBand(ProvinceTable[p].letter, band);
            worked += green;
            TextColor(green ? 2 : 11);
            WriteText(ProvinceTable[p].letter);
            WriteText("  ");
        }
        TextColor(15);
        WriteText("<");
        WriteNum(worked);
        WriteText("/");
        WriteNum(ProvinceCount - worked);
        WriteText(">");
        if (band < BandCount) WriteLn();
    }
    // The current band's row, from its first province letter to its last.
    HighlightBar(6, Log.CurrentBand + 1, 46, 0x50);
    FlushKeys();
    BackToLogWindow();
    TextColor(15);
}

void Help(std::string_view) {
    ShowHelp();
    TextBackground(2);
}

void ListProvinces(std::string_view) {
    HideCursor();
    TextBackground(1);
    OpenPopup(50, 7, 79, 24, " LIST OF MULTIPL. ", 11, 12);
    ClrScr();
    for (int p = 1; p <= ProvinceCount; ++p) {
        WriteText(std::string("  ") + ProvinceTable[p].letter + " - " + ProvinceTable[p].name);
        if (p < ProvinceCount) WriteLn();
    }
    // The key that closes the list goes the way of anything typed ahead.
    ReadKeyCode();
    ClosePopup();
    TextBackground(2);
    FlushKeys();
    SetEditCursor();
}

void FreeMemory(std::string_view) {
    UseArea(MemoryLine);
    TextBackground(6);
    TextColor(15);
    ClrScr();
    WriteText("  Memory available for ");
    WriteNum(Log.LogCapacity - Log.NextIndex + 1);
    WriteText(" QSO`s");
    BackToLogWindow();
}

// What a command word leaves in the call field: emptied; reset; or reset
// while FIXSP is on and emptied otherwise, as FIXSP stands before the
// command runs.
enum class FieldAfter { Emptied, Reset, ResetWhileFixSp };

CommandResult ResultFor(FieldAfter after) {
    const bool reset = after == FieldAfter::Reset || (after == FieldAfter::ResetWhileFixSp && Commands.FixSpOn);
    return reset ? CommandResult::FieldReset : CommandResult::FieldEmptied;
}

struct CommandWord {
    std::string_view word;
    bool prefix; // matches every text that begins with the word
    FieldAfter after;
    void (*run)(std::string_view text);
};

const CommandWord CommandWords[] = {
    {"QSO/", true, FieldAfter::Emptied, QsoChart},
    {"FIXSP", false, FieldAfter::Reset, ToggleFixSp},
    {"QUIT", false, FieldAfter::ResetWhileFixSp, Quit},
    {"TIME", false, FieldAfter::ResetWhileFixSp, SetTime},
    {"DBASE", false, FieldAfter::ResetWhileFixSp, ToggleDbase},
    {"MULTWW", false, FieldAfter::Emptied, ListWorldMults},
    {"MULTSP", false, FieldAfter::ResetWhileFixSp, ListHomeMults},
    {"HELP", false, FieldAfter::ResetWhileFixSp, Help},
    {"LIST", false, FieldAfter::ResetWhileFixSp, ListProvinces},
    {"MEM", false, FieldAfter::ResetWhileFixSp, FreeMemory},
};

// The exports' command words stand in their table (exports/export_formats.h):
// each writes its file for the operator and shows its note. None begins
// with QSO/ or is a word above, so that trying them after the table keeps
// the words' order.
CommandResult RunExportWord(std::string_view text) {
    for (const ExportFormat& format : ExportFormats()) {
        const ExportCommandWord& command = format.Command;
        if (text != command.Word) continue;
        const CommandResult result = ResultFor(command.KeepsSpPreset ? FieldAfter::ResetWhileFixSp : FieldAfter::Emptied);
        format.Write(ExportFor::Operator);
        ShowNote(command.NoteRow, std::string(command.Note) + Files.ContestName + std::string(format.Extension) + " !");
        return result;
    }
    return CommandResult::NoCommand;
}

} // namespace

CommandResult InterpretCommand(std::string_view text) {
    for (const CommandWord& command : CommandWords) {
        const bool match = command.prefix ? text.substr(0, command.word.size()) == command.word : text == command.word;
        if (!match) continue;
        const CommandResult result = ResultFor(command.after);
        command.run(text);
        return result;
    }
    return RunExportWord(text);
}

void SelectArea(int background, int foreground, const ScreenArea& area, bool clear) {
    TextBackground(background);
    UseArea(area);
    if (clear) ClrScr();
    TextColor(foreground);
}

void ShowNote(int row, std::string_view text) {
    const std::string note = UpperText(text.substr(0, 35));
    UseArea({NoteColumn, row, NoteColumn + 1 + static_cast<int>(note.size()), row});
    TextBackground(5);
    TextColor(15);
    ClrScr();
    WriteText(" " + note);
    BackToLogWindow();
}

void ResetCommandState() { Commands = CommandState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetCommandState);
} // namespace
