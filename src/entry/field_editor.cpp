// The two field editors: every key typed while logging arrives here, edits
// the field of the entry under the cursor in place, or runs its feature and
// tells the entry loop what to do next.
#include "entry/field_editor.h"

#include <algorithm>
#include <optional>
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
#include "platform/pc_keys.h"
#include "scoring/call_checks.h"
#include "scoring/known_calls.h"

namespace {

// What a key comes to: the editor's result, or nothing while the editing
// goes on.
using KeyOutcome = std::optional<EditResult>;
constexpr KeyOutcome GoOn = std::nullopt;

// The moves towards entry 1 need an entry above, those towards the new
// entry one below; where there is none the key does nothing.
template <void (*Move)(), EditResult Result>
KeyOutcome MoveUp(int) {
    if (Log.CursorIndex <= 1) return GoOn;
    Move();
    return Result;
}

template <void (*Move)(), EditResult Result>
KeyOutcome MoveDown(int) {
    if (Log.CursorIndex >= Log.NextIndex) return GoOn;
    Move();
    return Result;
}

// A feature that always ends the editing with FeatureDone.
template <void (*Run)()>
KeyOutcome Done(int) {
    Run();
    return EditResult::FeatureDone;
}

KeyOutcome Wipe(int) {
    if (!OnNewEntry()) return GoOn;
    WipeEntry();
    return EditResult::Wiped;
}

KeyOutcome Help(int) {
    ShowHelp();
    TextBackground(2);
    return EditResult::FeatureDone;
}

KeyOutcome Quit(int) { return EditResult::Quit; }

KeyOutcome WorkedBefore(int) { return EditResult::WorkedBefore; }

KeyOutcome EditTime(int) {
    if (OnNewEntry()) return GoOn;
    EditQsoTime();
    TextBackground(2);
    return EditResult::FeatureDone;
}

KeyOutcome SwitchBand(int scan) {
    ChangeBand(scan);
    return EditResult::PageOrBand;
}

KeyOutcome SwitchMode(int scan) {
    ChangeMode(scan);
    return EditResult::PageOrBand;
}

// Alt-C sets CW as Alt-F4 does: window managers and both Windows consoles
// close the window on Alt-F4 before the program sees it.
KeyOutcome SwitchToCw(int) { return SwitchMode(ScanAltF4); }

KeyOutcome RunSaver(int) {
    // Time in front of the saver is no work time.
    Clock.WorkTimerOn = false;
    ScreenSaver(std::string("RIDEV(SWL) ver ") + VersionText + "  op." + StationParams.StationCall);
    Clock.WorkTimerOn = true;
    TextBackground(2);
    TextColor(15);
    return GoOn;
}

// A feature key: runs and gives the editor's result, or nothing when the
// editing goes on.
struct FeatureKey {
    int scan;
    KeyOutcome (*run)(int scan);
};

// The feature keys that act alike in both fields.
const FeatureKey SharedKeys[] = {
    {ScanUp, MoveUp<LineUp, EditResult::FeatureDone>},
    {ScanDown, MoveDown<LineDown, EditResult::FeatureDone>},
    {ScanCtrlHome, MoveUp<ScrollToLogStart, EditResult::FeatureDone>},
    {ScanCtrlEnd, MoveDown<ScrollToLogEnd, EditResult::FeatureDone>},
    {ScanAltH, Help},
    {ScanAltX, Quit},
    {ScanAltW, Wipe},
    {ScanAltF8, Wipe},
    {ScanF11, Wipe},
};

const FeatureKey CallFieldKeys[] = {
    {ScanPgUp, MoveUp<PageUp, EditResult::PageOrBand>},
    {ScanPgDn, MoveDown<PageDown, EditResult::PageOrBand>},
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
    {ScanAltC, SwitchToCw},
    {ScanAltM, RunSaver},
};

// In the control field the page keys too report only that the cursor may
// have moved; the call field's other feature keys do nothing here.
const FeatureKey CtrlFieldKeys[] = {
    {ScanPgUp, MoveUp<PageUp, EditResult::FeatureDone>},
    {ScanPgDn, MoveDown<PageDown, EditResult::FeatureDone>},
};

template <std::size_t K>
const FeatureKey* FindKey(const FeatureKey (&keys)[K], int scan) {
    for (const FeatureKey& key : keys)
        if (key.scan == scan) return &key;
    return nullptr;
}

template <std::size_t K>
KeyOutcome RunFeatureKey(const FeatureKey (&fieldKeys)[K], int scan) {
    const FeatureKey* key = FindKey(fieldKeys, scan);
    if (key == nullptr) key = FindKey(SharedKeys, scan);
    return key != nullptr ? key->run(scan) : GoOn; // any other key is ignored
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
    if (key == KeyExtended) return {true, ReadKey()};
    return {false, UpperChar(static_cast<char>(key))};
}

// The receiver changes what new entries get; the editing goes on where it was.
template <int N>
KeyOutcome ReceiverChange(const Field<N>& field) {
    FollowReceiver();
    PlaceCursor(field);
    return GoOn;
}

// Enter, Tab and Space end either editor with the same result.
KeyOutcome EndingResult(char c) {
    switch (c) {
    case KeyEnter: return EditResult::Enter;
    case KeyTab: return EditResult::Tab;
    case KeySpace: return EditResult::Space;
    default: return GoOn;
    }
}

// One key of the call field; the result, or nothing to go on.
KeyOutcome CallFieldKey(const Field<14>& field) {
    const EditKey key = ReadEditKey();
    if (key.receiver) return ReceiverChange(field);
    if (!key.extended) {
        const char c = static_cast<char>(key.code);
        if (const KeyOutcome ending = EndingResult(c)) return ending;
        if (IsDigitOrLetter(c) || c == '/') {
            if (static_cast<int>(field.text.size()) < field.width) {
                Editor.FieldChanged = true;
                PutCharacter(field, c);
            }
        } else if (c == KeyBackspace) {
            Editor.FieldChanged = true;
            DeleteLast(field);
        }
        return GoOn;
    }
    const int length = static_cast<int>(field.text.size());
    switch (key.code) {
    case ScanDel:
        Editor.FieldChanged = true;
        DeleteUnderCursor(field);
        return GoOn;
    case ScanLeft:
        MoveLeft(field);
        return GoOn;
    case ScanRight:
        if (Editor.CursorPos < length + 1) ++Editor.CursorPos;
        PlaceCursor(field);
        return GoOn;
    case ScanHome:
        Editor.CursorPos = 1;
        PlaceCursor(field);
        return GoOn;
    case ScanEnd:
        Editor.CursorPos = length + 1;
        PlaceCursor(field);
        return GoOn;
    case ScanAltI:
        ToggleInsertMode();
        return GoOn;
    default:
        return RunFeatureKey(CallFieldKeys, key.code);
    }
}

KeyOutcome CtrlFieldKey(const Field<5>& field) {
    const EditKey key = ReadEditKey();
    if (key.receiver) return ReceiverChange(field);
    if (!key.extended) {
        const char c = static_cast<char>(key.code);
        if (const KeyOutcome ending = EndingResult(c)) return ending;
        if (IsDigitOrLetter(c)) {
            if (Editor.CursorPos <= field.width) PutCharacter(field, c);
        } else if (c == KeyBackspace) {
            DeleteLast(field);
        }
        return GoOn;
    }
    switch (key.code) {
    case ScanDel:
        DeleteUnderCursor(field);
        return GoOn;
    case ScanLeft:
        MoveLeft(field);
        return GoOn;
    case ScanRight:
        // Past the end of a shorter text too: a key typed there is appended.
        if (Editor.CursorPos < field.width) ++Editor.CursorPos;
        PlaceCursor(field);
        return GoOn;
    case ScanAltI:
        ToggleInsertMode();
        return GoOn;
    default:
        return RunFeatureKey(CtrlFieldKeys, key.code);
    }
}

void HintWhileTyping(std::string_view text) {
    if (IsProvinceLetter(text) && OnNewEntry()) ShowProvinceHint(LogEntry(Log.CursorIndex).Ctrl.view());
}

} // namespace

