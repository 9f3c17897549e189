#include "exports/log_date.h"

namespace {

// Count characters from the 1-based position, fewer at the end of the text.
std::string Part(std::string_view text, std::size_t position, std::size_t count) {
    if (position < 1 || position > text.size()) return {};
    return std::string(text.substr(position - 1, count));
}

} // namespace

LogDate SplitLogDate(std::string_view ddmmyy) {
    return {Part(ddmmyy, 1, 2), Part(ddmmyy, 3, 2), Part(ddmmyy, 5, 2)};
}
