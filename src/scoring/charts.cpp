// The counts of the charts QSO/H and QSO/M.
#include "scoring/charts.h"

#include "log/log_table.h"

// Both counts are tallied afresh from the log on every call, and entries that fit no cell are
// passed over.
std::array<int, HoursPerDay> CountQsosPerHour() {
    std::array<int, HoursPerDay> counts{};
    for (int i = 1; i < Log.NextIndex; ++i) {
        // Integer division drops the minutes: 1345 gives hour 13.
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
        // An index of 0 would become -1 in the line below, outside the arrays.
        if (band == 0 || mode == 0) continue;
        ++counts[band - 1][mode - 1];
    }
    return counts;
}
