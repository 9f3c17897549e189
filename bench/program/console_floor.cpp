// The floor of the Windows part of the whole-program benchmark: the least a
// full-screen console program can do for a key, read it with
// ReadConsoleInputW and write it back as one cell with WriteConsoleOutputW,
// in the console modes the program sets.
#include <windows.h>

namespace {

void WriteCell(HANDLE output, SHORT column, wchar_t character) {
    CHAR_INFO cell;
    cell.Char.UnicodeChar = character;
    cell.Attributes = 0x2F; // white on green, as the log window
    SMALL_RECT area{column, 0, column, 0};
    WriteConsoleOutputW(output, &cell, COORD{1, 1}, COORD{0, 0}, &area);
}

} // namespace

int main() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    // Something to show that it is ready, as a first screen would.
    for (SHORT column = 0; column < 5; ++column) WriteCell(output, column, L"ready"[column]);
    SHORT column = 0;
    for (;;) {
        INPUT_RECORD record;
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &record, 1, &got)) return 1;
        if (got == 0 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        WriteCell(output, column, record.Event.KeyEvent.uChar.UnicodeChar);
        column = static_cast<SHORT>((column + 1) % 80);
    }
}
