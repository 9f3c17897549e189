// The report's numbers. The totals are the statistics panel's own; what
// happened when comes from the entries' stored dates and times, and which
// entry brought a counted multiplier from counting the log once more, entry
// by entry, as start-up counts it.
#include "exports/report_figures.h"

#include <algorithm>
#include <bit>
#include <map>
#include <unordered_set>

#include "exports/cabrillo.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "scoring/call_checks.h"
#include "scoring/prefix_table.h"
#include "scoring/statistics.h"

namespace {

constexpr long MinutesPerDay = 24 * 60;
constexpr int BestWindow = 60;
constexpr long MinRateBins = 6;
constexpr int CountedSlots = 16; // the band's multiplier places that count

bool ValidBand(int band) { return band >= 1 && band <= BandCount; }

// Two digits at text[at], or -1.
int TwoDigits(std::string_view text, std::size_t at) {
    // The -1 for short or non-numeric text lets LogMinute catch bad digits with its ordinary range
    // checks.
    if (text.size() < at + 2) return -1;
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // The month indexes the table, so it must already be known to lie in 1 to 12.
    return month == 2 && leap ? 29 : days[month - 1];
}

// Days from 2000-01-01 (the civil calendar, as in Howard Hinnant's
// days_from_civil).
long DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before. For 2000-01-01 that gives year 1999, era 4, year 399 of the era
    // and day 306, in all 584388 + 146037 - 730425 = 0. 2000-03-01 gives 60.
    const int y = month <= 2 ? year - 1 : year;
    const long era = y / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 730425; // 730425: 2000-01-01 from 0000-03-01
}

