// `ravnlog --report CONTEST`: the contest at a glance, CONTEST.HTM, one
// self-contained page (inline CSS and SVG, no script, nothing fetched).
#pragma once

#include <string>
#include <string_view>

#include "exports/report_figures.h"

// The page's file: CONTEST + ReportExtension.
constexpr std::string_view ReportExtension = ".HTM";

// The whole page for the loaded contest and its figures.
std::string ReportPage(const ReportFigures& figures);

// Reads CONTEST.PAR and CONTEST.LOG as the exports do (a contest open in
// another process is read as it stands), writes CONTEST.HTM, prints its
// name and ends with exit code 0 through DosExit.
[[noreturn]] void RunReportCommand(const std::string& contest);
