// The report's two charts as inline SVG: the rate, bars of entries stacked
// by band, and the multipliers counted over time.
#pragma once

#include <string>

#include "exports/report_figures.h"

// Both draw into a box 960 units wide that the page shows 960 pixels wide
// on a wide screen: the rate's plot runs from x 40 to 950 and from y 250
// (no entries) up to y 50 (the top of the axis).
constexpr int ChartWidth = 960;
constexpr int PlotLeft = 40;
constexpr int PlotRight = 950;
constexpr int RatePlotTop = 50;
constexpr int RatePlotBottom = 250;

// Both need a log with timed entries (figures.bins not empty).
std::string RateChart(const ReportFigures& figures);
std::string MultChart(const ReportFigures& figures);
