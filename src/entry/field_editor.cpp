// The two field editors: every key typed while logging arrives here, edits
// the field of the entry under the cursor in place, or runs its feature and
// tells the entry loop what to do next.
#include "entry/field_editor.h"

#include <algorithm>
#include <string>

#include "commands/call_lists.h"
#include "commands/clock.h"
#include "commands/help.h"
#include "commands/search.h"
#include "console/log_window.h"
#include "console/screen_saver.h"
#include "entry/entry_actions.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "platform/scan_codes.h"
#include "scoring/call_checks.h"
#include "scoring/known_calls.h"

namespace {

constexpr int KeyEnter = 13, KeyTab = 9, KeyBackspace = 8, KeySpace = 32;

// The moves towards entry 1 need an entry above, those towards the new
// entry one below; where there is none the key does nothing.
template <void (*Move)(), int Result>
int MoveUp(int) {
    if (Log.CursorIndex <= 1) return EditPending;
    Move();
    return Result;
}

template <void (*Move)(), int Result>
int MoveDown(int) {
    if (Log.CursorIndex >= Log.NextIndex) return EditPending;
    Move();
    return Result;
}

// A feature that always ends the editing with EditFeatureDone.
template <void (*Run)()>
int Done(int) {
    Run();
    return EditFeatureDone;
}

int Wipe(int) {
    if (!OnNewEntry()) return EditPending;
    WipeEntry();
    return EditWiped;
}

int Help(int) {
    ShowHelp();
    TextBackground(2);
    return EditFeatureDone;
}

int Quit(int) { return EditQuit; }

int WorkedBefore(int) { return EditWorkedBefore; }

int EditTime(int) {
    if (OnNewEntry()) return EditPending;
    EditQsoTime();
    TextBackground(2);
    return EditFeatureDone;
}

int SwitchBand(int scan) {
    ChangeBand(scan);
    return EditPageOrBand;
}

int SwitchMode(int scan) {
    ChangeMode(scan);
    return EditPageOrBand;
}

int RunSaver(int) {
    // Time in front of the saver is no work time.
    Clock.WorkTimerOn = false;
    ScreenSaver(std::string("RIDEV(SWL) ver ") + VersionText + "  op." + StationParams.StationCall);
    Clock.WorkTimerOn = true;
    TextBackground(2);
    TextColor(15);
    return EditPending;
}

// A feature key: runs and gives the EditResult, or EditPending when the
// editing goes on.
struct FeatureKey {
    int scan;
    int (*run)(int scan);
};

// The feature keys that act alike in both fields.
const FeatureKey SharedKeys[] = {
    {ScanUp, MoveUp<LineUp, EditFeatureDone>},
    {ScanDown, MoveDown<LineDown, EditFeatureDone>},
    {ScanCtrlHome, MoveUp<ScrollToLogStart, EditFeatureDone>},
    {ScanCtrlEnd, MoveDown<ScrollToLogEnd, EditFeatureDone>},
    {ScanAltH, Help},
    {ScanAltX, Quit},
    {ScanAltW, Wipe},
    {ScanAltF8, Wipe},
    {ScanF11, Wipe},
};

const FeatureKey CallFieldKeys[] = {
    {ScanPgUp, MoveUp<PageUp, EditPageOrBand>},
    {ScanPgDn, MoveDown<PageDown, EditPageOrBand>},
    {ScanAltB, Done<JumpToLogStart>},
    {ScanAltE, Done<JumpToLogEnd>},
    {ScanAlt1, Done<JumpToQso>},
    {ScanAltS, Done<SearchLog>},
    {ScanAltT, Done<SetPcClock>},
    {ScanAltF, EditTime},
    {ScanAltP, WorkedBefore},
    {ScanAltF1, SwitchBand},
    {ScanAltF2, SwitchBand},
    {ScanAltF3, SwitchMode},
    {ScanAltF4, SwitchMode},
    {ScanAltM, RunSaver},
};

// In the control field the page keys too report only that the cursor may
// have moved; the call field's other feature keys do nothing here.
const FeatureKey CtrlFieldKeys[] = {
    {ScanPgUp, MoveUp<PageUp, EditFeatureDone>},
    {ScanPgDn, MoveDown<PageDown, EditFeatureDone>},
};

template <std::size_t K>
const FeatureKey* FindKey(const FeatureKey (&keys)[K], int scan) {
    for (const FeatureKey& key : keys)
        if (key.scan == scan) return &key;
    return nullptr;
}

template <std::size_t K>
int RunFeatureKey(const FeatureKey (&fieldKeys)[K], int scan) {
    const FeatureKey* key = FindKey(fieldKeys, scan);
    if (key == nullptr) key = FindKey(SharedKeys, scan);
    return key != nullptr ? key->run(scan) : EditPending; // any other key is ignored
}

bool IsDigitOrLetter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// The field's text and where it stands on its row of the log window.
template <int N>
struct Field {
    int column;
    int row;
    int width;
    ShortString<N>& text;
};

template <int N>
void PlaceCursor(const Field<N>& field) {
    GotoXY(field.column + Editor.CursorPos - 1, field.row);
}

template <int N>
void WriteAtColumn(const Field<N>& field, std::string_view text) {
    GotoXY(field.column, field.row);
    WriteText(text);
}

template <int N>
void ShowEmptyField(const Field<N>& field) {
    WriteAtColumn(field, std::string(field.width, ' '));
    GotoXY(field.column, field.row);
}

// Overwrite first takes away the character under the cursor; the text
// never grows past its N characters.
template <int N>
void PutCharacter(const Field<N>& field, char c) {
    std::string text = field.text.str();
    const std::size_t at = static_cast<std::size_t>(Editor.CursorPos - 1);
    if (!Editor.InsertMode && at < text.size()) text.erase(at, 1);
    text.insert(std::min(at, text.size()), 1, c);
    if (text.size() > static_cast<std::size_t>(N)) text.pop_back();
    field.text = text;
    WriteAtColumn(field, field.text.view());
    ++Editor.CursorPos;
    PlaceCursor(field);
}

// Backspace takes the last character, wherever the cursor stands.
template <int N>
void DeleteLast(const Field<N>& field) {
    std::string text = field.text.str();
    if (!text.empty()) text.pop_back();
    field.text = text;
    ShowEmptyField(field);
    Editor.CursorPos = static_cast<int>(text.size()) + 1;
    WriteText(text);
}

template <int N>
void DeleteUnderCursor(const Field<N>& field) {
    std::string text = field.text.str();
    const std::size_t at = static_cast<std::size_t>(Editor.CursorPos - 1);
    if (at < text.size()) text.erase(at, 1);
    field.text = text;
    WriteAtColumn(field, text + " ");
    PlaceCursor(field);
}

template <int N>
void MoveLeft(const Field<N>& field) {
    if (Editor.CursorPos > 1) --Editor.CursorPos;
    PlaceCursor(field);
}

void ToggleInsertMode() {
    Editor.InsertMode = !Editor.InsertMode;
    SetEditCursor();
}

// A key as both editors test it: an ordinary key upper-cased, or the scan
// code that follows the 0 of an extended key; or news from the receiver.
struct EditKey {
    bool extended;
    int code;
    bool receiver = false;
};

EditKey ReadEditKey() {
    const int key = ReadKeyOrReceiver();
    if (key == ReceiverChanged) return {false, 0, true};
    if (key == 0) return {true, ReadKey()};
    return {false, UpperChar(static_cast<char>(key))};
}

// The receiver changes what new entries get; the editing goes on where it was.
template <int N>
int ReceiverChange(const Field<N>& field) {
    FollowReceiver();
    PlaceCursor(field);
    return EditPending;
}

// Enter, Tab and Space end either editor with the same result.
int EndingResult(char c) {
    switch (c) {
    case KeyEnter: return EditEnter;
    case KeyTab: return EditTab;
    case KeySpace: return EditSpace;
    default: return EditPending;
    }
}

// One key of the call field; the result, or EditPending to go on.
int CallFieldKey(const Field<14>& field) {
    const EditKey key = ReadEditKey();
    if (key.receiver) return ReceiverChange(field);
    if (!key.extended) {
        const char c = static_cast<char>(key.code);
        if (const int ending = EndingResult(c); ending != EditPending) return ending;
        if (IsDigitOrLetter(c) || c == '/') {
            if (static_cast<int>(field.text.size()) < field.width) {
                Editor.FieldChanged = true;
                PutCharacter(field, c);
            }
        } else if (c == KeyBackspace) {
            Editor.FieldChanged = true;
            DeleteLast(field);
        }
        return EditPending;
    }
    const int length = static_cast<int>(field.text.size());
    switch (key.code) {
    case ScanDel:
        Editor.FieldChanged = true;
        DeleteUnderCursor(field);
        return EditPending;
    case ScanLeft:
        MoveLeft(field);
        return EditPending;
    case ScanRight:
        if (Editor.CursorPos < length + 1) ++Editor.CursorPos;
        PlaceCursor(field);
        return EditPending;
    case ScanHome:
        Editor.CursorPos = 1;
        PlaceCursor(field);
        return EditPending;
    case ScanEnd:
        Editor.CursorPos = length + 1;
        PlaceCursor(field);
        return EditPending;
    case ScanAltI:
        ToggleInsertMode();
        return EditPending;
    default:
        return RunFeatureKey(CallFieldKeys, key.code);
    }
}

int CtrlFieldKey(const Field<5>& field) {
    const EditKey key = ReadEditKey();
    if (key.receiver) return ReceiverChange(field);
    if (!key.extended) {
        const char c = static_cast<char>(key.code);
        if (const int ending = EndingResult(c); ending != EditPending) return ending;
        if (IsDigitOrLetter(c)) {
            if (Editor.CursorPos <= field.width) PutCharacter(field, c);
        } else if (c == KeyBackspace) {
            DeleteLast(field);
        }
        return EditPending;
    }
    switch (key.code) {
    case ScanDel:
        DeleteUnderCursor(field);
        return EditPending;
    case ScanLeft:
        MoveLeft(field);
        return EditPending;
    case ScanRight:
        // Past the end of a shorter text too: a key typed there is appended.
        if (Editor.CursorPos < field.width) ++Editor.CursorPos;
        PlaceCursor(field);
        return EditPending;
    case ScanAltI:
        ToggleInsertMode();
        return EditPending;
    default:
        return RunFeatureKey(CtrlFieldKeys, key.code);
    }
}

void HintWhileTyping(std::string_view text) {
    if (IsProvinceLetter(text) && OnNewEntry()) ShowProvinceHint(LogEntry(Log.CursorIndex).Ctrl.view());
}

} // namespace

