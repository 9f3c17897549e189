// The score's totals as the statistics panel shows them.
#include "scoring/statistics.h"

#include "platform/state_resets.h"

ScoreTotals Totals;

namespace {

// Only the first 16 slots of a band count towards the score.
constexpr int CountedMultSlots = 16;

} // namespace

int CountedMults(const ScoringState& scoring, int band) {
    int count = 0;
    for (int slot = 1; slot <= CountedMultSlots; ++slot)
        if (!scoring.WorkedMults[band][slot].empty()) ++count;
    return count;
}

ScoreTotals ComputeTotals(const ScoringState& scoring) {
    ScoreTotals totals;
    for (int band = 1; band <= BandCount; ++band) {
        totals.BandMults[band] = CountedMults(scoring, band);
        totals.TotalMults += totals.BandMults[band];
        totals.TotalPoints += scoring.BandPoints[band];
    }
    return totals;
}

const ScoreTotals& RecountTotals() {
    Totals = ComputeTotals(Scoring);
    for (int band = 1; band <= BandCount; ++band) Scoring.BandMultCount[band] = Totals.BandMults[band];
    return Totals;
}

void ResetStatistics() { Totals = ScoreTotals{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetStatistics);
} // namespace
