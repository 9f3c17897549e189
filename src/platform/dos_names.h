// DOS file names as a directory search compares them: letters without
// regard to case, the wildcards * and ?.
#pragma once

#include <string>

bool SameDosName(const std::string& a, const std::string& b);
// `name` matches `pattern`; * stands for any run of characters, ? for one.
bool DosNameMatches(const std::string& pattern, const std::string& name);