EditResult EditField(const FieldPlace& place, int row, ShortString<14>& text) {
    const Field<14> field{place.column, row, place.width, text};
    if (!text.empty()) {
        const int length = static_cast<int>(text.size());
        Editor.CursorPos = length + 1;
        WriteAtColumn(field, text.str() + std::string(std::max(1, field.width - length - 2), ' '));
        PlaceCursor(field);
    } else {
        Editor.CursorPos = 1;
        ShowEmptyField(field);
    }
    PreparePartialCheck();
    for (;;) {
        const KeyOutcome result = CallFieldKey(field);
        // The known calls need no log.
        if (Editor.FieldChanged && (Log.NextIndex > 1 || KnownCalls.Loaded) && text.size() > 2)
            PartialCheck(text.view());
        Editor.FieldChanged = false;
        if (result) return *result;
    }
}

// The caller has put CursorPos after the text.
EditResult EditCtrlField(const FieldPlace& place, int row, ShortString<5>& text) {
    const Field<5> field{place.column, row, place.width, text};
    if (!text.empty())
        WriteAtColumn(field, text.view());
    else
        ShowEmptyField(field);
    HintWhileTyping(text.view());
    for (;;) {
        const KeyOutcome result = CtrlFieldKey(field);
        HintWhileTyping(text.view());
        if (result) return *result;
    }
}
