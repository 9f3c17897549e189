// The log in memory and in the .LOG file: entry k lives in slot k and at
// byte 66 x (k - 1) of the file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/log_table.h"
#include "core/startup.h"
#include "platform/dos.h"
#include "scoring/call_checks.h"

LogState Log;

namespace {

constexpr std::size_t RecordSize = sizeof(QsoRecord);

// What every slot outside the log reads as.
QsoRecord BlankEntry;

int SpareSlot() { return Log.LogCapacity + 1; }

void NumberSlot(QsoRecord& slot, int index) {
    std::memset(&slot, 0, RecordSize);
    char number[8];
    std::snprintf(number, sizeof number, "%4d", index);
    slot.Nr = number;
}

// Each text is cut to its field, so an oversized length byte in the file
// cannot reach past it; the slot keeps its own Nr.
void CopyStoredRecord(QsoRecord& slot, const QsoRecord& stored) {
    slot.Date = stored.Date.view();
    slot.Utc = stored.Utc.view();
    slot.Band = stored.Band.view();
    slot.Call = stored.Call.view();
    slot.Call2 = stored.Call2.view();
    slot.Ctrl = stored.Ctrl.view();
    slot.Mode = stored.Mode.view();
    slot.Mult = stored.Mult.view();
    slot.Points = stored.Points;
}

} // namespace

QsoRecord& LogEntry(int index) {
    if (index >= 1 && index <= SpareSlot() && Log.LogTable[index]) return *Log.LogTable[index];
    // Whatever a caller left in it last time is wiped, so it always reads empty.
    std::memset(&BlankEntry, 0, RecordSize);
    return BlankEntry;
}

bool LogIsFull() { return Log.NextIndex > Log.LogCapacity; }

bool OnNewEntry() { return Log.CursorIndex == Log.NextIndex; }

void AllocateLog() { AllocateLogSlots(MaxLogEntries); }

void AllocateLogSlots(int capacity) {
    ReleaseLog();
    Log.LogCapacity = std::clamp(capacity, 0, MaxLogEntries);
    for (int index = 1; index <= SpareSlot(); ++index) {
        QsoRecord* slot = new (std::nothrow) QsoRecord;
        if (!slot) HeapOverflow("AllocateLog");
        NumberSlot(*slot, index);
        Log.LogTable[index] = slot;
    }
}

void ReleaseLog() {
    for (QsoRecord*& slot : Log.LogTable) {
        delete slot;
        slot = nullptr;
    }
}

// A stored Band or Mode that is none of the table's labels is loaded as it
// is: it leaves CurrentBand and CurrentMode as they were, and CountEntry
// counts it on no band (respectively no mode).
void LoadLog() {
    const std::string data = DosReadFile(Files.LogFileName, "LoadLog");
    const std::size_t records = data.size() / RecordSize;
    const int loaded = static_cast<int>(std::min<std::size_t>(records, Log.LogCapacity));
    for (int k = 1; k <= loaded; ++k) {
        QsoRecord stored;
        std::memcpy(&stored, data.data() + (k - 1) * RecordSize, RecordSize);
        QsoRecord& slot = LogEntry(k);
        CopyStoredRecord(slot, stored);
        const int band = BandIndexOf(slot.Band.view());
        if (band >= 1 && band <= BandCount) Log.CurrentBand = band;
        const int mode = ModeIndexOf(slot.Mode.view());
        if (mode >= 1 && mode <= ModeCount) Log.CurrentMode = mode;
        CountEntry(k);
    }
    // Records beyond the capacity stay as they were read, for the rewrite
    // at quit.
    Log.OverflowRecords.assign(data, loaded * RecordSize, (records - loaded) * RecordSize);
    if (data.size() % RecordSize != 0) {
        const std::string& name = Files.LogFileName;
        RunError(100, "LoadLog (" + name + ")",
                 "The last record of " + name + " is torn: ravnlog --repair " +
                     UpperText(name.substr(0, name.size() - 4)) + " keeps a copy and cuts the file to whole records");
    }
    Log.NextIndex = loaded + 1;
    Log.CursorIndex = loaded;
}

void SaveEntry(int index) {
    // The spare slot is never stored: its record number belongs to the
    // first record beyond the capacity.
    if (index < 1 || index > Log.LogCapacity) return;
    DosWriteRecord(Files.LogFileName, index - 1, &LogEntry(index), RecordSize, "SaveEntry");
}

std::string LogFileImage() {
    const int stored = std::min(Log.NextIndex - 1, Log.LogCapacity);
    std::string image;
    image.reserve(stored * RecordSize + Log.OverflowRecords.size());
    for (int index = 1; index <= stored; ++index)
        image.append(reinterpret_cast<const char*>(&LogEntry(index)), RecordSize);
    image += Log.OverflowRecords;
    return image;
}

void ResetLogState() {
    ReleaseLog();
    Log = LogState{};
}
