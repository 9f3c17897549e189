// The counts of the two charts, QSO/H and QSO/M, from the log; drawing
// their bars is the scoreboard's.
#pragma once

#include <array>

#include "log/qso_record.h"

constexpr int HoursPerDay = 24;
// Log entries 1 .. NextIndex - 1 by the hour of their UTC; a time of 2400
// or later belongs to no hour.
std::array<int, HoursPerDay> CountQsosPerHour();
// Log entries 1 .. NextIndex - 1 by band and mode, [band - 1][mode - 1]; a
// label from outside the tables counts nowhere.
std::array<std::array<int, ModeCount>, BandCount> CountQsosPerBandMode();