std::string Trimmed(std::string_view text) {
    // Cuts blanks at the end but keeps those in front; text of blanks alone becomes empty.
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The multiplier an entry stands for, whether or not it was new: a home
// station's province, another station's name in the prefix list.
std::string MultOfEntry(const QsoRecord& entry) {
    // A home station without a valid province letter stands for no multiplier and does not fall
    // through to the prefix list.
    if (IsHomeCall(entry.Call.view())) return IsProvinceLetter(entry.Ctrl.view()) ? entry.Ctrl.str() : "";
    if (Prefixes.PrefixCount == 0) return "";
    return Trimmed(ScoreByPrefix(entry.Call.view()).Mult);
}

// The log counted again as CountLog counts it; for every entry, the name of
// the multiplier it added to its band's counted ones, or "".
std::vector<std::string> CountedGains(int entries) {
    std::vector<std::string> gains(static_cast<std::size_t>(entries) + 1);
    ClearScoring();
    for (int k = 1; k <= entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const int band = BandIndexOf(entry.Band.view());
        const int before = ValidBand(band) ? CountedMults(Scoring, band) : 0;
        CountEntry(k);
        if (ValidBand(band) && CountedMults(Scoring, band) > before) {
            // A multiplier of blanks counts as any other.
            const std::string name = Trimmed(IsHomeCall(entry.Call.view()) ? entry.Ctrl.view() : entry.Mult.view());
            gains[k] = name.empty() ? "(blank)" : name;
        }
    }
    // The panel's recount, as RecountTotals left it.
    for (int band = 1; band <= BandCount; ++band) Scoring.BandMultCount[band] = CountedMults(Scoring, band);
    return gains;
}

// Every province logged on a band, and whether it holds one of the band's
// places that count: a province logged after they were full took the last
// one from another, which counts no more.
void MarkProvinces(ReportFigures& f) {
    const int entries = Log.NextIndex - 1;
    for (int k = 1; k <= entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const int band = BandIndexOf(entry.Band.view());
        if (!ValidBand(band) || !IsHomeCall(entry.Call.view()) || !IsProvinceLetter(entry.Ctrl.view())) continue;
        for (int p = 1; p <= ProvinceCount; ++p)
            if (entry.Ctrl.view() == ProvinceTable[p].letter) f.provinces[band][p] = ProvinceMark::NotCounted;
    }
    for (int band = 1; band <= BandCount; ++band)
        for (int p = 1; p <= ProvinceCount; ++p)
            for (int slot = 1; slot <= CountedSlots; ++slot)
                if (f.provinces[band][p] != ProvinceMark::NotLogged &&
                    Scoring.WorkedMults[band][slot].view() == ProvinceTable[p].letter)
                    f.provinces[band][p] = ProvinceMark::Counted;
}

void CountTotals(ReportFigures& f) {
    f.entries = Log.NextIndex - 1;
    f.mults = Totals.TotalMults;
    f.points = Totals.TotalPoints;
    f.score = ClaimedScore();
    for (int mode = 1; mode <= ModeCount; ++mode) f.modeEntries[mode] = Scoring.ModeQsoCount[mode];
    for (int band = 1; band <= BandCount; ++band) {
        f.bandEntries[band] = Scoring.BandQsoCount[band];
        f.bandMults[band] = Scoring.BandMultCount[band];
        f.bandPoints[band] = Scoring.BandPoints[band];
    }
    f.workTicks = StationParams.WorkTicks;
    MarkProvinces(f);
    std::unordered_set<std::string> heard, heardOnBandAndMode;
    for (int k = 1; k <= f.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const int band = std::max(BandIndexOf(entry.Band.view()), 0);
        const int mode = std::max(ModeIndexOf(entry.Mode.view()), 0);
        ++f.split[band][mode];
        f.splitPoints[band][mode] += entry.Points;
        const std::string key = DupeKey(entry.Call.view());
        if (!heardOnBandAndMode.insert(key + '\n' + entry.Band.str() + '\n' + entry.Mode.str()).second)
            ++f.repeats;
        else if (!heard.insert(key).second)
            ++f.heardElsewhere;
    }
}

// The most entries in any 60 minutes, the window starting at an entry.
void FindBestHour(ReportFigures& f, const std::vector<long>& times) {
    // The times must be in ascending order. Then end has no need to move back when start advances,
    // and one pass over the list is enough. An entry at 12:59 shares a window with one at 12:00,
    // an entry at 13:00 does not.
    std::size_t end = 0;
    for (std::size_t start = 0; start < times.size(); ++start) {
        while (end < times.size() && times[end] < times[start] + BestWindow) ++end;
        const int count = static_cast<int>(end - start);
        // A later window with the same count does not replace the first.
        if (count > f.bestEntries) {
            f.bestEntries = count;
            f.bestStart = times[start];
        }
    }
}

void SortIntoTime(ReportFigures& f, const std::vector<std::string>& gains) {
    struct Timed {
        long at;
        int index;
    };
    std::vector<Timed> timed;
    timed.reserve(static_cast<std::size_t>(f.entries));
    for (int k = 1; k <= f.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const long at = LogMinute(entry.Date.view(), entry.Utc.view());
        if (at == NoMinute)
            ++f.untimed;
        else
            timed.push_back({at, k});
    }
    if (timed.empty()) return;
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    f.first = timed.front().at;
    f.last = timed.back().at;
    std::vector<long> all;
    all.reserve(timed.size());
    for (const Timed& t : timed) all.push_back(t.at);
    f.period = FindContestPeriod(all);
    const auto inPeriod = [&](long at) { return at >= f.period.from && at < f.period.to; };
    for (const Timed& t : timed)
        if (inPeriod(t.at)) {
            f.periodLast = t.at;
            if (f.periodFirst == NoMinute) f.periodFirst = t.at;
        }

    const long span = f.periodLast - f.periodFirst / 10 * 10 + 1;
    const long bins10 = (span + 9) / 10;
    f.binMinutes = static_cast<int>(10 * ((bins10 + MaxRateBins - 1) / MaxRateBins));
    f.binStart = f.periodFirst / f.binMinutes * f.binMinutes;
    // An hour at least, so that a short log keeps slim bars.
    const long bins = std::max<long>((f.periodLast - f.binStart) / f.binMinutes + 1, MinRateBins);
    f.bins.resize(static_cast<std::size_t>(bins));
    // Every clock hour of the period, those without entries too.
    for (long hour = f.periodFirst / 60 * 60; hour <= f.periodLast; hour += 60) f.hours.push_back({hour, 0, 0, 0});

    std::vector<long> times;
    times.reserve(timed.size());
    long mults = 0;
    for (const Timed& t : timed) {
        const std::string& gain = gains[t.index];
        if (!gain.empty()) ++mults;
        if (!inPeriod(t.at)) {
            ++f.outside;
            if (t.at < f.period.from) f.multsBefore = mults;
            continue;
        }
        const QsoRecord& entry = LogEntry(t.index);
        ReportBin& bin = f.bins[static_cast<std::size_t>((t.at - f.binStart) / f.binMinutes)];
        ++bin.byBand[std::max(BandIndexOf(entry.Band.view()), 0)];
        ++bin.entries;
        ReportHour& hour = f.hours[static_cast<std::size_t>((t.at - f.hours.front().start) / 60)];
        ++hour.entries;
        if (!gain.empty()) {
            bin.newMults.push_back(gain);
            f.steps.push_back({t.at, mults});
            ++hour.newMults;
        }
        if (!times.empty() && t.at - times.back() >= BreakMinutes) f.breaks.push_back({times.back(), t.at});
        times.push_back(t.at);
    }
    // The multipliers counted at the end of each hour.
    long counted = f.multsBefore;
    std::size_t step = 0;
    for (ReportHour& hour : f.hours) {
        while (step < f.steps.size() && f.steps[step].at < hour.start + 60) counted = f.steps[step++].mults;
        hour.multsAfter = counted;
    }
    f.onAirMinutes = f.periodLast - f.periodFirst;
    for (const ReportBreak& b : f.breaks) f.onAirMinutes -= b.to - b.from;
    FindBestHour(f, times);
}

void CountBusiestMults(ReportFigures& f) {
    f.prefixList = Prefixes.PrefixCount > 0;
    struct Tally {
        int entries = 0;
        unsigned bands = 0;
    };
    // A province and a prefix list's name of the same letter (G) are two.
    std::map<std::pair<std::string, bool>, Tally> tallies;
    for (int k = 1; k <= f.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const std::string mult = MultOfEntry(entry);
        if (mult.empty()) continue;
        Tally& tally = tallies[{mult, IsHomeCall(entry.Call.view())}];
        ++tally.entries;
        const int band = BandIndexOf(entry.Band.view());
        if (ValidBand(band)) tally.bands |= 1U << band;
    }
    for (const auto& [key, tally] : tallies)
        f.topMults.push_back({key.first, key.second, tally.entries, std::popcount(tally.bands)});
    // Most entries first; equal counts in the order of their names.
    std::stable_sort(f.topMults.begin(), f.topMults.end(),
                     [](const ReportMult& a, const ReportMult& b) { return a.entries > b.entries; });
    if (f.topMults.size() > TopMultCount) f.topMults.resize(TopMultCount);
}

} // namespace

