// The rate and multiplier charts of the contest's period. Every bar, mark
// and hour count carries its numbers in a title element, which a browser
// shows on hover; the page has the same numbers in its tables.
#include "exports/report_charts.h"

#include <algorithm>
#include <cstdio>

#include "exports/report_text.h"

namespace {

// The x range a chart's period is spread over, 910 units; TimeScale and the bar widths in Bars
// both rest on it, so a bar stays over its own stretch of the time axis.
constexpr double PlotWidth = PlotRight - PlotLeft;
constexpr double RatePlotHeight = RatePlotBottom - RatePlotTop;
// The heights leave room under each plot for two rows of axis text: TimeAxis writes dates 28 units
// below the plot, at y 278 here and at y 168 in the multiplier chart, whose height is 175.
constexpr int RateHeight = 290;
constexpr int MultPlotTop = 20;
constexpr int MultPlotBottom = 140;
constexpr int MultHeight = 175;
constexpr double MaxBarWidth = 40;
constexpr double MinLabelGap = 24; // pixels between two hour labels
// The bands from the bottom of a stack up, the unknown band last.
constexpr int StackOrder[] = {1, 2, 3, 4, 5, 6, 0};

// A coordinate with at most one decimal.
std::string N(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string out = text;
    // The size test keeps the subtraction from wrapping. "40.0" becomes "40", while "40.5" stays.
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
    return out;
}

// The text goes in as markup, unescaped, so names that may hold special characters must pass
// through HtmlText first, as MultNames does.
std::string Title(const std::string& text) { return "<title>" + text + "</title>"; }

std::string Plural(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The top of a chart's axis: the largest value rounded up to a step of 1, 2
// or 5 times a power of ten, with at most five steps.
struct ChartAxis {
    long top, step;
};

// Tries steps 1, 2, 5, 10, 20 and so on until five of them reach the value. For 37, step 5 would
// need eight, step 10 needs four, so the axis ends at 40. A value below 1 counts as 1: the top is
// never 0, and the charts divide by it.
ChartAxis AxisFor(long largest) {
    largest = std::max(largest, 1L);
    for (long power = 1;; power *= 10)
        for (const long factor : {1, 2, 5}) {
            const long step = factor * power;
            if ((largest + step - 1) / step <= 5) return {(largest + step - 1) / step * step, step};
        }
}

// Maps a log minute to x: the start falls on 40, start + minutes on 950. Over a day of 1440
// minutes, a point 720 minutes in lands at 495. Nothing is clamped, so a caller whose minute may
// pass the end has to cut it itself, as BestHour does.
struct TimeScale {
    long start, minutes;
    double X(long minute) const { return PlotLeft + static_cast<double>(minute - start) * PlotWidth / minutes; }
};

// The axis covers whole bins. With no bins its length would be 0 and X would divide by it, which
// is why the charts need at least one timed entry.
TimeScale ScaleOf(const ReportFigures& f) {
    return {f.binStart, static_cast<long>(f.bins.size()) * f.binMinutes};
}

// Hours between two labels: 1, 2, 3, 4, 6, 12, then whole days.
long LabelHours(const TimeScale& s) {
    // The width of one hour in pixels. A 24-hour axis gives 37.9, so every hour is labelled; 48
    // hours give about 19, too little for one hour but enough for two.
    const double hourWidth = 60 * PlotWidth / s.minutes;
    for (const long hours : {1, 2, 3, 4, 6, 12})
        if (hours * hourWidth >= MinLabelGap) return hours;
    // Reached only when 12 hours take less than 24 pixels, so one day takes less than the 48 asked
    // for here and the loop doubles at least once: 2 days, then 4, 8 and so on.
    long days = 1;
    while (days * 24 * hourWidth < MinLabelGap * 2) days *= 2;
    return days * 24;
}

// Grid lines and labels every few hours, the date under each midnight and
// under the start.
void TimeAxis(std::string& svg, const TimeScale& s, int top, int bottom) {
    const long every = LabelHours(s) * 60;
    const long end = s.start + s.minutes;
    svg += "<g class=\"grid\">";
    // Starts at the first multiple of the step at or after the axis start, so labels fall on round
    // hours. With a start at minute 1290 and a step of 180 the first line is at 1440.
    for (long at = (s.start + every - 1) / every * every; at <= end; at += every)
        svg += "<line x1=\"" + N(s.X(at)) + "\" y1=\"" + std::to_string(top) + "\" x2=\"" + N(s.X(at)) + "\" y2=\"" +
               std::to_string(bottom) + "\"/>";
    svg += "</g><g class=\"label\" text-anchor=\"middle\">";
    // Far enough left for a midnight at the plot's left edge to pass the 90-pixel test below.
    double lastDate = -1000;
    // A start that is not midnight gets its date here, since the loop below dates midnights only.
    if (s.start % 1440 != 0) {
        svg += "<text x=\"" + N(PlotLeft) + "\" y=\"" + std::to_string(bottom + 28) + "\" text-anchor=\"start\">" +
               DateText(s.start) + "</text>";
        lastDate = PlotLeft;
    }
    for (long at = (s.start + every - 1) / every * every; at <= end; at += every) {
        svg += "<text x=\"" + N(s.X(at)) + "\" y=\"" + std::to_string(bottom + 14) + "\">" +
               ClockText(at).substr(0, 2) + "</text>";
        // Minutes count from a midnight, so multiples of 1440 are midnights. A date closer than 90
        // pixels to the last one written is left out, or the two would run together.
        if (at % 1440 == 0 && s.X(at) - lastDate > 90) {
            svg += "<text x=\"" + N(s.X(at)) + "\" y=\"" + std::to_string(bottom + 28) + "\">" + DateText(at) +
                   "</text>";
            lastDate = s.X(at);
        }
    }
    svg += "</g>";
}

// SVG's y grows downwards, so values are subtracted from the bottom. On the rate plot with an axis
// top of 40, the value 10 lies at 250 - 10 * 200 / 40 = 200. The top is a multiple of the step, so
// the last line meets the plot's upper edge.
void ValueAxis(std::string& svg, const ChartAxis& axis, int top, int bottom) {
    svg += "<g class=\"grid\">";
    for (long v = 0; v <= axis.top; v += axis.step) {
        const double y = bottom - static_cast<double>(v) * (bottom - top) / axis.top;
        svg += "<line x1=\"" + N(PlotLeft) + "\" y1=\"" + N(y) + "\" x2=\"" + N(PlotRight) + "\" y2=\"" + N(y) +
               "\"/>";
    }
    svg += "</g><g class=\"label\" text-anchor=\"end\">";
    for (long v = 0; v <= axis.top; v += axis.step) {
        const double y = bottom - static_cast<double>(v) * (bottom - top) / axis.top;
        // The 4 units lower the text's baseline so that the digits stand level with their grid
        // line.
        svg += "<text x=\"" + N(PlotLeft - 6) + "\" y=\"" + N(y + 4) + "\">" + std::to_string(v) + "</text>";
    }
    svg += "</g>";
}

void Legend(std::string& svg, const ReportFigures& f) {
    // The unknown band gets a legend entry only when some bar has a piece of it.
    bool other = false;
    for (const ReportBin& bin : f.bins) other = other || bin.byBand[0] > 0;
    double x = PlotLeft;
    svg += "<g class=\"label\">";
    for (const int band : StackOrder) {
        if (band == 0 && !other) continue;
        // The colour is set directly from BandColours, while Bars gives its pieces the classes b0
        // to b6; the page's styles must agree with the table for the legend to hold.
        svg += "<rect x=\"" + N(x) + "\" y=\"6\" width=\"10\" height=\"10\" fill=\"" + BandColours[band] +
               "\"/><text x=\"" + N(x + 14) + "\" y=\"15\">" + BandName(band) + "</text>";
        x += 62;
    }
    svg += "<path d=\"M" + N(x + 1) + ",7h9l-4.5,7z\" class=\"mark\"/><text x=\"" + N(x + 14) +
           "\" y=\"15\">new multiplier</text>";
    x += 112;
    svg += "<rect x=\"" + N(x) + "\" y=\"6\" width=\"10\" height=\"10\" class=\"best\"/><text x=\"" + N(x + 14) +
           "\" y=\"15\">best 60 minutes</text></g>";
}

void BestHour(std::string& svg, const ReportFigures& f, const TimeScale& s) {
    const double from = s.X(f.bestStart);
    // The best hour may run past the last bin. On a 24-hour axis, one starting 30 minutes before
    // the end would reach x 969 and is cut at 950.
    const double to = std::min(s.X(f.bestStart + 60), static_cast<double>(PlotRight));
    const std::string title = Title("Best 60 minutes: " + SpanText(f.bestStart, 60) + " UTC, " +
                                    Plural(f.bestEntries, "entry", "entries"));
    svg += "<rect class=\"best\" x=\"" + N(from) + "\" y=\"" + N(RatePlotTop) + "\" width=\"" + N(to - from) +
           "\" height=\"" + N(RatePlotHeight) + "\">" + title + "</rect>";
    // The label stays over the plot, clear of the axis labels at its sides.
    const double middle = std::clamp((from + to) / 2, PlotLeft + 50.0, PlotRight - 50.0);
    svg += "<text class=\"label\" x=\"" + N(middle) + "\" y=\"31\" text-anchor=\"middle\">best 60 min: " +
           std::to_string(f.bestEntries) + title + "</text>";
}

// Only when every hour has room for its number (the table has them all);
// an hour cut by the axis's end has its number over the part shown.
void HourCounts(std::string& svg, const ReportFigures& f, const TimeScale& s) {
    // One-hour labels mean an hour is at least 24 pixels wide, which holds for an axis of up to
    // 2275 minutes, just under 38 hours.
    if (LabelHours(s) != 1) return;
    svg += "<g class=\"label\" text-anchor=\"middle\"><text x=\"" + N(PlotLeft - 6) +
           "\" y=\"45\" text-anchor=\"end\">/h</text>";
    const long end = s.start + s.minutes;
    for (const ReportHour& hour : f.hours) {
        // The part of the hour that lies on the axis. If the axis starts at 21:30, the hour from
        // 21:00 has its number centred on 21:45, though its title still names the whole hour.
        const long from = std::max(hour.start, s.start), to = std::min(hour.start + 60, end);
        if (from >= to) continue;
        svg += "<text x=\"" + N(s.X((from + to) / 2)) + "\" y=\"45\">" + std::to_string(hour.entries) +
               Title(DateText(hour.start) + " " + SpanText(hour.start, 60) + " UTC: " +
                     Plural(hour.entries, "entry", "entries")) +
               "</text>";
    }
    svg += "</g>";
}

std::string MultNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + HtmlText(name);
    return text;
}

void Bars(std::string& svg, const ReportFigures& f, const TimeScale& s, const ChartAxis& axis) {
    const double binWidth = PlotWidth / static_cast<double>(f.bins.size());
    // Four fifths of the bin, centred in it, but at most 40: with 10 bins of 91 units each the bar
    // is 40 wide and starts 25.5 into its bin.
    const double barWidth = std::min(binWidth * 0.8, MaxBarWidth);
    // Collected apart and appended after the bars' group, so the marks are painted over the bars
    // and escape its crispEdges setting, which would roughen their slanted sides.
    std::string marks;
    svg += "<g shape-rendering=\"crispEdges\">";
    for (std::size_t i = 0; i < f.bins.size(); ++i) {
        const ReportBin& bin = f.bins[i];
        if (bin.entries == 0) continue;
        const long from = f.binStart + static_cast<long>(i) * f.binMinutes;
        const double x = s.X(from) + (binWidth - barWidth) / 2;
        const std::string span = DateText(from) + " " + SpanText(from, f.binMinutes) + " UTC";
        // A group per bar, its place and time said once; a full log may
        // have every band in every bar.
        svg += "<g transform=\"translate(" + N(x) + ")\">" +
               Title(span + ": " + Plural(bin.entries, "entry", "entries"));
        // Moves up by each band's piece and ends at the top of the stack. With an axis top of 40,
        // 3 entries take 15 units (y 235) and 5 more take 25 (y 210).
        double y = RatePlotBottom;
        for (const int band : StackOrder) {
            const int count = bin.byBand[band];
            if (count == 0) continue;
            const double height = count * RatePlotHeight / static_cast<double>(axis.top);
            y -= height;
            svg += "<rect y=\"" + N(y) + "\" width=\"" + N(barWidth) + "\" height=\"" + N(height) +
                   "\" class=\"b" + std::to_string(band) + "\">" +
                   Title(BandName(band) + ": " + std::to_string(count)) + "</rect>";
        }
        svg += "</g>";
        if (!bin.newMults.empty()) {
            const double middle = x + barWidth / 2;
            // A triangle pointing down, its tip 2 units above the stack. It stands outside the
            // bar's translated group, so its x is absolute.
            marks += "<path class=\"mark\" d=\"M" + N(middle - 4.5) + "," + N(y - 9) + "h9l-4.5,7z\">" +
                     Title(span + ": " + Plural(static_cast<long>(bin.newMults.size()), "new multiplier",
                                                "new multipliers") +
                           ", " + MultNames(bin.newMults)) +
                     "</path>";
        }
    }
    svg += "</g>" + marks;
}

// The chart's name and what it shows for a screen reader, which reads the
// numbers in the page's tables: the titles inside are a mouse's.
std::string SvgStart(int height, const char* id, const std::string& name, const std::string& description) {
    // The id prefixes the title's and description's ids, so it must differ between charts on one
    // page. The caller closes the svg element.
    return "<svg viewBox=\"0 0 " + std::to_string(ChartWidth) + " " + std::to_string(height) +
           "\" role=\"img\" aria-labelledby=\"" + id + "-title " + id + "-desc\"><title id=\"" + id + "-title\">" +
           name + "</title><desc id=\"" + id + "-desc\">" + description + "</desc>";
}

} // namespace

