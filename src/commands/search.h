// Search of the log and the jump to an entry number.
#pragma once

#include <string_view>

void SearchLog();
bool MatchEntry(int index, std::string_view text);
void JumpToQso();
