// The band/mode panel below the log window (columns 1-61, rows 19-25):
// the heading of the modes and a row for every band, where the province
// hint sets its stars.
#pragma once

// Draws the empty panel and ends with the log window current.
void DrawBandModePanel();