int EditField(int column, int row, int width, ShortString<14>& text) {
    const Field<14> field{column, row, width, text};
    if (!text.empty()) {
        const int length = static_cast<int>(text.size());
        Editor.CursorPos = length + 1;
        WriteAtColumn(field, text.str() + std::string(std::max(1, width - length - 2), ' '));
        PlaceCursor(field);
    } else {
        Editor.CursorPos = 1;
        ShowEmptyField(field);
    }
    PreparePartialCheck();
    for (;;) {
        const int result = CallFieldKey(field);
        // The known calls need no log.
        if (Editor.FieldChanged && (Log.NextIndex > 1 || KnownCalls.Loaded) && text.size() > 2)
            PartialCheck(text.view());
        Editor.FieldChanged = false;
        if (result != EditPending) return result;
    }
}

// The caller has put CursorPos after the text.
int EditCtrlField(int column, int row, int width, ShortString<5>& text) {
    const Field<5> field{column, row, width, text};
    if (!text.empty())
        WriteAtColumn(field, text.view());
    else
        ShowEmptyField(field);
    HintWhileTyping(text.view());
    for (;;) {
        const int result = CtrlFieldKey(field);
        HintWhileTyping(text.view());
        if (result != EditPending) return result;
    }
}

void ResetEditorState() { Editor = EditorState{}; }
