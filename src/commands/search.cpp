// The search of the log upwards from the cursor, and the jump to an entry
// number.
#include "commands/search.h"

#include <charconv>
#include <optional>
#include <string>

#include "console/console_utils.h"
#include "console/log_window.h"
#include "console/popup.h"
#include "console/screen_areas.h"
#include "log/log_table.h"
#include "platform/dos.h"

namespace {

constexpr std::size_t SearchLength = 12;
// What fits after the prompt of the jump box without reaching its last
// column, where a typed character would scroll the one-row window.
constexpr std::size_t JumpLength = 5;

// A signed decimal number, the whole of the text; nothing otherwise.
std::optional<int> ParseNumber(std::string_view text) {
    if (text.size() > 1 && text[0] == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Blanks and empty lines before the number are skipped; the number is the
// first run of non-blank characters, the rest of its line is ignored.
std::optional<int> ReadJumpNumber() {
    for (;;) {
        const std::string line = ReadLn(JumpLength);
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const std::size_t end = line.find(' ', start);
        return ParseNumber(std::string_view(line).substr(start, end - start));
    }
}

} // namespace

bool MatchEntry(int index, std::string_view text) {
    if (text.empty()) return false;
    const QsoRecord& entry = LogEntry(index);
    return StripChar(entry.Nr.view(), ' ') == text || entry.Call.contains(text);
}

// Only upwards, from the entry above the cursor; entry 1 ends the search
// whether it matches or not.
void SearchLog() {
    OpenPopup(22, 22, 50, 24, " SEARCH ", 11, 12);
    ClrScr();
    TextColor(15);
    GotoXY(3, 1);
    const std::string text = UpperText(ReadLn(SearchLength));
    ClosePopup();
    if (Log.CursorIndex > 1) {
        do {
            LineUp();
        } while (Log.CursorIndex != 1 && !MatchEntry(Log.CursorIndex, text));
        FlushKeys();
    }
    MakeLogWindowCurrent();
}

// A number that is none, or not an entry of the log, changes nothing.
void JumpToQso() {
    OpenPopup(23, 22, 41, 24, " JUMP TO ", 11, 12);
    ClrScr();
    TextColor(15);
    GotoXY(3, 1);
    WriteText("QSO Nr : ");
    const std::optional<int> number = ReadJumpNumber();
    ClosePopup();
    if (!number || *number < 1 || *number >= Log.NextIndex) return;
    Log.CursorIndex = *number;
    LogView.LogRow = 1;
    RedrawLogWindow(LogRedraw::CursorAtTop);
    GotoXY(EntryLine::Call.column, 1);
}
