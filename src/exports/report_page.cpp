// The report page: the head with the station and the score, the two charts,
// and the tables of bands and modes, provinces, hours, breaks and the
// busiest multipliers. Readable on a phone, printable on A4.
#include "exports/report_page.h"

#include <algorithm>
#include <vector>

#include "exports/report_charts.h"
#include "exports/report_check.h"
#include "exports/report_text.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "scoring/statistics.h"

namespace {

// Builds the whole report page as one string, with its styles inside it, from the computed
// ReportFigures and the LogCheck. ReportPage puts the pieces in order, and each helper returns a
// closed fragment, so sections can be moved without touching the others. The figures are only read
// here; names and station data come straight from the globals StationParams and Files, which must
// be loaded before. The charts may be asked for only when an entry has a time, while the tables
// also cope with empty lists. Long lists are cut to a row limit and followed by a count of the
// rest.
constexpr const char* Style =
    "body{margin:0;font:15px/1.4 system-ui,\"DejaVu Sans\",Arial,sans-serif;color:#111;background:#fff;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "main{max-width:960px;margin:0 auto;padding:8px 12px}"
    "h1{font-size:1.5em;margin:.2em 0}h1 small{font-weight:400;color:#444}"
    "h2{font-size:1.1em;margin:1.1em 0 .3em;border-bottom:1px solid #888}"
    "p{margin:.3em 0}"
    ".facts{display:grid;grid-template-columns:repeat(auto-fit,minmax(250px,1fr));gap:0 16px;margin:0}"
    ".facts div{display:flex;gap:6px}.facts dt{color:#555}.facts dd{margin:0;font-weight:600}"
    ".score{display:flex;flex-wrap:wrap;gap:8px;margin:10px 0}"
    ".score div{border:1px solid #888;border-radius:4px;padding:2px 10px;text-align:center;min-width:80px}"
    ".score b{display:block;font-size:1.4em}"
    ".chart svg{display:block;width:100%;height:auto}"
    "h3{font-size:1em;margin:.8em 0 .2em}details{margin:.3em 0}summary{cursor:pointer}"
    "svg .grid line{stroke:#d0d0d0}svg .label{font-size:11px;fill:#333}svg .best{fill:#e6e6e6}"
    "svg .mark{fill:#000}svg .steps{fill:none;stroke:#000;stroke-width:2}"
    ".cols{display:flex;flex-wrap:wrap;gap:8px 32px;align-items:flex-start}.cols>section{min-width:0;max-width:100%}"
    ".wide{overflow-x:auto;max-width:100%}"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums;margin:4px 0}"
    "th,td{padding:1px 8px;border-bottom:1px solid #ddd;text-align:right}"
    "th:first-child,td:first-child{text-align:left}tr.sum td,tr.sum th{border-top:2px solid #888;font-weight:700}"
    ".provinces td{text-align:center;padding:1px 5px;color:#767676}"
    ".provinces td.w{background:#00704f;color:#fff;font-weight:700}"
    ".provinces td.n{background:#fff;color:#00583e;font-weight:700;outline:2px dashed #00704f;outline-offset:-3px}"
    "th{white-space:nowrap}.findings td,.findings th{text-align:left}"
    "@media (max-width:600px){body{font-size:13px}th,td{padding:1px 4px}.provinces td{padding:1px 2px}}"
    "@media print{body{font-size:9.5pt}main{max-width:none;padding:0}section{break-inside:avoid}}"
    "@page{size:A4;margin:12mm}";

// A log spread over months keeps a page of a few hundred kilobytes at most.
constexpr std::size_t MaxHourRows = 72;
constexpr std::size_t MaxBreakRows = 30;

// The text goes in as HTML: anything taken from the log or the station data has to pass through
// HtmlText before it gets here.
std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }
std::string Num(long value) { return Cell(std::to_string(value)); }

// Name and value are inserted unchanged, so the caller escapes them. The id marks the value alone,
// without its label.
std::string Fact(const std::string& name, const std::string& value, const char* id) {
    return std::string("<div><dt>") + name + "</dt><dd id=\"" + id + "\">" + value + "</dd></div>";
}

std::string Figure(const char* name, long value, const char* id) {
    return std::string("<div>") + name + "<b id=\"" + id + "\">" + std::to_string(value) + "</b></div>";
}

// 125 gives "2 h 5 min", 60 gives "1 h 0 min" and 45 just "45 min".
std::string Duration(long minutes) {
    const std::string rest = std::to_string(minutes % 60) + " min";
    return minutes >= 60 ? std::to_string(minutes / 60) + " h " + rest : rest;
}

