// The log in memory: slot k holds entry k, every slot in one block.
#include "log/log_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/dos.h"
#include "platform/state_resets.h"

LogState Log;

namespace {

constexpr std::size_t RecordSize = sizeof(QsoRecord);

// What every slot outside the log reads as.
QsoRecord BlankEntry;

int SpareSlot() { return Log.LogCapacity + 1; }

} // namespace

// Slot numbers stay below 10000; written by hand, as every slot gets one at
// start-up.
void NumberSlot(QsoRecord& slot, int index) {
    std::memset(&slot, 0, RecordSize);
    char number[4] = {' ', ' ', ' ', ' '};
    for (int at = 3, rest = index; at >= 0; --at, rest /= 10) {
        number[at] = static_cast<char>('0' + rest % 10);
        if (rest < 10) break;
    }
    slot.Nr = std::string_view(number, 4);
}

QsoRecord& BlankLogEntry() {
    // Whatever a caller left in it last time is wiped, so it always reads empty.
    std::memset(&BlankEntry, 0, RecordSize);
    return BlankEntry;
}

QsoRecord* LogSlots() { return Log.Slots; }

bool LogIsFull() { return Log.NextIndex > Log.LogCapacity; }

bool OnNewEntry() { return Log.CursorIndex == Log.NextIndex; }

void AllocateLog() { AllocateLogSlots(MaxLogEntries); }

void AllocateLogSlots(int capacity) {
    ReleaseLog();
    Log.LogCapacity = std::clamp(capacity, 0, MaxLogEntries);
    Log.Slots = new (std::nothrow) QsoRecord[static_cast<std::size_t>(SpareSlot())];
    if (!Log.Slots) HeapOverflow("AllocateLog");
    for (int index = 1; index <= SpareSlot(); ++index) NumberSlot(Log.Slots[index - 1], index);
}

void ReleaseLog() {
    delete[] Log.Slots;
    Log.Slots = nullptr;
}

void ResetLogState() {
    ReleaseLog();
    Log = LogState{};
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetLogState);
} // namespace
