// Small texts shared by the report's page and charts.
#pragma once

#include <string>
#include <string_view>

#include "log/qso_record.h"

// A code page 437 text as UTF-8, with the characters HTML gives a meaning
// to escaped.
std::string HtmlText(std::string_view cp437);
// A name as the command line and the file system give it, UTF-8, escaped the
// same way; a byte that is no UTF-8 and a control character show as U+FFFD.
std::string HtmlTextOfName(std::string_view utf8);
std::string ClockText(long minute);             // 14:05
std::string DateText(long minute);              // 1 Jun 2024
std::string TimeText(long minute);              // 1 Jun 2024 14:05 UTC
std::string SpanText(long from, long minutes);  // 14:05-15:05, the end excluded
std::string OneDecimal(double value);           // 28.5
// How far a minute lies outside the period [from, to): "20 h before",
// "3 days after".
std::string DistanceFromPeriod(long minute, long from, long to);

// Band 1..6 by its label ("20 m"); 0 is an entry on no band of the contest.
std::string BandName(int band);
// Colours told apart also by colour-blind eyes (a deuteranope's too) and on
// paper, each at least 3:1 against the page's white; 0, no band of the
// contest, in grey.
extern const char* const BandColours[BandCount + 1];