// The rate chart's numbers for a screen that cannot hover: each bar of the
// period a row, closed until opened.
std::string BinTable(const ReportFigures& f) {
    // The bar width follows the contest's length: 10 minutes while 288 bars are enough. A span of
    // 3000 minutes would need 300 bars, so SortIntoTime doubles the width to 20.
    std::string html = "<details><summary>Entries per " + std::to_string(f.binMinutes) +
                       " minutes as a table</summary><div class=\"wide\"><table id=\"bins\"><thead><tr><th>UTC</th>"
                       "<th>Entries</th>";
    // Band 0 has no column, though its entries are in the Entries cell; a row's bands can
    // therefore add up to less than its total.
    for (int band = 1; band <= BandCount; ++band) html += "<th>" + BandName(band) + "</th>";
    html += "<th>New mults</th></tr></thead><tbody>";
    // Times count from 2000 and are not negative, so no bar has day -1 and the first row always
    // shows its date.
    long lastDay = -1;
    // There are at least six bars, so a short log has empty rows after its last entry: with
    // entries from 12:07 to 12:15 the rows run from 12:00 to 13:00.
    for (std::size_t i = 0; i < f.bins.size(); ++i) {
        const ReportBin& bin = f.bins[i];
        const long from = f.binStart + static_cast<long>(i) * f.binMinutes;
        // 1440 minutes make a day; the date is written only where a row's day differs from that of
        // the row before.
        const std::string date = from / 1440 != lastDay ? DateText(from) + " " : "";
        lastDay = from / 1440;
        html += "<tr><td>" + date + SpanText(from, f.binMinutes) + "</td>" + Num(bin.entries);
        for (int band = 1; band <= BandCount; ++band) html += Num(bin.byBand[band]);
        html += Num(static_cast<long>(bin.newMults.size())) + "</tr>";
    }
    return html + "</tbody></table></div></details>";
}

std::string Head(const ReportFigures& f) {
    // `first` is set as soon as one entry has a readable time, and then the period and the time on
    // air are set too. Without it they hold markers or zeros, so the facts that rest on them show
    // a dash.
    const bool timed = f.first != NoMinute;
    const std::string none = "\xE2\x80\x93";
    std::string html = "<header><h1>" + HtmlText(StationParams.StationCall) + " <small>RAVNContest, contest " +
                       HtmlTextOfName(Files.ContestName) + "</small></h1><dl class=\"facts\">";
    html += Fact("Station", HtmlText(StationParams.StationCall), "station");
    html += Fact("Class", HtmlText(StationParams.StationClass), "class");
    html += Fact("Operator", HtmlText(StationParams.Operator), "operator");
    html += Fact("Mode", HtmlText(StationParams.StationMode), "mode");
    html += Fact("First entry", timed ? TimeText(f.first) : none, "first");
    html += Fact("Last entry", timed ? TimeText(f.last) : none, "last");
    // As the statistics panel has them: under an hour of work the rate is
    // the count itself.
    const double workHours = static_cast<double>(f.workTicks) / TicksPerHour;
    // Both divisions cut off: the remainder of the last full hour is turned into whole minutes,
    // never rounded up to 60.
    html += Fact("Active work time",
                 std::to_string(f.workTicks / TicksPerHour) + " h " +
                     std::to_string(f.workTicks % TicksPerHour / TicksPerMinute) + " min",
                 "work-time");
    // The division is made only above one hour of work, so zero ticks never divide. All entries
    // count here, also those without a time, unlike the rate on air below.
    html += Fact("#QSO/h", f.workTicks > TicksPerHour ? OneDecimal(f.entries / workHours) : std::to_string(f.entries),
                 "work-rate");
    // The period's end is exclusive. One from 18:00 to midnight ends at 00:00 of the next day, and
    // taking off a minute keeps it a one-day period, whose end is shown without a date.
    const bool oneDay = timed && f.period.from / 1440 == (f.period.to - 1) / 1440;
    html += Fact("Contest period",
                 timed ? TimeText(f.period.from) + " to " + (oneDay ? ClockText(f.period.to) : TimeText(f.period.to)) : none,
                 "period");
    // Without the breaks of the table of breaks (BreakMinutes or more).
    html += Fact("Time on air without breaks", timed ? Duration(f.onAirMinutes) : none, "on-air");
    // An entry is untimed, outside or in the period, never two of these: of 100 entries with 2
    // untimed and 3 outside, 95 remain. Over 120 minutes on air that is 47.5 an hour. Under 60
    // minutes the count itself is shown, which also covers a single entry with its 0 minutes on
    // air.
    const int inPeriod = f.entries - f.untimed - f.outside;
    html += Fact("Rate on air",
                 timed ? (f.onAirMinutes >= 60 ? OneDecimal(inPeriod * 60.0 / static_cast<double>(f.onAirMinutes))
                                               : std::to_string(inPeriod)) +
                             " /h"
                       : none,
                 "on-air-rate");
    html += "</dl><div class=\"score\">";
    html += Figure("Entries", f.entries, "entries");
    html += Figure("Multipliers", f.mults, "mults");
    html += Figure("Points", f.points, "points");
    html += Figure("Score", f.score, "score");
    // Index 1 is SSB and 2 is CW. Entries in neither mode are in the entry count but in neither of
    // these boxes.
    html += Figure("SSB", f.modeEntries[1], "ssb");
    html += Figure("CW", f.modeEntries[2], "cw");
    html += Figure("Heard before on another band or mode", f.heardElsewhere, "heard-elsewhere");
    html += Figure("Repeats on the same band and mode", f.repeats, "repeats");
    return html + "</div></header>";
}

