// The numbers of the statistics panel, computed from the scoring state;
// drawing them is the scoreboard's.
#pragma once

#include <cstdint>

#include "log/qso_record.h"
#include "scoring/call_checks.h"

// The panel counts its active work time (StationParams.WorkTicks) in 65535
// ticks to the hour and 1094 to the minute.
constexpr int32_t TicksPerHour = 65535;
constexpr int32_t TicksPerMinute = 1094;

struct ScoreTotals {
    int BandMults[BandCount + 1] = {}; // band 1..6: its multipliers that count
    long TotalMults = 0;
    long TotalPoints = 0;
};
// The totals the score was last counted to: what the statistics panel
// shows and the Cabrillo entry claims.
extern ScoreTotals Totals;

// The multipliers of band 1..6 that count towards the score: the filled
// slots among its first 16.
int CountedMults(const ScoringState& scoring, int band);
ScoreTotals ComputeTotals(const ScoringState& scoring);
// The panel's recount without the panel: Totals computed from Scoring and
// kept, and every band's BandMultCount set to its counted multipliers (the
// province hint looks no further). The statistics panel draws what it
// returns; the exports and the report take it with nothing drawn.
const ScoreTotals& RecountTotals();
void ResetStatistics();
