// The areas of the main screen and the places of an entry's fields on its
// row of the log window, each named once for every piece that draws there.
#pragma once

#include "platform/dos_video.h"

// A rectangle of the screen: 1-based corners, as Window takes them.
struct ScreenArea {
    int x1, y1, x2, y2;
};

constexpr ScreenArea WholeScreen{1, 1, ScreenColumns, ScreenRows};
// One entry per row, green: the console's home, current whenever an entry
// is edited.
constexpr ScreenArea LogWindowArea{2, 6, 60, 17};
constexpr ScreenArea LogFrame{LogWindowArea.x1 - 1, LogWindowArea.y1 - 1, LogWindowArea.x2 + 1, LogWindowArea.y2 + 1};
constexpr int LogWindowRows = LogWindowArea.y2 - LogWindowArea.y1 + 1;
// Under the log's frame: the band/mode panel, the partial check and the
// worked-before list.
constexpr ScreenArea BottomPanel{1, 19, 61, 25};
// The lists of the command words: the bottom panel's rows, one column narrower.
constexpr ScreenArea CommandListArea{1, 19, 60, 25};
// The warnings of the entry loop, in the band/mode panel, which clears them.
constexpr ScreenArea WarningLine{20, 22, 45, 22};
// A refusal at start-up, in the band/mode panel's bottom row beside the band
// label, which the panel's next redraw clears.
constexpr ScreenArea StartNoticeLine{5, 25, 60, 25};
// The free log capacity of the MEM command, in the bottom row.
constexpr ScreenArea MemoryLine{3, 25, 38, 25};
// Above the log's frame: the program's title, the contest and the station.
constexpr ScreenArea TitleArea{2, 1, 61, 4};
// The right column: the clock, the statistics, the key hint.
constexpr ScreenArea ClockArea{62, 1, 80, 1};
constexpr ScreenArea StatisticsPanel{62, 2, 80, 23};
constexpr ScreenArea KeyHintArea{62, 24, 80, 25};

// Makes the area the current window, the cursor in its top left corner.
inline void UseArea(const ScreenArea& area) { Window(area.x1, area.y1, area.x2, area.y2); }

// A field of an entry on its row of the log window: the window column it
// begins in and the cells it is shown in.
struct FieldPlace {
    int column;
    int width;
};

namespace EntryLine {
constexpr FieldPlace Band{5, 3};
constexpr FieldPlace Utc{9, 4};
constexpr FieldPlace Call{14, 14};
constexpr FieldPlace Call2{29, 14};
constexpr FieldPlace Ctrl{44, 4};
constexpr FieldPlace Mode{49, 1};
constexpr FieldPlace Points{51, 1};
constexpr FieldPlace Mult{53, 2};
} // namespace EntryLine
