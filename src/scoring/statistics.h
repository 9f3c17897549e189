// The statistics panel and the two charts.
#pragma once

struct StatisticsState {
    long TotalMults = 0;
    long TotalPoints = 0;
};
extern StatisticsState Totals;

void ShowStatistics(int qsoTotal);
void ShowQsosPerHour();
void ShowQsosPerBandMode();
void ResetStatistics();
