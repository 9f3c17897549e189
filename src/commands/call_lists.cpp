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

// The steps of the text typed so far into one field, each longer one
// holding the one before: a call that holds the longer text holds the
// shorter one, so the matches of a step are found among those of the step
// it grew from, and the log is read on only from where that step stopped.
struct PartialStep {
    ShortString<14> text;
    int cursorIndex = 0;
    int nextIndex = 0;
    int scannedTo = 0; // entries 1..scannedTo have been looked at
    int count = 0;
    std::array<int, PanelCells> matches{}; // of entries 1..scannedTo, in log order
};

// Which pairs of neighbouring characters a call holds, each pair hashed to
// one of 64 bits: a call that lacks a bit of the text's cannot hold it.
uint64_t PairBits(std::string_view call) {
    uint64_t bits = 0;
    for (std::size_t i = 0; i + 1 < call.size(); ++i) {
        const uint32_t pair = static_cast<uint8_t>(call[i]) << 8 | static_cast<uint8_t>(call[i + 1]);
        bits |= uint64_t{1} << ((pair * 0x9E3779B1u) >> 26);
    }
    return bits;
}

struct PartialCheckState {
    std::array<PartialStep, 15> steps; // one for each length of text at most
    int depth = 0;
    // The pair bits of the log's calls, gathered once for a field: the log
    // is read whole once, and each check then reads only the entries whose
    // bits hold the text's.
    bool pairsGathered = false;
    int pairsNextIndex = 0; // of the log they were gathered from
    std::array<uint64_t, MaxLogEntries + 2> pairs{};
};
PartialCheckState Partial;

void GatherPairs() {
    for (int j = 1; j < Log.NextIndex && j <= MaxLogEntries + 1; ++j)
        Partial.pairs[j] = PairBits(LogEntry(j).Call.view());
    Partial.pairsGathered = true;
    Partial.pairsNextIndex = Log.NextIndex;
}

bool Contains(std::string_view call, std::string_view text) { return call.find(text) != std::string_view::npos; }

// The logged calls holding the text, at most a panel full, in log order,
// the entry being edited left out.
const PartialStep& LogMatches(std::string_view text) {
    int from = Partial.depth - 1;
    while (from >= 0 && !(Contains(text, Partial.steps[from].text.view()) &&
                          Partial.steps[from].cursorIndex == Log.CursorIndex &&
                          Partial.steps[from].nextIndex == Log.NextIndex))
        --from;
    if (from >= 0 && Partial.steps[from].text == text) {
        Partial.depth = from + 1;
        return Partial.steps[from];
    }
    PartialStep step;
    step.text = text;
    step.cursorIndex = Log.CursorIndex;
    step.nextIndex = Log.NextIndex;
    if (!Partial.pairsGathered || Partial.pairsNextIndex != Log.NextIndex) GatherPairs();
    const uint64_t needed = PairBits(text);
    if (from >= 0) {
        const PartialStep& before = Partial.steps[from];
        for (int i = 0; i < before.count; ++i) {
            const int j = before.matches[i];
            if ((Partial.pairs[j] & needed) == needed && LogEntry(j).Call.contains(text))
                step.matches[step.count++] = j;
        }
        step.scannedTo = before.scannedTo;
    }
    while (step.count < PanelCells && step.scannedTo < Log.NextIndex - 1) {
        const int j = ++step.scannedTo;
        if ((Partial.pairs[j] & needed) == needed && j != Log.CursorIndex && CallContains(LogEntry(j), text))
            step.matches[step.count++] = j;
    }
    Partial.depth = std::min(from + 1, static_cast<int>(Partial.steps.size()) - 1);
    Partial.steps[Partial.depth] = step;
    return Partial.steps[Partial.depth++];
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

void AddEntryCalls(int j, std::vector<std::string_view>* calls) {
    const QsoRecord& entry = LogEntry(j);
    for (const ShortString<14>* call : {&entry.Call, &entry.Call2}) {
        if (call->empty()) continue;
        if (calls != nullptr) calls->push_back(call->view());
        else AddToIndex(LogNear.index, call->view());
    }
}

const NearIndex& LogNearIndex() {
    if (LogNear.current) return LogNear.index;
    const int stored = std::min(Log.NextIndex, MaxLogEntries + 2);
    const bool typingNew = Log.CursorIndex >= Log.NextIndex;
    if (typingNew && LogNear.appendOnly && LogNear.upTo <= stored) {
        for (int j = LogNear.upTo; j < stored; ++j) AddEntryCalls(j, nullptr);
    } else {
        std::vector<std::string_view> calls;
        for (int j = 1; j < stored; ++j)
            if (j != Log.CursorIndex) AddEntryCalls(j, &calls);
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
    const NearIndex& logged = LogNearIndex();
    const NearIndex& known = KnownNearIndex();
    if (IndexHolds(logged, text) || IndexHolds(known, text)) return;
    std::array<NearCall, MaxNearCalls> near;
    int count = FindNearCalls(logged, text, near);
    count += FindNearCalls(known, text, std::span(near).subspan(static_cast<std::size_t>(count)));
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
    Partial.depth = 0;
    Partial.pairsGathered = false;
    LogNear.current = false;
    LogNear.appendOnly = false;
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ForgetPartialCheck);
} // namespace

void PreparePartialCheck() {
    Partial.depth = 0;
    Partial.pairsGathered = false;
    LogNear.current = false;
    if (Log.NextIndex > 1) GatherPairs();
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
    const PartialStep& logged = LogMatches(text);
    std::array<std::string_view, PanelCells> calls;
    for (int cell = 0; cell < logged.count; ++cell) {
        calls[cell] = LogEntry(logged.matches[cell]).Call.view();
        WriteInCell(cell, calls[cell]);
    }
    int used = logged.count;
    if (used < PanelCells) {
        const int found = FindKnownCalls(text, std::span(calls.data(), logged.count), calls.data() + used,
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
