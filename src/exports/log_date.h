// The stored date of an entry (DDMMYY) taken apart for the exports, which
// each write it in their own order and with their own century.
#pragma once

#include <string>
#include <string_view>

struct LogDate {
    std::string day, month, year; // two characters each, fewer when the text is short
};

LogDate SplitLogDate(std::string_view ddmmyy);
