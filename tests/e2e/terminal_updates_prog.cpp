// Draws a screen and then 400 updates of it through the terminal back end,
// each changing a few cells, runs of blanks or whole rows in random
// characters and colours, with the cursor somewhere else each time, each
// update naming only the rows it wrote, as video memory marks them; then
// writes the last screen to the file named by its argument (character and
// attribute of every cell, two hex digits each) and waits for a key.
#include <cstdint>
#include <cstdio>
#include <random>

#include "posix/terminal.h"

namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
constexpr int Cells = Columns * Rows;
// Letters, digits, blanks and two line-drawing characters.
constexpr char Characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789    \xC4\xB3";

uint8_t RandomAttribute(std::mt19937& random) {
    return static_cast<uint8_t>(random() % 0x80); // no blink
}

uint8_t RandomCharacter(std::mt19937& random) {
    return static_cast<uint8_t>(Characters[random() % (sizeof Characters - 1)]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !TerminalOpen()) return 1;
    std::mt19937 random(14);
    uint8_t video[Cells * 2];
    for (int i = 0; i < Cells; ++i) {
        video[2 * i] = RandomCharacter(random);
        video[2 * i + 1] = static_cast<uint8_t>(i / Columns % 8 * 0x10 + 0x07);
    }
    TerminalPresent(video, AllVideoRows, 0, 0, CursorShape::Underline);
    for (int update = 0; update < 400; ++update) {
        uint32_t rows = 0;
        const auto written = [&rows](int at) { rows |= uint32_t{1} << (at / Columns); };
        const int kind = static_cast<int>(random() % 4);
        const int cell = static_cast<int>(random() % Cells);
        const uint8_t attribute = RandomAttribute(random);
        if (kind == 0) { // a few single cells
            for (int n = 0; n < 3; ++n) {
                const int at = static_cast<int>(random() % Cells);
                video[2 * at] = RandomCharacter(random);
                video[2 * at + 1] = RandomAttribute(random);
                written(at);
            }
        } else if (kind == 1) { // typing: the next cell in the same colour
            video[2 * cell] = RandomCharacter(random);
            video[2 * cell + 1] = cell > 0 ? video[2 * cell - 1] : attribute;
            written(cell);
        } else if (kind == 2) { // a run of blanks, as a cleared field
            const int length = 1 + static_cast<int>(random() % 30);
            for (int at = cell; at < cell + length && at < Cells; ++at) {
                video[2 * at] = ' ';
                video[2 * at + 1] = attribute;
                written(at);
            }
        } else { // a row of text in one colour, some of it unchanged
            const int start = cell - cell % Columns;
            written(start);
            for (int at = start; at < start + Columns; ++at) {
                if (random() % 3 == 0) continue;
                video[2 * at] = RandomCharacter(random);
                video[2 * at + 1] = attribute;
            }
        }
        TerminalPresent(video, rows, static_cast<int>(random() % Columns), static_cast<int>(random() % Rows),
                        CursorShape::Underline);
    }
    const int cursorColumn = 17;
    const int cursorRow = 9;
    TerminalPresent(video, 0, cursorColumn, cursorRow, CursorShape::Underline);
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) return 1;
    for (int i = 0; i < Cells; ++i) std::fprintf(out, "%02X%02X\n", video[2 * i], video[2 * i + 1]);
    std::fclose(out);
    unsigned char key[64];
    while (TerminalReadBytes(key, sizeof key, -1) == 0) {
    }
    TerminalClose();
    return 0;
}
