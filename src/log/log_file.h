// The log in the .LOG file: entry k lives in slot k and at byte 66 x (k - 1)
// of the file.
#pragma once

#include <string>

// Reads the .LOG into slots 1..LogCapacity; records beyond the capacity
// are kept as they were read.
void LoadLog();
void SaveEntry(int index);
// The journal of the edits of old entries made now, at the contest's
// opening, while there is room: an edit later needs none (a disk that
// fills up, a folder out of inodes).
void KeepEditJournal();
// The bytes of the whole .LOG as the quit writes it: entries
// 1..NextIndex - 1, then any records beyond the capacity.
std::string LogFileImage();
