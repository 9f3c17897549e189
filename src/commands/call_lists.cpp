// The partial check of the call being typed and the worked-before list,
// both in the bottom panel.
#include "commands/call_lists.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "console/console_utils.h"
#include "console/log_window.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "log/log_call_index.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"
#include "platform/state_resets.h"
#include "scoring/known_calls.h"
#include "scoring/near_calls.h"

namespace {

constexpr int PartialRows = 7;
constexpr int PartialColumnStep = 14;
constexpr int PanelCells = 4 * PartialRows; // four columns: 3, 17, 31, 45
constexpr int KnownCallColour = 11; // light cyan, on the panel's blue
constexpr int NearCallColour = 14;  // yellow: a call one edit from the text
constexpr int PageLines = 6;

void OpenBottomPanel() {
    TextBackground(1);
    UseArea(BottomPanel);
    ClrScr();
    TextColor(15);
}

// An empty text is found nowhere.
bool CallContains(const QsoRecord& entry, std::string_view text) {
    return !text.empty() && entry.Call.contains(text);
}

void WriteInCell(int cell, std::string_view call) {
    GotoXY(3 + PartialColumnStep * (cell / PartialRows), 1 + cell % PartialRows);
    WriteText(call);
}

// The log's calls, heard and partners', the entry under the cursor left
// out, indexed for the near calls at the first need in a field. While new
// entries are typed the entries completed since are added; an old entry
// under the cursor, which may be edited, has the index made anew.
struct LogNearState {
    NearIndex index;
    bool current = false; // looked at since the field was opened
    bool appendOnly = false; // made while a new entry was typed, entries 1..upTo - 1
    int upTo = 1;
};
LogNearState LogNear;

void AddEntryCalls(int j, std::vector<std::string_view>& calls) {
    const QsoRecord& entry = LogEntry(j);
    for (const ShortString<14>* call : {&entry.Call, &entry.Call2})
        if (!call->empty()) calls.push_back(call->view());
}

const NearIndex& LogNearIndex() {
    if (LogNear.current) return LogNear.index;
    const int stored = std::min(Log.NextIndex, MaxLogEntries + 2);
    const bool typingNew = Log.CursorIndex >= Log.NextIndex;
    std::vector<std::string_view> calls;
    if (typingNew && LogNear.appendOnly && LogNear.upTo <= stored) {
        for (int j = LogNear.upTo; j < stored; ++j) AddEntryCalls(j, calls);
        AddToIndex(LogNear.index, calls);
    } else {
        for (int j = 1; j < stored; ++j)
            if (j != Log.CursorIndex) AddEntryCalls(j, calls);
        IndexCalls(LogNear.index, calls);
    }
    LogNear.appendOnly = typingNew;
    LogNear.upTo = stored;
    LogNear.current = true;
    return LogNear.index;
}

// The calls one edit from the text, the log's first, into the cells from
// `cell` on, none of those already shown; nothing when the text is itself
// a known or logged call.
void ShowNearCalls(std::string_view text, std::span<std::string_view> shown, int cell) {
    std::array<NearCall, MaxNearCalls> near;
    bool held = false;
    int count = FindNearCallsUnlessHeld(LogNearIndex(), text, near, held);
    if (held) return;
    count += FindNearCallsUnlessHeld(KnownNearIndex(), text, std::span(near).subspan(static_cast<std::size_t>(count)),
                                     held);
    if (held) return;
    TextColor(NearCallColour);
    for (int i = 0; i < count && cell < PanelCells; ++i) {
        const std::string_view call = near[static_cast<std::size_t>(i)].view();
        const std::span<std::string_view> before = shown.first(static_cast<std::size_t>(cell));
        if (std::find(before.begin(), before.end(), call) != before.end()) continue;
        shown[static_cast<std::size_t>(cell)] = call;
        WriteInCell(cell++, call);
    }
    TextColor(15);
}

} // namespace

void ForgetPartialCheck() {
    ForgetLogCallIndex();
    LogNear.current = false;
    LogNear.appendOnly = false;
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ForgetPartialCheck);
} // namespace

void PreparePartialCheck() {
    LogNear.current = false;
    FollowLog();
}

std::string PadTo14(std::string_view text) {
    std::string padded(text.substr(0, 14));
    padded.resize(14, ' ');
    return padded;
}

// Log order, top to bottom and then left to right; the entry being edited
// is left out. The cells the log leaves free show the known calls holding
// the text (not those of the log), then the calls one edit from it, each in
// a colour of their own.
void PartialCheck(std::string_view text) {
    const int x = WhereX();
    const int y = WhereY();
    OpenBottomPanel();
    std::array<int, PanelCells> matches;
    const int logged = FindLoggedCalls(text, Log.CursorIndex, matches);
    std::array<std::string_view, PanelCells> calls;
    for (int cell = 0; cell < logged; ++cell) {
        calls[cell] = LogEntry(matches[cell]).Call.view();
        WriteInCell(cell, calls[cell]);
    }
    int used = logged;
    if (used < PanelCells) {
        const int found = FindKnownCalls(text, std::span(calls.data(), logged), calls.data() + used,
                                         PanelCells - used);
        TextColor(KnownCallColour);
        for (int i = 0; i < found; ++i) WriteInCell(used + i, calls[used + i]);
        TextColor(15);
        used += found;
    }
    if (used < PanelCells) ShowNearCalls(text, calls, used);
    MakeLogWindowCurrent();
    GotoXY(x, y);
}

// Only the entries above the cursor; a key after every sixth line turns the
// page, Esc there ends the list.
void WorkedBeforeList(std::string_view text) {
    int i = 0;
    int count = 0;
    int key = 0;
    OpenBottomPanel();
    do {
        ++i;
        const QsoRecord& entry = LogEntry(i);
        if (i != Log.CursorIndex && CallContains(entry, text)) {
            ++count;
            WriteText(" ");
            WriteText(entry.Nr.view());
            WriteText(" ");
            WriteText(entry.Utc.view());
            WriteText(" ");
            WriteText(PadTo14(entry.Call.view()));
            WriteText(" ");
            WriteText(entry.Band.view());
            WriteText(" ");
            WriteText(entry.Mode.view());
            WriteText(" ");
            WriteText(entry.Ctrl.view());
            if (!entry.Mult.empty()) WriteText("    MULT");
            WriteLn();
            if (count % PageLines == 0) {
                key = ReadKeyCode();
                ClrScr();
            }
        }
    } while (i != Log.CursorIndex && key != KeyEsc);
    MakeLogWindowCurrent();
}