// Must not be called without a timed entry: bestStart would still be NoMinute and the bars empty.
// With one, the best hour holds at least that entry.
std::string Charts(const ReportFigures& f) {
    std::string html = "<section><h2>Rate: entries per " + std::to_string(f.binMinutes) +
                       " minutes, stacked by band</h2><p id=\"best60\">Best 60 minutes: " +
                       SpanText(f.bestStart, 60) + " UTC on " + DateText(f.bestStart) + ", " +
                       std::to_string(f.bestEntries) + (f.bestEntries == 1 ? " entry" : " entries") + ".</p>";
    // Untimed and outside entries are counted apart, so the two notes never speak of the same
    // entry.
    if (f.untimed > 0)
        html += "<p id=\"untimed\">" + std::to_string(f.untimed) +
                " entries have no readable date or time and are left out of the charts.</p>";
    if (f.outside > 0)
        html += "<p id=\"outside\">" + std::to_string(f.outside) + (f.outside == 1 ? " entry lies" : " entries lie") +
                " outside the contest's period and " + (f.outside == 1 ? "is" : "are") +
                " left out of the charts; the log check lists them.</p>";
    html += "<div class=\"chart\">" + RateChart(f) + "</div>" + BinTable(f) + "</section>";
    html += "<section><h2>Multipliers counted over time</h2><div class=\"chart\">" + MultChart(f) +
            "</div></section>";
    return html;
}

// The row's id is the band's name without its last two characters; band 0, which gathers entries
// on bands the contest does not know, gets the fixed id "band-other".
std::string BandRow(const ReportFigures& f, int band) {
    const std::string name = BandName(band);
    std::string row = "<tr id=\"band-" + (band == 0 ? std::string("other") : name.substr(0, name.size() - 2)) +
                      "\"><th>" + name + "</th>";
    for (int mode = 1; mode <= ModeCount; ++mode) row += Num(f.split[band][mode]) + Num(f.splitPoints[band][mode]);
    // The panel's figures start at band 1, so this row adds up its own entries from the split,
    // column 0 included. Multipliers and points get a dash, since a zero would read as a result.
    if (band == 0) {
        long entries = 0;
        for (int mode = 0; mode <= ModeCount; ++mode) entries += f.split[0][mode];
        return row + Num(entries) + Cell("\xE2\x80\x93") + Cell("\xE2\x80\x93") + "</tr>";
    }
    return row + Num(f.bandEntries[band]) + Num(f.bandMults[band]) + Num(f.bandPoints[band]) + "</tr>";
}

std::string BandTable(const ReportFigures& f) {
    std::string html = "<section><h2>Bands and modes</h2><div class=\"wide\"><table><thead><tr><th>Band</th>"
                       "<th>SSB</th><th>SSB points</th><th>CW</th><th>CW points</th><th>Entries</th>"
                       "<th>Mults</th><th>Points</th></tr></thead><tbody>";
    for (int band = 1; band <= BandCount; ++band) html += BandRow(f, band);
    // The two counts overlap: an entry with neither a known band nor a known mode is in both notes
    // below the table.
    long other = 0, noMode = 0;
    for (int mode = 0; mode <= ModeCount; ++mode) other += f.split[0][mode];
    for (int band = 0; band <= BandCount; ++band) noMode += f.split[band][0];
    // The extra row appears only when it has entries.
    if (other > 0) html += BandRow(f, 0);
    html += "<tr class=\"sum\" id=\"band-total\"><th>All</th>";
    // The entry counts are the panel's, but the points are summed here from the split, starting at
    // row 0 so that entries on an unknown band bring theirs along.
    for (int mode = 1; mode <= ModeCount; ++mode) {
        long points = 0;
        for (int band = 0; band <= BandCount; ++band) points += f.splitPoints[band][mode];
        html += Num(f.modeEntries[mode]) + Num(points);
    }
    html += Num(f.entries) + Num(f.mults) + Num(f.points) + "</tr></tbody></table></div>";
    if (other > 0) html += "<p>" + std::to_string(other) + " entries are on a band the contest does not count.</p>";
    if (noMode > 0) html += "<p>" + std::to_string(noMode) + " entries have neither SSB nor CW.</p>";
    return html + "</section>";
}

