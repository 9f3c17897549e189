// The two field editors through which every key of the log reaches it.
#pragma once

#include "console/edit_cursor.h"
#include "log/short_string.h"

// EditResult codes.
enum : int {
    EditEnter = 0,
    EditTab = 1,
    EditSpace = 2,
    EditFeatureDone = 3,
    EditWorkedBefore = 6,
    EditPageOrBand = 8,
    EditWiped = 9,
    EditQuit = 254,
    EditPending = 255,
};

int EditField(int column, int row, int width, ShortString<14>& text);
int EditCtrlField(int column, int row, int width, ShortString<5>& text);
