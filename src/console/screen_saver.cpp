// The screen saver: one line of text falls down a blanked screen, row by
// row, from a new random column in a new colour each time, until a key is
// waiting. The screen comes back byte for byte; the key stays unread.
#include "console/screen_saver.h"

#include <cstring>
#include <vector>

#include "platform/dos.h"

namespace {

constexpr int Cells = 2000;      // the saver always works on 80 x 25
constexpr int RowCells = 80;
constexpr int MaxTextLength = 78; // leaves at least one start column

struct Fall {
    int p;        // the cell just before the text's first character
    uint8_t attr; // blue .. yellow on black
};

Fall NewFall(int length) {
    Fall fall;
    fall.p = static_cast<int>(DosRandom(static_cast<uint32_t>(MaxTextLength - length + 1))) + 1;
    fall.attr = static_cast<uint8_t>(DosRandom(14) + 1);
    return fall;
}

void SetAttrs(int from, int to, uint8_t attr) {
    for (int cell = from; cell <= to; ++cell) VideoRam[2 * cell + 1] = attr;
}

void DrawFallFrame(const Fall& fall, std::string_view text) {
    const int length = static_cast<int>(text.size());
    SetAttrs(0, fall.p, 0); // black on black: the characters stay, unseen
    for (int k = 1; k <= length; ++k) {
        VideoRam[2 * (fall.p + k)] = static_cast<uint8_t>(text[k - 1]);
        VideoRam[2 * (fall.p + k) + 1] = fall.attr;
    }
    SetAttrs(fall.p + length + 1, Cells - 1, 0);
    VideoRowsWritten = AllVideoRows;
}

} // namespace

void ScreenSaver(std::string_view text) {
    text = text.substr(0, MaxTextLength);
    const int length = static_cast<int>(text.size());
    const std::vector<uint8_t> saved(VideoRam, VideoRam + Cells * 2);
    Fall fall = NewFall(length);
    do {
        if (fall.p > Cells) fall = NewFall(length);
        DrawFallFrame(fall, text);
        // p is never 0: a fall starts at r + 1 and only moves down.
        const uint32_t milliseconds = 2500 / fall.p + 140; // NOLINT(clang-analyzer-core.DivideZero)
        BiosWait(milliseconds * 1000);
        fall.p += RowCells;
    } while (!KeyPressed());
    std::memcpy(VideoRam, saved.data(), saved.size());
    VideoRowsWritten = AllVideoRows;
    TextAttrSet(Console.normAttr);
}
