// The Windows console as the program's: the pieces that --keys shares with
// the full screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// Reads the console's waiting input events (at most a batch) and appends
// the keys among them as DOS bytes (Ctrl-Break as a key asks for the
// program's end); true when the console's size changed.
bool ReadConsoleKeys(HANDLE input, std::vector<uint8_t>& keys);
