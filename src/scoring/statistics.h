// The statistics panel and the two charts.
#pragma once

#include <cstdint>

// The panel counts 65535 ticks to the hour and 1094 to the minute.
constexpr int32_t TicksPerHour = 65535;
constexpr int32_t TicksPerMinute = 1094;

struct StatisticsState {
    long TotalMults = 0;
    long TotalPoints = 0;
};
extern StatisticsState Totals;

void ShowStatistics(int qsoTotal);
// The multipliers of band 1..6 that count towards the score: the filled
// slots among its first 16.
int CountedMults(int band);
void ResetStatistics();
