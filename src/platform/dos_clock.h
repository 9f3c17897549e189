// The BIOS tick count, the real-time clock, DOS time and date, the timer tick.
#pragma once

#include <cstdint>

// ---- Clock: BIOS tick count, real-time clock, DOS time and date.
constexpr uint32_t TicksPerDay = 1573040; // midnight roll-over of the BIOS count
uint32_t BiosTickCount();                 // 1Ah/00h: ticks since midnight
void BiosReadDate(uint8_t& centuryBcd, uint8_t& yearBcd, uint8_t& monthBcd, uint8_t& dayBcd); // 1Ah/04h
void DosGetTime(int& hour, int& minute, int& second, int& hundredths);
void DosGetDate(int& year, int& month, int& day);
bool DosSetTime(int hour, int minute, int second, int hundredths); // false: refused, nothing changed
bool DosSetDate(int year, int month, int day);                     // false: refused, nothing changed
void BiosWait(uint32_t microseconds);                              // 15h/86h

// ---- Timer tick, interrupt 1Ch. The handler runs once for every tick that
// passes, delivered whenever the program waits.
using TickVector = void (*)();
TickVector GetTickVector();
void SetTickVector(TickVector handler);
// The installed handler changes the screen only on every period-th tick, the
// first of them `first` ticks from now: a wait for a key sleeps through the
// ticks between and delivers them in a batch, in order, when it wakes.
// SetTickVector starts every handler on a period of 1.
void SetTickScreenTicks(int period, int first);
