// The partial check of the call being typed and the worked-before list,
// both in the bottom panel (screen columns 1-61, rows 19-25).
#include "commands/call_lists.h"

#include "console/log_window.h"
#include "console/popup.h"
#include "log/log_table.h"
#include "platform/dos.h"

namespace {

constexpr int PartialRows = 7;
constexpr int PartialColumnStep = 14;
constexpr int PartialLastColumn = 45; // four columns: 3, 17, 31, 45
constexpr int PageLines = 6;

void OpenBottomPanel() {
    TextBackground(1);
    Window(1, 19, 61, 25);
    ClrScr();
    TextColor(15);
}

// An empty text is found nowhere.
bool CallContains(const QsoRecord& entry, std::string_view text) {
    return !text.empty() && entry.Call.contains(text);
}

} // namespace

std::string PadTo14(std::string_view text) {
    std::string padded(text.substr(0, 14));
    padded.resize(14, ' ');
    return padded;
}

// Log order, top to bottom and then left to right; the entry being edited
// is left out.
void PartialCheck(std::string_view text) {
    const int x = WhereX();
    const int y = WhereY();
    OpenBottomPanel();
    int column = 3;
    int row = 1;
    for (int j = 1; j <= Log.NextIndex - 1 && column <= PartialLastColumn; ++j) {
        const QsoRecord& entry = LogEntry(j);
        if (j == Log.CursorIndex || !CallContains(entry, text)) continue;
        GotoXY(column, row);
        WriteText(entry.Call.view());
        if (++row > PartialRows) {
            column += PartialColumnStep;
            row = 1;
        }
    }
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
    } while (i != Log.CursorIndex && key != 27);
    MakeLogWindowCurrent();
}
