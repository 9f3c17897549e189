// The partial check and the worked-before list in the bottom panel.
#pragma once

#include <string>
#include <string_view>

void PartialCheck(std::string_view text);
void WorkedBeforeList(std::string_view text);
std::string PadTo14(std::string_view text);
