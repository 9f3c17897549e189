// The line input: upper-cased typing over the text, Backspace, Del and the
// side arrows inside it; Enter, Tab, Esc and the up and down arrows end it.
#include "console/edit_line.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/pc_keys.h"
#include "platform/state_resets.h"

// Shared state: EditLine starts each call with LinePos at 1 but leaves LineChanged as it finds it
// until a character is typed.
LineInputState LineInput;

namespace {

// Expects letters already in upper case; a lower-case one would be refused.
bool Typeable(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '/' || c == '.' || c == '-' || c == ' ';
}

void WriteAt(int column, int row, const std::string& text) {
    GotoXY(column, row);
    WriteText(text);
}

} // namespace

// The caller's string changes with each key, so Esc and the arrows hand back the edits made so
// far, just as Enter does.
LineResult EditLine(int column, int row, int maxLength, std::string& text) {
    LineInput.LinePos = 1;
    GotoXY(column, row);
    WriteText(text.empty() ? std::string(maxLength, ' ') : text);
    GotoXY(column, row);
    for (;;) {
        int key = ReadKey();
        if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
        // May lie beyond the end of the text, because the right arrow moves through the whole
        // field.
        const std::size_t pos = LineInput.LinePos - 1; // 0-based
        if (key == KeyEnter) {
            return LineResult::Enter;
        } else if (key == KeyEsc) {
            return LineResult::Esc;
        } else if (key == KeyTab) {
            return LineResult::Tab;
        } else if (Typeable(static_cast<char>(key))) {
            // Keeps the insertion below from taking the text past maxLength.
            if (text.size() >= static_cast<std::size_t>(maxLength)) continue;
            LineInput.LineChanged = true;
            // Typing overwrites: the character under the cursor gives way.
            if (pos < text.size()) text.erase(pos, 1);
            // With the cursor past the end the character is appended, leaving no gap: "AB" with
            // LinePos 5 and X typed becomes "ABX". Inside "UA1" at LinePos 2, B gives "UB1".
            text.insert(std::min(pos, text.size()), 1, static_cast<char>(key));
            WriteAt(column, row, text);
            GotoXY(column + LineInput.LinePos, row);
            ++LineInput.LinePos;
        } else if (key == KeyBackspace) {
            // Always the last character, wherever the cursor stands.
            if (!text.empty()) text.pop_back();
            // The whole field is blanked first, since the shortened text would not cover its old
            // last character. Writing the text then leaves the cursor behind it, where LinePos
            // points.
            WriteAt(column, row, std::string(maxLength, ' '));
            LineInput.LinePos = static_cast<int>(text.size()) + 1;
            WriteAt(column, row, text);
        } else if (key == 0) {
            // Zero announces an extended key; its scan code is read at once, and one without a
            // case is dropped.
            switch (ReadKey()) {
            case ScanDel:
                if (pos < text.size()) text.erase(pos, 1);
                // The blank covers the cell freed when the rest moves left: "ABC" without its B is
                // shown as "AC" and a blank.
                WriteAt(column, row, text + " ");
                GotoXY(column + LineInput.LinePos - 1, row);
                break;
            case ScanLeft:
                if (LineInput.LinePos > 1) --LineInput.LinePos;
                GotoXY(column + LineInput.LinePos - 1, row);
                break;
            case ScanRight:
                if (LineInput.LinePos < maxLength) ++LineInput.LinePos;
                GotoXY(column + LineInput.LinePos - 1, row);
                break;
            case ScanUp: return LineResult::ArrowUp;
            case ScanDown: return LineResult::ArrowDown;
            default: break;
            }
        }
    }
}

void ResetLineInput() { LineInput = LineInputState{}; }

namespace {
// Initialising this constant registers the reset during static initialisation; its value is not
// used here.
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetLineInput);
} // namespace
