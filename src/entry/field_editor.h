// The two field editors through which every key of the log reaches it.
#pragma once

#include "console/edit_cursor.h"
#include "console/screen_areas.h"
#include "log/short_string.h"

// How an editor ends, telling the entry loop what to do next.
enum class EditResult {
    Enter,
    Tab,
    Space,
    FeatureDone,  // a feature key has done its work; the cursor may stand on another entry
    WorkedBefore, // Alt-P
    PageOrBand,   // a page key moved the cursor, or the band or mode changed
    Wiped,        // the entry being typed was wiped
    Quit,         // Alt-X
};

EditResult EditField(const FieldPlace& place, int row, ShortString<14>& text);
EditResult EditCtrlField(const FieldPlace& place, int row, ShortString<5>& text);