// Each province logged on a band shows; those that hold one of the band's
// 16 multiplier places are filled, those logged after they were full are
// outlined (their entries scored, their place taken by a later one).
std::string ProvinceGrid(const ReportFigures& f) {
    std::string html = "<section><h2>Provinces logged per band</h2><p>Filled: counted as a multiplier; outlined: "
                       "logged, but not counted, for the band's 16 multiplier places were full; grey: not "
                       "logged.</p><div class=\"wide\"><table class=\"provinces\">";
    for (int band = 1; band <= BandCount; ++band) {
        const std::string name = BandName(band);
        html += "<tr id=\"provinces-" + name.substr(0, name.size() - 2) + "\"><th>" + name + "</th>";
        // `logged` includes `counted`, so their difference is the number of outlined provinces: 18
        // logged and 16 counted add "(+2 not counted)".
        int counted = 0, logged = 0;
        // Provinces are numbered from 1 in both the table and the marks; index 0 is not used.
        for (int p = 1; p <= ProvinceCount; ++p) {
            const ProvinceMark mark = f.provinces[band][p];
            counted += mark == ProvinceMark::Counted;
            logged += mark != ProvinceMark::NotLogged;
            html += std::string(mark == ProvinceMark::Counted      ? "<td class=\"w\" title=\"counted\">"
                                : mark == ProvinceMark::NotCounted ? "<td class=\"n\" title=\"logged, not counted\">"
                                                                   : "<td title=\"not logged\">") +
                    HtmlText(ProvinceTable[p].letter) + "</td>";
        }
        html += "<th>" + std::to_string(counted) + "/" + std::to_string(ProvinceCount) +
                (logged > counted ? " (+" + std::to_string(logged - counted) + " not counted)" : std::string()) +
                "</th></tr>";
    }
    return html + "</table></div></section>";
}

std::string HourTable(const ReportFigures& f) {
    // Without a timed entry the list of hours is empty and just the table's head is written.
    std::string html = "<section><h2>Hour by hour</h2><div class=\"wide\"><table id=\"hours\"><thead><tr><th>Hour (UTC)</th>"
                       "<th>Entries</th><th>New mults</th><th>Mults</th></tr></thead><tbody>";
    long lastDay = -1;
    // The first hours are kept and the later ones only counted. The 48-hour limit of
    // FindContestPeriod applies to joining spells; one spell without a long gap can be longer, so
    // the list needs its own limit.
    const std::size_t shown = std::min(f.hours.size(), MaxHourRows);
    for (std::size_t i = 0; i < shown; ++i) {
        const ReportHour& hour = f.hours[i];
        const long day = hour.start / 1440;
        const std::string date = day != lastDay ? DateText(hour.start) + " " : "";
        lastDay = day;
        // The last column is a running count that starts from the multipliers gained before the
        // period: with 3 before and 2 new in the first hour, that row shows 5.
        html += "<tr><td>" + date + SpanText(hour.start, 60) + "</td>" + Num(hour.entries) + Num(hour.newMults) +
                Num(hour.multsAfter) + "</tr>";
    }
    html += "</tbody></table></div>";
    if (shown < f.hours.size())
        html += "<p>" + std::to_string(f.hours.size() - shown) + " later hours are not listed.</p>";
    return html + "</section>";
}

