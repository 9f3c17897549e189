// What the console needs from whatever stands behind it: the real terminal
// or the headless console of the tests. Private to src/platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ConsoleBackend {
    void (*present)() = nullptr;               // show video memory and cursor
    // Waits up to timeoutMs (-1: no limit) for keys; waitingForKey when the
    // program reads a key (rather than delaying or testing for one).
    void (*pollInput)(int timeoutMs, bool waitingForKey) = nullptr;
    bool (*inputReady)() = nullptr;             // a key can be had without waiting
    int64_t (*utcMicros)() = nullptr;           // system clock, UTC, microseconds since 1970
    int64_t (*monoMicros)() = nullptr;          // monotonic clock, microseconds
    void (*bell)() = nullptr;
};
extern ConsoleBackend Backend;

// The DOS keyboard buffer: characters, or 0 followed by a scan code. One
// block, emptied as its last key is taken and kept for the next: a key
// costs no allocation.
struct KeyQueue {
    std::vector<uint8_t> bytes;
    std::size_t head = 0; // the next key to take
    bool empty() const { return head == bytes.size(); }
    uint8_t front() const { return bytes[head]; }
    void pop_front() {
        if (++head == bytes.size()) clear();
    }
    void push_back(uint8_t key) { bytes.push_back(key); }
    void append(const uint8_t* keys, std::size_t count) { bytes.insert(bytes.end(), keys, keys + count); }
    void clear() {
        bytes.clear();
        head = 0;
    }
};
extern KeyQueue KeyBuffer;

// Runs the installed tick handler for every tick that has passed, and the
// termination handler when a signal asked for the end.
void DeliverPendingEvents();
// A signal or the terminal's end has asked for the program's end, not yet served.
bool TerminationPending();
extern "C" void RequestTermination(int);
// No end asked for, none being served (a back end's start).
void ForgetTermination();
// No exit procedure registered (a back end's start).
void ForgetExitProcs();
// The one place a wait learns how long it may sleep: milliseconds until the
// next tick on which the installed handler may change the screen, or
// limitMs when that comes first (-1: no limit). Ticks slept through are
// delivered in a batch by DeliverPendingEvents when the wait ends.
int MillisecondsToNextWake(int limitMs);
// Forgets ticks that passed while no handler was installed.
void ResetTickDelivery();

// Monotonic tick number (1193182 / 65536 per second) of a microsecond count.
int64_t TickNumberAt(int64_t monoMicros);

// Puts the program clock back on the system clock (no offset).
void ResetProgramClock();

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);

// Every cell of video memory a blank, light grey on black.
void BlankScreen();
// The rows written since the last call (VideoRowsWritten), now cleared:
// what the back end that shows the screen has to compare.
uint32_t TakeVideoRowsWritten();

// The text the program left on the screen, as it would stay on a DOS
// screen after the end: the rows from the first written one down to the
// last written one at or above the cursor's row, each without its trailing
// blanks, as Unicode characters.
std::vector<std::u32string> ScreenTextLeft();
