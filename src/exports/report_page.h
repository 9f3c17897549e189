// The contest at a glance, CONTEST.HTM: one self-contained page (inline CSS
// and SVG, no script, nothing fetched).
#pragma once

#include <string>

#include "exports/report_figures.h"

// The whole page for the loaded contest and its figures.
std::string ReportPage(const ReportFigures& figures);