ContestPeriod FindContestPeriod(std::vector<long> minutes) {
    if (minutes.empty()) return {NoMinute, NoMinute};
    std::sort(minutes.begin(), minutes.end());
    std::vector<std::size_t> starts{0}; // spell s is minutes[starts[s] .. starts[s + 1])
    for (std::size_t i = 1; i < minutes.size(); ++i)
        if (minutes[i] - minutes[i - 1] > SpellGapMinutes) starts.push_back(i);
    starts.push_back(minutes.size());
    const auto size = [&](std::size_t s) { return starts[s + 1] - starts[s]; };
    std::size_t first = 0;
    for (std::size_t s = 1; s + 1 < starts.size(); ++s)
        if (size(s) > size(first)) first = s;
    std::size_t last = first;
    const std::size_t few = minutes.size() / SpellShareDivisor;
    for (bool grown = true; grown;) {
        grown = false;
        const auto fits = [&](std::size_t from, std::size_t to) {
            return minutes[starts[to + 1] - 1] - minutes[starts[from]] <= LongestPeriodMinutes;
        };
        if (first > 0 && size(first - 1) > few && fits(first - 1, last)) grown = (--first, true);
        if (last + 2 < starts.size() && size(last + 1) > few && fits(first, last + 1)) grown = (++last, true);
    }
    return {minutes[starts[first]] / 60 * 60, minutes[starts[last + 1] - 1] / 60 * 60 + 60};
}

long LogMinute(std::string_view ddmmyy, std::string_view hhmm) {
    if (ddmmyy.size() != 6 || hhmm.size() != 4) return NoMinute;
    const int day = TwoDigits(ddmmyy, 0), month = TwoDigits(ddmmyy, 2), year = TwoDigits(ddmmyy, 4);
    const int hour = TwoDigits(hhmm, 0), minute = TwoDigits(hhmm, 2);
    // The month has to pass here before DaysInMonth uses it as an index. A -1 from TwoDigits fails
    // these limits too.
    if (day < 1 || month < 1 || month > 12 || year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return NoMinute;
    // Refuses days the month does not have: 290223 gives NoMinute because 2023 is no leap year,
    // while 290224 is accepted.
    if (day > DaysInMonth(2000 + year, month)) return NoMinute;
    return DaysFromCivil(2000 + year, month, day) * MinutesPerDay + hour * 60 + minute;
}

// Howard Hinnant's civil_from_days, from 2000-01-01.
CivilTime CivilOf(long minute) {
    // Undoes DaysFromCivil. Minute 0 gives era 4, year 399 and day 306 of a year starting in
    // March; mp is then 10, so January, and the year moves on to 2000. The minute must not be
    // negative, or the remainder for the clock would be negative as well.
    const long z = minute / MinutesPerDay + 730425;
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    const long inDay = minute % MinutesPerDay;
    return {year, month, day, static_cast<int>(inDay / 60), static_cast<int>(inDay % 60)};
}

ReportFigures ComputeReportFigures() {
    ReportFigures f;
    // Must come first: it reads the counters that CountedGains clears and rebuilds, and it sets
    // the f.entries passed on in the next line.
    CountTotals(f);
    SortIntoTime(f, CountedGains(f.entries));
    CountBusiestMults(f);
    return f;
}
