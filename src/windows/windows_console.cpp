// The Windows console behind the program's console: video memory drawn
// into a screen buffer of its own with WriteConsoleOutputW (the console
// attribute is the PC attribute byte), key events read as PC keys, the
// system clocks, Ctrl-Break and the closing of the window ending
// the program in order, and the console given back as it was found.
#include "windows/windows_console.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/console_start.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/rig_link.h"
#include "windows/console_keys.h"

namespace {

struct SavedConsole {
    DWORD inputMode = 0;
    UINT outputCodePage = 0;
    UINT inputCodePage = 0;
    CONSOLE_SCREEN_BUFFER_INFO screen{};  // the first screen's size, window and cursor
    std::vector<CHAR_INFO> shownCells;    // the cells of its window
};

struct WindowsConsole {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE original = INVALID_HANDLE_VALUE; // the screen buffer found at the start
    HANDLE screen = INVALID_HANDLE_VALUE;   // the program's own
    SavedConsole saved;
    HANDLE wake = nullptr;        // set when the end is asked for from another thread
    HANDLE finished = nullptr;    // set once the files are written and the console given back
    CHAR_INFO shown[ScreenColumns * ScreenRows];
    bool shownValid = false;      // `shown` is what the console holds
    bool tooSmall = false;
    COORD cursor{-1, -1};
    CursorShape shape = CursorShape::Underline;
    bool shapeValid = false;
};
WindowsConsole Win;

int64_t SystemUtc() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    return ticks / 10 - 11644473600LL * 1000000; // 100 ns since 1601 to microseconds since 1970
}

int64_t SystemMono() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<int64_t>(static_cast<long double>(now.QuadPart) * 1000000 / frequency);
}

