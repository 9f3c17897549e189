// The contest at a glance, CONTEST.HTM: one self-contained page (inline CSS
// and SVG, no script, nothing fetched).
#pragma once

#include <string>
#include <string_view>

#include "exports/log_check.h"
#include "exports/report_figures.h"

// The page's file: CONTEST + ReportExtension.
constexpr std::string_view ReportExtension = ".HTM";

// The whole page for the loaded contest, its figures and its check.
std::string ReportPage(const ReportFigures& figures, const LogCheck& check);
