// The score's totals as the statistics panel shows them, and the counts of
// the charts QSO/H and QSO/M.
#include "scoring/statistics.h"

#include "log/log_table.h"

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

std::array<int, HoursPerDay> CountQsosPerHour() {
    std::array<int, HoursPerDay> counts{};
    for (int i = 1; i < Log.NextIndex; ++i) {
        const int hour = TextNumber(LogEntry(i).Utc.view()) / 100;
        if (hour < HoursPerDay) ++counts[hour];
    }
    return counts;
}

std::array<std::array<int, ModeCount>, BandCount> CountQsosPerBandMode() {
    std::array<std::array<int, ModeCount>, BandCount> counts{};
    for (int i = 1; i < Log.NextIndex; ++i) {
        const QsoRecord& entry = LogEntry(i);
        const int band = BandIndexOf(entry.Band.view());
        const int mode = ModeIndexOf(entry.Mode.view());
        if (band == 0 || mode == 0) continue;
        ++counts[band - 1][mode - 1];
    }
    return counts;
}
