// The choice list of the setup form: the bar follows the up and down
// arrows and the hotkeys; Enter takes its row, Esc the initial one.
#include "console/choose_item.h"

#include "console/file_chooser.h"
#include "console/console_utils.h"
#include "console/popup.h"
#include "platform/pc_keys.h"

int ChooseItem(int x1, int y1, int x2, int y2, int initial, int mask, const std::string& hotkeys) {
    HideCursor();
    const int last = y2 - y1;
    const int start = initial < 0 ? 0 : initial;
    const auto toggleBar = [&](int row) { HighlightBar(x1, y1 + row, x2 - x1, static_cast<uint8_t>(mask)); };
    int selection = start;
    toggleBar(selection);
    int key;
    do {
        key = ReadKeyCode();
        if (key < 256) {
            const int p = UpCasePos(hotkeys, static_cast<char>(key));
            if (p > 0) {
                toggleBar(selection);
                selection = p - 1;
                toggleBar(selection);
            }
        } else {
            toggleBar(selection);
            if (key == Extended(ScanUp) && selection > 0) --selection;
            if (key == Extended(ScanDown) && selection < last) ++selection;
            toggleBar(selection);
        }
    } while (key != KeyEnter && key != KeyEsc);
    toggleBar(selection);
    ShowCursor();
    // Esc gives back the initial row, never aborts.
    return key == KeyEsc ? start : selection;
}
