// The choice list: a highlight bar moved over the rows of a pop-up.
#pragma once

#include <string>

// The bar covers columns x1 to x2 - 1 of rows y1 to y2 of the current
// window, XOR-ed with the mask; a hotkey moves it to its row. The chosen
// row's index from 0, or on Esc the initial one.
int ChooseItem(int x1, int y1, int x2, int y2, int initial, int mask, const std::string& hotkeys);
