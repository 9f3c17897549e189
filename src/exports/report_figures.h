// The numbers of the contest report (CONTEST.HTM), taken from the log as it
// is loaded: the statistics panel's totals, the rate over time, the
// multipliers as they came, the breaks and the busiest multipliers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/qso_record.h"

// Times are whole minutes since 2000-01-01 00:00 UTC; the log keeps two
// digits of the year, and the contest is in this century.
constexpr long NoMinute = -1;
// DDMMYY and HHMM as the log stores them; NoMinute when either is no real
// date or time.
long LogMinute(std::string_view ddmmyy, std::string_view hhmm);
struct CivilTime {
    int year, month, day, hour, minute;
};
CivilTime CivilOf(long minute);

// The contest's period: the clock hours [from, to) that hold the bulk of
// the log, NoMinute when no entry has a time. Gaps longer than
// SpellGapMinutes split the entries into spells; the one with the most
// entries grows by its neighbours while they hold at least a
// SpellShareDivisor'th of the log and the whole stays within
// LongestPeriodMinutes. A few test entries the day before lie outside.
struct ContestPeriod {
    long from, to;
};
constexpr long SpellGapMinutes = 6 * 60;
constexpr int SpellShareDivisor = 20;
constexpr long LongestPeriodMinutes = 48 * 60;
ContestPeriod FindContestPeriod(std::vector<long> minutes);

// One bar of the rate chart. Band 0 holds entries on a band the contest
// does not know.
struct ReportBin {
    int byBand[BandCount + 1] = {};
    int entries = 0;
    std::vector<std::string> newMults; // the multipliers first counted in it
};
struct ReportHour {
    long start;
    int entries;
    int newMults;
    long multsAfter; // the counted multipliers at its end
};
struct ReportStep {
    long at;
    long mults; // the counted multipliers from then on
};
struct ReportBreak {
    long from, to; // the entries on either side
};
struct ReportMult {
    std::string name;
    bool province; // a home province, else a name of the prefix list (G is both)
    int entries;
    int bands;
};
// A province on a band: never logged there, logged and holding one of the
// band's 16 multiplier places, or logged after they were full.
enum class ProvinceMark { NotLogged, Counted, NotCounted };

struct ReportFigures {
    int entries = 0;
    // Entries whose call was heard before: on the same band and mode (a
    // repeat), or only on another band or in the other mode.
    int repeats = 0;
    int heardElsewhere = 0;
    long mults = 0, points = 0;
    int32_t score = 0;
    // The statistics panel's active work time, in its ticks.
    int32_t workTicks = 0;
    int modeEntries[ModeCount + 1] = {};
    // As the panel has them, band 1..6.
    int bandEntries[BandCount + 1] = {};
    int bandMults[BandCount + 1] = {};
    long bandPoints[BandCount + 1] = {};
    // Entries and points by band and mode; row 0 is no band of the contest,
    // column 0 no mode.
    int split[BandCount + 1][ModeCount + 1] = {};
    long splitPoints[BandCount + 1][ModeCount + 1] = {};
    ProvinceMark provinces[BandCount + 1][ProvinceCount + 1] = {};

    int untimed = 0; // entries whose date or time cannot be read
    long first = NoMinute, last = NoMinute; // of all timed entries
    // The charts, the hours, the breaks and the time on air keep to the
    // contest's period; `outside` timed entries lie beyond it.
    ContestPeriod period{NoMinute, NoMinute};
    int outside = 0;
    long periodFirst = NoMinute, periodLast = NoMinute;
    long multsBefore = 0; // counted by entries before the period
    // From the period's first entry to its last, without the breaks.
    long onAirMinutes = 0;
    // The rate chart: bins of binMinutes from binStart; 10 minutes unless the
    // contest is too long for that many bars.
    int binMinutes = 10;
    long binStart = 0;
    std::vector<ReportBin> bins;
    std::vector<ReportHour> hours; // every clock hour of the period
    long bestStart = NoMinute;     // the busiest 60 minutes
    int bestEntries = 0;
    std::vector<ReportStep> steps; // one for every multiplier gained, in time order
    std::vector<ReportBreak> breaks;
    bool prefixList = false;       // the busiest multipliers need the prefix list
    std::vector<ReportMult> topMults;
};

constexpr int BreakMinutes = 30;
constexpr int MaxRateBins = 288;
constexpr int TopMultCount = 10;

// From the loaded log, after RecountTotals; the scoring counters are
// counted again entry by entry and end as they were. With a prefix list
// loaded the busiest multipliers are named.
ReportFigures ComputeReportFigures();