COORD VisibleSize(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return {ScreenColumns, ScreenRows};
    return {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
            static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

// 80 x 25 where the console lets the window be set (the classic console);
// Windows Terminal keeps its own size, which is fine when it is larger.
void AskFor80x25(HANDLE screen) {
    const COORD visible = VisibleSize(screen);
    const SMALL_RECT window{0, 0, ScreenColumns - 1, ScreenRows - 1};
    if (visible.X > ScreenColumns || visible.Y > ScreenRows) SetConsoleWindowInfo(screen, TRUE, &window);
    SetConsoleScreenBufferSize(screen, COORD{ScreenColumns, ScreenRows});
    SetConsoleWindowInfo(screen, TRUE, &window);
}

void CheckSize() {
    const COORD visible = VisibleSize(Win.screen);
    Win.tooSmall = visible.X < ScreenColumns || visible.Y < ScreenRows;
    Win.shownValid = false;
    Win.shapeValid = false;
}

void ShowSizeMessage() {
    const COORD visible = VisibleSize(Win.screen);
    const std::wstring text = L"ravnlog needs a console of 80 x 25; this one is " + std::to_wstring(visible.X) +
                              L" x " + std::to_wstring(visible.Y) + L". Make the window larger.";
    DWORD written = 0;
    const DWORD cells = static_cast<DWORD>(visible.X) * static_cast<DWORD>(visible.Y);
    FillConsoleOutputCharacterW(Win.screen, L' ', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(Win.screen, 0x07, cells, COORD{0, 0}, &written);
    WriteConsoleOutputCharacterW(Win.screen, text.c_str(), static_cast<DWORD>(text.size()), COORD{0, 0}, &written);
}

CHAR_INFO CellOf(const uint8_t* cell) {
    CHAR_INFO info;
    info.Char.UnicodeChar = static_cast<WCHAR>(Cp437ToUnicode(cell[0]));
    // Bit 7 blinks on the PC; the console would take it for a bright background.
    info.Attributes = static_cast<WORD>(cell[1] & 0x7F);
    return info;
}

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
    return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

// The columns of a row that differ from what the console shows, first to
// last; first > last when none does.
struct ColumnSpan {
    int first = ScreenColumns;
    int last = -1;
};

ColumnSpan ChangedColumns(const CHAR_INFO* frame, int row) {
    if (!Win.shownValid) return {0, ScreenColumns - 1};
    ColumnSpan span;
    for (int column = 0; column < ScreenColumns; ++column) {
        const int at = row * ScreenColumns + column;
        if (SameCell(frame[at], Win.shown[at])) continue;
        span.first = std::min(span.first, column);
        span.last = column;
    }
    return span;
}

// Only what changed since the last call: each run of neighbouring changed
// rows in one call, from its first changed column to its last, for every
// call crosses over to the console's host (under Wine through its server).
void Present() {
    if (Win.tooSmall) {
        if (!Win.shownValid) ShowSizeMessage();
        Win.shownValid = true;
        return;
    }
    CHAR_INFO frame[ScreenColumns * ScreenRows];
    for (int at = 0; at < ScreenColumns * ScreenRows; ++at) frame[at] = CellOf(VideoRam + at * 2);
    for (int row = 0; row < ScreenRows;) {
        ColumnSpan run = ChangedColumns(frame, row);
        const int top = row++;
        if (run.first > run.last) continue;
        for (; row < ScreenRows; ++row) {
            const ColumnSpan next = ChangedColumns(frame, row);
            if (next.first > next.last) break;
            run.first = std::min(run.first, next.first);
            run.last = std::max(run.last, next.last);
        }
        SMALL_RECT area{static_cast<SHORT>(run.first), static_cast<SHORT>(top), static_cast<SHORT>(run.last),
                        static_cast<SHORT>(row - 1)};
        WriteConsoleOutputW(Win.screen, frame, COORD{ScreenColumns, ScreenRows}, COORD{area.Left, area.Top}, &area);
    }
    std::copy(frame, frame + ScreenColumns * ScreenRows, Win.shown);
    Win.shownValid = true;
    const COORD cursor{Console.cursorX, Console.cursorY};
    if (!Win.shapeValid || Console.shape != Win.shape) {
        CONSOLE_CURSOR_INFO info{Console.shape == CursorShape::Block ? 100u : 25u,
                                 Console.shape != CursorShape::Hidden};
        SetConsoleCursorInfo(Win.screen, &info);
        Win.shape = Console.shape;
        Win.shapeValid = true;
        Win.cursor = COORD{-1, -1};
    }
    if (cursor.X != Win.cursor.X || cursor.Y != Win.cursor.Y) {
        SetConsoleCursorPosition(Win.screen, cursor);
        Win.cursor = cursor;
    }
}

void Poll(int timeoutMs, bool) {
    const intptr_t receiver = ReceiverWaitHandle();
    const HANDLE waits[] = {Win.input, Win.wake, reinterpret_cast<HANDLE>(receiver)};
    const DWORD woke = WaitForMultipleObjects(receiver != -1 ? 3 : 2, waits, FALSE,
                                              timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    if (woke == WAIT_OBJECT_0 + 2) ReceiverAnswerArrived();
    if (woke != WAIT_OBJECT_0) return;
    std::vector<uint8_t> keys;
    if (ReadConsoleKeys(Win.input, keys)) CheckSize();
    KeyBuffer.append(keys.data(), keys.size());
}

// The PC's own tone, on a thread of its own: Beep waits until it is over.
void Bell() { std::thread([] { ::Beep(300, 500); }).detach(); }

// Runs on a thread of the system's. Ctrl-Break (and Ctrl-C where the
// console makes it an event, as Wine does) ends the program as SIGINT does
// on POSIX, at its next wait; closing the window, logging
// off and shutting down end the process once the handler returns, so it
// waits for the files to be written.
BOOL WINAPI ControlHandler(DWORD event) {
    RequestTermination(0);
    SetEvent(Win.wake);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    WaitForSingleObject(Win.finished, 4500); // the system gives a closing console 5 s
    return TRUE;
}

void PrintScreenText() {
    std::string text;
    for (const std::u32string& line : ScreenTextLeft()) {
        for (const char32_t c : line) AppendUtf8(text, c);
        text += '\n';
    }
    PrintText(text);
}

COORD SizeOf(const SMALL_RECT& area) {
    return {static_cast<SHORT>(area.Right - area.Left + 1), static_cast<SHORT>(area.Bottom - area.Top + 1)};
}

void SaveFirstScreen() {
    if (!GetConsoleScreenBufferInfo(Win.original, &Win.saved.screen)) return;
    SMALL_RECT area = Win.saved.screen.srWindow;
    const COORD size = SizeOf(area);
    Win.saved.shownCells.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
    if (!ReadConsoleOutputW(Win.original, Win.saved.shownCells.data(), size, COORD{0, 0}, &area))
        Win.saved.shownCells.clear();
}

bool SameScreen(const CONSOLE_SCREEN_BUFFER_INFO& a, const CONSOLE_SCREEN_BUFFER_INFO& b) {
    return a.dwSize.X == b.dwSize.X && a.dwSize.Y == b.dwSize.Y && a.srWindow.Left == b.srWindow.Left &&
           a.srWindow.Top == b.srWindow.Top && a.srWindow.Right == b.srWindow.Right &&
           a.srWindow.Bottom == b.srWindow.Bottom;
}

// The first screen made current again. A console window shows it as it
// was; Wine in a terminal does not redraw the buffer made current and would
// leave the program's last screen, so its cells and cursor are written
// again (the same text: nothing changes where the console did redraw).
// Where the first screen changed size meanwhile (a terminal resized), the
// program's own is blanked instead before it goes.
void GiveBackFirstScreen() {
    CONSOLE_SCREEN_BUFFER_INFO now;
    const bool same = !Win.saved.shownCells.empty() && GetConsoleScreenBufferInfo(Win.original, &now) &&
                      SameScreen(now, Win.saved.screen);
    if (!same) {
        DWORD written = 0;
        FillConsoleOutputCharacterW(Win.screen, L' ', ScreenColumns * ScreenRows, COORD{0, 0}, &written);
        FillConsoleOutputAttribute(Win.screen, 0x07, ScreenColumns * ScreenRows, COORD{0, 0}, &written);
    }
    SetConsoleActiveScreenBuffer(Win.original);
    if (!same) return;
    SMALL_RECT area = Win.saved.screen.srWindow;
    WriteConsoleOutputW(Win.original, Win.saved.shownCells.data(), SizeOf(area), COORD{0, 0}, &area);
    SetConsoleCursorPosition(Win.original, Win.saved.screen.dwCursorPosition);
}

} // namespace

bool ReadConsoleKeys(HANDLE input, std::vector<uint8_t>& keys) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0) return false;
    INPUT_RECORD records[64];
    DWORD got = 0;
    if (!ReadConsoleInputW(input, records, std::min<DWORD>(waiting, 64), &got)) return false;
    bool resized = false;
    for (DWORD i = 0; i < got; ++i) {
        if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
        if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
        // Ctrl-Break: Wine's console window gives it as this key and sends
        // no CTRL_BREAK_EVENT; it ends the program as the event does.
        if (event.wVirtualKeyCode == VK_CANCEL) {
            RequestTermination(0);
            continue;
        }
        const ConsoleKey key{event.wVirtualKeyCode, event.wVirtualScanCode,
                             static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState};
        for (WORD repeat = 0; repeat < std::max<WORD>(event.wRepeatCount, 1); ++repeat)
            TranslateConsoleKey(key, keys);
    }
    return resized;
}

void UseSystemClock() {
    Backend.utcMicros = SystemUtc;
    Backend.monoMicros = SystemMono;
    ResetTickDelivery();
}

bool StartConsole(std::string& whyNot) {
    UseSystemClock();
    Win = WindowsConsole{};
    Win.input = GetStdHandle(STD_INPUT_HANDLE);
    Win.original = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD outputMode = 0;
    if (!GetConsoleMode(Win.input, &Win.saved.inputMode) || !GetConsoleMode(Win.original, &outputMode)) {
        whyNot = "the standard input and output must be a console";
        return false;
    }
    SaveFirstScreen();
    Win.screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (Win.screen == INVALID_HANDLE_VALUE || !SetConsoleActiveScreenBuffer(Win.screen)) {
        whyNot = "the console gives no screen buffer";
        return false;
    }
    Win.saved.outputCodePage = GetConsoleOutputCP();
    Win.saved.inputCodePage = GetConsoleCP();
    // Keys as events, Ctrl-C a key like any other as in a terminal's raw
    // mode (Ctrl-Break stays the console's event), no quick-edit selection,
    // size changes reported. Wine in a terminal drops an Enter now and then
    // under processed input.
    SetConsoleMode(Win.input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    AskFor80x25(Win.screen);
    CheckSize();
    Win.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Win.finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(ControlHandler, TRUE);
    Backend.present = Present;
    Backend.pollInput = Poll;
    Backend.inputReady = nullptr;
    Backend.bell = Bell;
    BlankScreen();
    return true;
}

bool StopConsole(bool printScreenText) {
    if (Win.screen == INVALID_HANDLE_VALUE) return true;
    GiveBackFirstScreen();
    CloseHandle(Win.screen);
    Win.screen = INVALID_HANDLE_VALUE;
    SetConsoleMode(Win.input, Win.saved.inputMode);
    SetConsoleOutputCP(Win.saved.outputCodePage);
    SetConsoleCP(Win.saved.inputCodePage);
    if (printScreenText) PrintScreenText();
    SetEvent(Win.finished);
    return true;
}