std::string BreakTable(const ReportFigures& f) {
    std::string html = "<section><h2>Breaks of " + std::to_string(BreakMinutes) + " minutes or more</h2>";
    // This also answers a log without any timed entry, for which no breaks were collected.
    if (f.breaks.empty()) return html + "<p id=\"breaks\">None.</p></section>";
    long total = 0;
    html += "<div class=\"wide\"><table id=\"breaks\"><thead><tr><th>After the entry of</th><th>Until</th><th>Length</th></tr></thead>"
            "<tbody>";
    // The longest ones, in the order they came.
    std::vector<ReportBreak> longest = f.breaks;
    // Sorted in a copy, since the total below still needs the full list. The sort is stable, so of
    // equally long breaks the earlier ones survive the cut.
    std::stable_sort(longest.begin(), longest.end(),
                     [](const ReportBreak& a, const ReportBreak& b) { return a.to - a.from > b.to - b.from; });
    if (longest.size() > MaxBreakRows) longest.resize(MaxBreakRows);
    // Back into time order after the cut. No two breaks begin at the same minute, so this order
    // has no ties.
    std::sort(longest.begin(), longest.end(), [](const ReportBreak& a, const ReportBreak& b) { return a.from < b.from; });
    for (const ReportBreak& b : longest)
        html += "<tr><td>" + TimeText(b.from) + "</td>" + Cell(TimeText(b.to)) + Cell(Duration(b.to - b.from)) +
                "</tr>";
    // Summed over all breaks, not just the listed ones, to agree with the count in the last row.
    // Together with the time on air it makes up the time from the period's first entry to its
    // last.
    for (const ReportBreak& b : f.breaks) total += b.to - b.from;
    const std::string count = std::to_string(f.breaks.size()) + (f.breaks.size() == 1 ? " break" : " breaks");
    // Of 33 breaks, 30 are listed and this row stands for the other 3.
    if (longest.size() < f.breaks.size())
        html += "<tr><td>and " + std::to_string(f.breaks.size() - longest.size()) + " shorter ones</td><td></td><td></td></tr>";
    return html + "<tr class=\"sum\"><th>" + count + "</th><td></td>" +
           Cell(Duration(total)) + "</tr></tbody></table></div></section>";
}

std::string TopMults(const ReportFigures& f) {
    std::string html = "<section><h2>The " + std::to_string(TopMultCount) +
                       " multipliers with the most entries</h2><table id=\"topmults\"><thead><tr>"
                       "<th>Multiplier</th><th>Kind</th><th>Entries</th><th>Bands</th></tr></thead><tbody>";
    // The list arrives sorted and cut to TopMultCount, and may be shorter than the heading's
    // number. A letter that is both a province and a prefix can have two rows, which the Kind
    // column tells apart.
    for (const ReportMult& m : f.topMults)
        html += "<tr><td>" + HtmlText(m.name) + "</td>" + Cell(m.province ? "province" : "prefix") + Num(m.entries) +
                Num(m.bands) + "</tr>";
    html += "</tbody></table>";
    // Without the list MultOfEntry gives foreign calls no name, so they are missing from the rows
    // above, not merely unnamed.
    if (!f.prefixList)
        html += "<p>No prefix list (ZOVIDA.DAT) was found: only the provinces are named.</p>";
    return html + "</section>";
}

// The bars' colours, one class a band.
std::string BandStyles() {
    // Starts at 0, as the bars also have a part for entries on unknown bands; BandColours must
    // therefore hold BandCount + 1 colours.
    std::string css;
    for (int band = 0; band <= BandCount; ++band)
        css += "svg .b" + std::to_string(band) + "{fill:" + BandColours[band] + "}";
    return css;
}

} // namespace

// `f` and `check` must come from the same loaded log, as the check section looks its entries up
// again by number.
std::string ReportPage(const ReportFigures& f, const LogCheck& check) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       // Nothing may be fetched: a page that tried would be told so in the console.
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\"><title>" +
                       HtmlText(StationParams.StationCall) + " \xE2\x80\x93 RAVNContest report (" +
                       HtmlTextOfName(Files.ContestName) + ")</title><style>" + Style + BandStyles() + "</style></head><body><main>\n";
    html += Head(f) + "\n";
    // An empty log gets the head and one sentence; the tables and the log check are left out
    // altogether.
    if (f.entries == 0) {
        html += "<p id=\"empty\">The log holds no entries yet.</p>";
    } else {
        // Guards Charts, which needs a timed entry. Both branches can write a paragraph with the
        // id "untimed", but as only one of them runs, the id stays unique.
        if (f.first != NoMinute)
            html += Charts(f) + "\n";
        else
            html += "<p id=\"untimed\">No entry has a readable date and time: there is nothing to chart.</p>";
        // The tables need no times: bands, provinces and busiest multipliers are counted from the
        // entries themselves, so they are filled even when nothing can be charted.
        html += BandTable(f) + "\n" + ProvinceGrid(f) + "\n<div class=\"cols\">" + HourTable(f) + TopMults(f) +
                "</div>\n" + BreakTable(f) + "\n" + CheckSection(check) + "\n";
    }
    return html + "<footer><p>Written by ravnlog " + HtmlText(VersionText) + ".</p></footer></main></body></html>\n";
}