std::string RateChart(const ReportFigures& f) {
    const TimeScale s = ScaleOf(f);
    long largest = 0;
    for (const ReportBin& bin : f.bins) largest = std::max<long>(largest, bin.entries);
    const ChartAxis axis = AxisFor(largest);
    const std::string bin = std::to_string(f.binMinutes) + " minutes";
    std::string svg = SvgStart(RateHeight, "rate", "Entries per " + bin + " by band",
                               "Bars of the entries of every " + bin + " from " + TimeText(f.binStart) + " to " +
                                   TimeText(s.start + s.minutes) + ", stacked by band, at most " +
                                   std::to_string(largest) + "; the table of the entries per " + bin +
                                   " under the chart holds every bar's numbers.");
    Legend(svg, f);
    // SVG paints in document order: the best hour's band comes before the grid and the bars so
    // that it lies behind them.
    BestHour(svg, f, s);
    ValueAxis(svg, axis, RatePlotTop, RatePlotBottom);
    TimeAxis(svg, s, RatePlotTop, RatePlotBottom);
    HourCounts(svg, f, s);
    Bars(svg, f, s, axis);
    return svg + "</svg>";
}

std::string MultChart(const ReportFigures& f) {
    const TimeScale s = ScaleOf(f);
    // Without any step the count stays at what it was before the period. Otherwise the last step
    // holds the total, so the steps must be in time order with running counts.
    const long total = f.steps.empty() ? f.multsBefore : f.steps.back().mults;
    const ChartAxis axis = AxisFor(total);
    const auto y = [&](long mults) {
        return MultPlotBottom - static_cast<double>(mults) * (MultPlotBottom - MultPlotTop) / axis.top;
    };
    const std::string summary = Plural(total, "multiplier", "multipliers") + " by " + TimeText(f.periodLast);
    std::string svg = SvgStart(MultHeight, "mults", "Multipliers counted over time",
                               "A line rising at each multiplier counted, to " + summary +
                                   "; the hour table holds the multipliers counted by the end of each hour.");
    ValueAxis(svg, axis, MultPlotTop, MultPlotBottom);
    TimeAxis(svg, s, MultPlotTop, MultPlotBottom);
    // Each step draws level to its minute, then straight up to its new count, so the line never
    // slopes. It ends at periodLast + 1 to take in the whole last minute.
    std::string path = "M" + N(s.X(f.periodFirst)) + "," + N(y(f.multsBefore));
    for (const ReportStep& step : f.steps) path += "H" + N(s.X(step.at)) + "V" + N(y(step.mults));
    path += "H" + N(s.X(f.periodLast + 1));
    svg += "<path class=\"steps\" d=\"" + path + "\">" + Title(summary) + "</path>";
    // The total stands just right of the line's end, but starts no further right than x 930, to
    // leave room for its digits.
    svg += "<text class=\"label\" x=\"" + N(std::min(s.X(f.periodLast + 1) + 4, PlotRight - 20.0)) + "\" y=\"" +
           N(y(total) - 4) + "\">" + std::to_string(total) + "</text>";
    return svg + "</svg>";
}
