// The screen saver of Alt-M.
#pragma once

#include <string_view>

void ScreenSaver(std::string_view text);
