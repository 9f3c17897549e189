// The statistics panel on the right of the main screen.
#pragma once

// Recounts the totals (RecountTotals) and draws them with the entries per
// band and mode, the rate of qsoTotal entries and the active work time;
// ends with the log window current.
void ShowStatistics(int qsoTotal);
