// The program clock: the system's UTC time plus an offset that the DOS
// set-time and set-date services change. The system clock is never touched.
#include <algorithm>
#include <ctime>

#include "platform/backend.h"
#include "platform/dos.h"

namespace {

// Added to each reading of the system clock; DosSetTime and DosSetDate shift it by a difference,
// so earlier settings stay in force.
int64_t ClockOffsetMicros = 0;
constexpr int64_t MicrosPerDay = 86400LL * 1000000;

int64_t ProgramMicros() { return Backend.utcMicros() + ClockOffsetMicros; }

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    // Day 0 becomes 1 March of year 0: with years starting in March, the leap day falls last and
    // shifts no month.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Leap days are taken out before dividing by 365, so the last day of a leap year stays in its
    // own year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 31 of such a year gives mp 1 and day 31 - 31 + 1, which is
    // 1 April.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Rounds down where plain division rounds towards zero: one microsecond before 1970 is day -1, not
// day 0, and MicrosOfDay stays within 0..MicrosPerDay - 1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t MicrosOfDay(int64_t micros) { return micros - FloorDiv(micros, MicrosPerDay) * MicrosPerDay; }

// 26 becomes 26h; hundreds are dropped.
uint8_t Bcd(int value) { return static_cast<uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

// The month must be 1..12, as it indexes the table; DosSetDate tests it first.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

} // namespace

int64_t DaysFromCivil(int year, int month, int day) {
    // January and February belong to the year before, the inverse of the last step in
    // CivilFromDays.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

uint32_t BiosTickCount() {
    const int64_t ticks = TickNumberAt(MicrosOfDay(ProgramMicros()));
    // The BIOS count rolls over at 1573040, a fraction of a second before
    // the day ends.
    return static_cast<uint32_t>(std::min<int64_t>(ticks, TicksPerDay - 1));
}

void DosGetTime(int& hour, int& minute, int& second, int& hundredths) {
    const int64_t ofDay = MicrosOfDay(ProgramMicros());
    hour = static_cast<int>(ofDay / 3600000000LL);
    minute = static_cast<int>(ofDay / 60000000LL % 60);
    second = static_cast<int>(ofDay / 1000000 % 60);
    hundredths = static_cast<int>(ofDay / 10000 % 100);
}

void DosGetDate(int& year, int& month, int& day) {
    CivilFromDays(FloorDiv(ProgramMicros(), MicrosPerDay), year, month, day);
}

void BiosReadDate(uint8_t& centuryBcd, uint8_t& yearBcd, uint8_t& monthBcd, uint8_t& dayBcd) {
    int year, month, day;
    DosGetDate(year, month, day);
    centuryBcd = Bcd(year / 100);
    yearBcd = Bcd(year % 100);
    monthBcd = Bcd(month);
    dayBcd = Bcd(day);
}

bool DosSetTime(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        hundredths < 0 || hundredths > 99)
        return false;
    const int64_t micros = ProgramMicros();
    const int64_t dayStart = micros - MicrosOfDay(micros);
    // The 64-bit factors matter: a late hour in microseconds overflows an int.
    const int64_t wanted = dayStart + ((hour * 60LL + minute) * 60 + second) * 1000000 + hundredths * 10000LL;
    // Added, not assigned, because micros already contains the old offset: 10:00 set to 10:05 adds
    // 300000000.
    ClockOffsetMicros += wanted - micros;
    return true;
}

bool DosSetDate(int year, int month, int day) {
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    const int64_t micros = ProgramMicros();
    // Only the day changes; the time of day carries over.
    const int64_t wanted = DaysFromCivil(year, month, day) * MicrosPerDay + MicrosOfDay(micros);
    ClockOffsetMicros += wanted - micros;
    return true;
}

void ResetProgramClock() { ClockOffsetMicros = 0; }
