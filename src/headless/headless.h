// The headless console: keys come from a script, the clock is driven by the
// test, the screen is read back as text and attributes. Each time the
// screen is shown, a row that changed since the last time without being
// marked written (VideoRowsWritten) throws std::logic_error: the terminal
// would not have shown it.
//
// Script syntax: plain characters stand for themselves; <Name> is a key by
// its name in platform/pc_keys.h (Enter, Tab, Esc, BS, Space, Up, Down, Left,
// Right, Home, End, PgUp, PgDn, Ins, Del, KP5, F1..F12, each also after
// Shift-, Ctrl- or Alt-; Ctrl-A..Ctrl-Z, Alt-A..Alt-Z, Alt-1..Alt-0), lt
// for "<".
// A key is typed when the program waits for one. Modifiers for the next key:
// <ahead> it is already in the buffer when the key before it is read;
// <after:N> it arrives N ms after the key before it was read.
// <wait:N> lets N ms pass when the program next waits for a key.
// <rig:HZ:MODE> the receiver answers HZ and MODE (0 or nothing: an error)
// when the program next waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Resets the platform (screen, console, keyboard, clock, tick vector,
// faults, random generator) and makes the headless console current, its
// clock set to the UTC time given (microseconds since 1970).
void HeadlessStart(int64_t utcMicros);
void HeadlessType(const std::string& script);
// Every screen the program shows is also passed to `present` (nullptr: to
// none), kept across HeadlessStart: the benchmarks draw through the real
// terminal back end this way.
void HeadlessAlsoPresent(void (*present)());
// Keys as the keyboard buffer holds them (an extended key is 0 and its scan
// code), each arriving gapMs after the key before it was read.
void HeadlessTypeKeys(const std::vector<uint8_t>& keys, int gapMs);
bool HeadlessScriptEmpty();
void HeadlessAdvance(int64_t milliseconds); // lets time pass, delivering ticks
void HeadlessSleep(int64_t milliseconds);   // lets time pass as a sleep does: nothing delivered
int64_t HeadlessMonoMicros();
int HeadlessBellCount();

// Microseconds since 1970 of a UTC date and time.
int64_t UtcMicros(int year, int month, int day, int hour, int minute, int second);

// The screen, 1-based columns and rows.
std::string ScreenRow(int row);                       // 80 code page 437 bytes
std::string ScreenText(int column, int row, int length);
uint8_t ScreenChar(int column, int row);
uint8_t ScreenAttr(int column, int row);
std::string ScreenDump();                             // 25 rows, trailing blanks cut
