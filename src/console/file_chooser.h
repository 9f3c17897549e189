// The list of stored contests shown at start-up.
#pragma once

#include <string>
#include <string_view>

int ListArchivedFiles(int x1, int y1, int x2, int y2, const std::string& pattern, int titleAttr, int frameAttr);
std::string RealToText(double value, int width, int decimals);
int UpCasePos(std::string_view text, char c);
