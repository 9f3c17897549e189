// The log in the .LOG file: entry k lives at byte 66 x (k - 1).
#include "log/log_file.h"

#include <algorithm>
#include <utility>

#include "log/contest_files.h"
#include "log/log_table.h"
#include "platform/dos.h"

namespace {

constexpr std::size_t RecordSize = sizeof(QsoRecord);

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

// A stored Band or Mode that is none of the table's labels is loaded as it
// is: it leaves CurrentBand and CurrentMode as they were, and counting
// puts it on no band (respectively no mode). Scoring counts the loaded
// entries (CountLog).
void LoadLog() {
    // The records are read straight into their slots, which then get their
    // own numbers back and every text cut to its field.
    std::string beyond;
    const std::size_t room = static_cast<std::size_t>(Log.LogCapacity) * RecordSize;
    const std::size_t inSlots = DosReadFileInto(Files.LogFileName, LogSlots(), room, beyond, "LoadLog");
    const std::size_t size = inSlots + beyond.size();
    const std::size_t records = size / RecordSize;
    const int loaded = static_cast<int>(std::min<std::size_t>(records, Log.LogCapacity));
    // A record cut short at the end of the file leaves no trace in its slot.
    if (inSlots % RecordSize != 0) NumberSlot(LogEntry(loaded + 1), loaded + 1);
    for (int k = 1; k <= loaded; ++k) {
        QsoRecord& slot = LogEntry(k);
        const QsoRecord stored = slot;
        NumberSlot(slot, k);
        CopyStoredRecord(slot, stored);
        const int band = BandIndexOf(slot.Band.view());
        if (band >= 1 && band <= BandCount) Log.CurrentBand = band;
        const int mode = ModeIndexOf(slot.Mode.view());
        if (mode >= 1 && mode <= ModeCount) Log.CurrentMode = mode;
    }
    // Records beyond the capacity stay as they were read, for the rewrite
    // at quit.
    beyond.resize((records - loaded) * RecordSize);
    Log.OverflowRecords = std::move(beyond);
    Log.NextIndex = loaded + 1;
    Log.CursorIndex = loaded;
    if (size % RecordSize != 0) {
        const std::string& name = Files.LogFileName;
        RunError(100, "LoadLog (" + name + ")",
                 "The last record of " + name + " is torn: ravnlog --repair " +
                     UpperText(name.substr(0, name.size() - 4)) + " keeps a copy and cuts the file to whole records");
    }
}

void SaveEntry(int index) {
    // The spare slot is never stored: its record number belongs to the
    // first record beyond the capacity.
    if (index < 1 || index > Log.LogCapacity) return;
    DosWriteRecord(Files.LogFileName, index - 1, &LogEntry(index), RecordSize, "SaveEntry");
}

void KeepEditJournal() { DosKeepRecordJournal(Files.LogFileName, RecordSize); }

std::string LogFileImage() {
    const int stored = std::min(Log.NextIndex - 1, Log.LogCapacity);
    std::string image;
    image.reserve(stored * RecordSize + Log.OverflowRecords.size());
    for (int index = 1; index <= stored; ++index)
        image.append(reinterpret_cast<const char*>(&LogEntry(index)), RecordSize);
    image += Log.OverflowRecords;
    return image;
}

