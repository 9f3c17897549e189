// The two full-screen bar charts of the commands QSO/H and QSO/M.
#pragma once

void ShowQsosPerHour();
void ShowQsosPerBandMode();
