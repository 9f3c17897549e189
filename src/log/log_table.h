// The log in memory: slots allocated and numbered once at start-up.
#pragma once

#include <string>

#include "log/qso_record.h"

struct LogState {
    // Slots 1..LogCapacity, and one spare above them for the entry being
    // typed when the log is full (it is never stored), in one block: slot
    // k is Slots[k - 1].
    QsoRecord* Slots = nullptr;
    int LogCapacity = 0;
    int NextIndex = 1;   // first unused slot; the entry being typed
    int CursorIndex = 1; // the entry under the cursor, 1..NextIndex
    int CurrentBand = 4; // band and mode given to new entries
    int CurrentMode = 1;
    // Records of a .LOG file beyond LogCapacity, kept as read so that the
    // rewrite at quit never loses them.
    std::string OverflowRecords;
};
extern LogState Log;

// An empty entry, wiped on every call (a caller may have written to it).
QsoRecord& BlankLogEntry();
// Entry i of the log; slots above LogCapacity read as an empty entry.
// Inline, as the checks read every entry on every typed key.
inline QsoRecord& LogEntry(int index) {
    if (index >= 1 && index <= Log.LogCapacity + 1 && Log.Slots != nullptr) return Log.Slots[index - 1];
    return BlankLogEntry();
}
// True when the log has no free slot for the entry being typed.
bool LogIsFull();
// True when the entry under the cursor is the one being typed.
bool OnNewEntry();

// Allocates and numbers slots 1..LogCapacity and the spare. There is no
// measure of the largest free memory block here, so AllocateLog sets
// LogCapacity = MaxLogEntries itself; AllocateLogSlots takes any capacity.
void AllocateLog();
void AllocateLogSlots(int capacity);
void ReleaseLog();
void ResetLogState();
// Slots 1..LogCapacity + 1 one after the other, nullptr before AllocateLog:
// the .LOG is read straight into them.
QsoRecord* LogSlots();
// Wipes the slot and writes its number right-aligned in four characters
// into Nr, as "%4d" gives it.
void NumberSlot(QsoRecord& slot, int index);
