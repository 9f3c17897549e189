// The yardstick of the whole-program benchmark's start-up and memory: a
// bare ncursesw program that paints a full 80 x 25 screen of coloured text,
// then echoes every key it reads until Ctrl-Q, a key no benchmark types.
#include <curses.h>

#include <clocale>

constexpr int CtrlQ = 0x11;

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    start_color();
    for (short pair = 1; pair < 8; ++pair) init_pair(pair, COLOR_WHITE, pair);
    for (int row = 0; row < 25; ++row) {
        attrset(COLOR_PAIR(1 + row % 7));
        for (int column = 0; column < 80; ++column) mvaddch(row, column, 'A' + (row + column) % 26);
    }
    refresh();
    move(5, 10);
    for (int key = getch(); key != CtrlQ && key != ERR; key = getch()) {
        addch(static_cast<chtype>(key) | COLOR_PAIR(2));
        refresh();
    }
    endwin();
    return 0;
}
