// The two full-screen bar charts: log entries per UTC hour (QSO/H) and per
// band and mode (QSO/M).
#pragma once

void ShowQsosPerHour();
void ShowQsosPerBandMode();
