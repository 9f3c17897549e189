// PrintText (platform/console_start.h): a terminal reads UTF-8 as it is.
#include <cstdio>

#include "platform/console_start.h"

void PrintText(const std::string& utf8) { std::fputs(utf8.c_str(), stdout); }
