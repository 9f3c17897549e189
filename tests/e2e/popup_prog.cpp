// A screen of coloured text, a framed pop-up over it, and the text again
// once the pop-up is closed; a key moves on each time.
#include <string>

#include "console/popup.h"
#include "console/screen_writes.h"
#include "platform/console_start.h"
#include "platform/dos.h"

namespace {

// Even rows yellow on blue, odd rows green on black.
uint8_t RowAttr(int row) { return row % 2 == 0 ? 0x1E : 0x02; }

std::string RowText(int row) {
    const std::string words = "Row " + std::to_string(row) + " of the text under the pop-up, QSO log SP9ABC DL1XYZ ";
    std::string text;
    while (text.size() < 80) text += words;
    return text.substr(0, 80);
}

} // namespace

int main() {
    if (std::string whyNot; !StartConsole(whyNot)) return 1;
    InitPopups();
    // Direct writes: the last cell of the screen never scrolls it.
    for (int row = 1; row <= 25; ++row) WriteTextAt(1, row, RowText(row), RowAttr(row));
    GotoXY(1, 25);
    OpenPopup(20, 6, 60, 16, " POP-UP TEST ", 11, 12);
    TextBackground(1);
    TextColor(15);
    ClrScr();
    GotoXY(3, 2);
    WriteText("Inside the pop-up");
    ReadKey();
    ClosePopup();
    ReadKey();
    StopConsole(false);
    return 0;
}
