// Fixed-size records written in place, each one whole or not at all. A
// record that replaces one on disk is first written to a journal beside
// the file (NAME.jnl: its place, the file's size, the old record and the
// new one, and a checksum), synced with its name, and only then into the
// file; a run cut off half-way through the record finishes it from the
// journal at the next start. A journal cut short means the file itself was
// never touched. A whole journal is played only where it fits the file:
// a record of the file's size at a record's place inside it, the file of
// the size it had, and at that place every byte either the old record's
// or the new one's, as a write cut off leaves it; any other (another
// file's journal left under this name, one made by hand) is named and
// dropped, never played.
//
// The journal is one file kept beside the file for good, made (and its
// bytes given room) when the contest opens or at the first edit: each
// journal is written over the last in place, and its mark is wiped once
// the record is on disk. An edit so takes no new room on the disk and no
// new name in the folder, and succeeds wherever the record's own write in
// place would: on a disk that filled up, in a folder out of inodes.
#include "platform/contest_lock.h"
#include "platform/dos.h"
#include "platform/file_steps.h"
#include "platform/record_journal.h"

namespace {

// The journal open to be written: the one kept, else one made now (which
// takes room, and a name that must reach the disk before it is relied on).
struct Journal {
    FileHandle file = NoFile;
    int64_t size = 0;
    bool made = false;
};

// The mark of the kept journal wiped, and on disk: its record is no longer
// one to finish. 0, or the DOS error.
int WipeMark(FileHandle file) {
    int error = WriteAt(file, 0, std::string(JournalMarkSize, '\0'));
    if (error == 0) error = SyncError(file);
    return error;
}

// The journal, and its name, on disk with the image; a failure fails the
// write naming the journal, the record's file `record` closed first, with
// a journal made now taken away again and a kept one wiped.
Journal WriteJournal(const std::string& journal, const std::string& image, FileHandle record,
                     const char* operation) {
    Journal opened;
    int error = FileCalls.open(journal, OpenMode::Update, opened.file, opened.size);
    if (MeansAbsent(error)) {
        opened.made = true;
        error = OpenNew(journal, opened.file);
        if (error != 0) error = MeansExists(error) ? 5 : WriteErrorOf(error);
    } else if (error != 0) {
        error = DosErrorOf(error, 101);
    }
    if (error != 0) {
        FileCalls.close(record);
        Fail(error, operation, journal);
    }
    error = WriteAt(opened.file, 0, image);
    // A kept one cut short when it was made, or made by hand, is the
    // journal's size again.
    if (error == 0 && !opened.made && opened.size != static_cast<int64_t>(image.size())) {
        if (const int cutError = FileCalls.truncate(opened.file, static_cast<int64_t>(image.size())); cutError != 0)
            error = WriteErrorOf(cutError);
    }
    if (error == 0) error = SyncError(opened.file);
    if (error == 0 && opened.made) error = FolderSyncError();
    if (error != 0) {
        if (!opened.made) WipeMark(opened.file);
        FileCalls.close(opened.file);
        if (opened.made) FileCalls.remove(journal);
        FileCalls.close(record);
        Fail(error, operation, journal);
    }
    return opened;
}

// The record at `offset`, all of it inside the open file of `size` bytes,
// through the journal.
void ReplaceRecord(FileHandle file, const std::string& path, int64_t size, int64_t offset, std::string_view record,
                   const std::string& name, const char* operation) {
    std::string old(record.size(), '\0');
    if (const int error = ReadAt(file, offset, old); error != 0) {
        FileCalls.close(file);
        Fail(error, operation, name);
    }
    const std::string journal = path + ".jnl";
    const std::string image = JournalImage(
        JournalEntry{static_cast<uint64_t>(offset), static_cast<uint64_t>(size), old, std::string(record)});
    const Journal written = WriteJournal(journal, image, file, operation);
    int error = WriteAt(file, offset, record);
    if (error == 0) error = SyncError(file);
    if (error != 0) {
        // The journal's mark goes only once the old record is back on
        // disk; else the next start finishes the record from it.
        const bool restored = WriteAt(file, offset, old) == 0 && SyncError(file) == 0;
        FileCalls.close(file);
        if (restored) WipeMark(written.file);
        FileCalls.close(written.file);
        Fail(error, operation, name);
    }
    const int closeError = CloseError(file);
    int journalError = WipeMark(written.file);
    if (const int error = CloseError(written.file); journalError == 0) journalError = error;
    if (journalError != 0) Fail(journalError, operation, journal);
    if (closeError != 0) Fail(closeError, operation, name);
}

// A record at or beyond the end of the file: when it cannot be written and
// synced, the file is put back as it was (the old size, or no file at all
// when this write made it) before the error is reported.
void AppendRecord(FileHandle file, const std::string& path, bool created, int64_t oldSize, int64_t offset,
                  std::string_view record, const std::string& name, const char* operation) {
    // What a torn last record left in the way is put back too.
    std::string replaced(static_cast<std::size_t>(offset < oldSize ? oldSize - offset : 0), '\0');
    if (!replaced.empty()) {
        if (const int error = ReadAt(file, offset, replaced); error != 0) {
            FileCalls.close(file);
            Fail(error, operation, name);
        }
    }
    int error = WriteAt(file, offset, record);
    if (error == 0) error = SyncError(file);
    if (error != 0) {
        if (!replaced.empty()) WriteAt(file, offset, replaced);
        FileCalls.truncate(file, oldSize);
        FileCalls.sync(file);
        FileCalls.close(file);
        if (created) FileCalls.remove(path);
        Fail(error, operation, name);
    }
    if (const int closeError = CloseError(file); closeError != 0) Fail(closeError, operation, name);
    if (!created) return;
    SyncFolder(operation, name);
    LockMadeLog(path);
}

// A record's place, as a note names it.
std::string PlaceOf(uint64_t offset, std::size_t size) {
    if (offset % size == 0) return "record " + std::to_string(offset / size + 1);
    return "byte " + std::to_string(offset);
}

// Why the whole journal's entry does not fit the file of `fileSize` bytes;
// "" when it does (the bytes at its place are checked apart).
std::string Misfit(const JournalEntry& entry, std::size_t size, uint64_t fileSize, const std::string& path) {
    if (entry.record.size() != size)
        return "its record is of " + std::to_string(entry.record.size()) + " bytes, those of " + path + " of " +
               std::to_string(size);
    if (entry.offset % size != 0) return "its record is at byte " + std::to_string(entry.offset) + ", no record's place";
    if (entry.offset > fileSize || size > fileSize - entry.offset) return "its record is beyond the end of " + path;
    if (entry.fileSize != fileSize)
        return "it was written when " + path + " held " + std::to_string(entry.fileSize) + " bytes, not " +
               std::to_string(fileSize);
    return {};
}

std::string Unplayed(const std::string& journal, const std::string& path, const std::string& reason) {
    return journal + " is no journal of " + path + " (" + reason + "): dropped unplayed, " + path +
           " left as it was";
}

// The record of a whole journal, written where it says when it fits the
// file; else the note that names the journal.
std::string PlayJournal(const std::string& journal, const std::string& path, const JournalEntry& entry,
                        std::size_t size, const std::string& name, const char* operation) {
    NameFound log;
    if (const int error = FileCalls.lookUp(path, false, log); error != 0) {
        if (!MeansAbsent(error)) Fail(DosErrorOf(error, 100), operation, name);
        return Unplayed(journal, path, "there is no " + path);
    }
    int64_t fileSize = 0;
    const FileHandle file = OpenRegular(path, OpenMode::Update, operation, name, fileSize, 101);
    std::string reason = Misfit(entry, size, static_cast<uint64_t>(fileSize), path);
    int error = 0;
    if (reason.empty()) {
        std::string there(size, '\0');
        error = ReadAt(file, static_cast<int64_t>(entry.offset), there, 100);
        for (std::size_t i = 0; error == 0 && reason.empty() && i < size; ++i)
            if (there[i] != entry.old[i] && there[i] != entry.record[i])
                reason = "its " + PlaceOf(entry.offset, size) + " is neither the one it replaces nor the one it holds";
    }
    if (error == 0 && reason.empty()) {
        error = WriteAt(file, static_cast<int64_t>(entry.offset), entry.record);
        if (error == 0) error = SyncError(file);
    }
    if (const int closeError = CloseError(file); error == 0) error = closeError;
    if (error != 0) Fail(error, operation, name);
    return reason.empty() ? std::string() : Unplayed(journal, path, reason);
}

// What becomes of the journal found at the start: kept as it is (no whole
// journal, of the journal's size), kept with its mark wiped (its record
// played, or not), or removed.
enum class JournalFate { Keep, Wipe, Drop };
struct Finished {
    std::string note; // names a journal that was not played
    JournalFate fate = JournalFate::Drop;
};

// The journal's record played when the journal is whole and fits the file.
// One larger than the journal of a single record is none of ours and is
// not read at all (a sparse file of many gigabytes would fill the memory).
Finished PlayJournalFile(const std::string& journal, const std::string& path, std::size_t size,
                         const std::string& name, const char* operation) {
    int64_t held = 0;
    const FileHandle file = OpenRegular(journal, OpenMode::Read, operation, journal, held, 100);
    if (static_cast<uint64_t>(held) > JournalSize(size)) {
        FileCalls.close(file);
        return {journal + " holds " + std::to_string(held) + " bytes, more than the journal of a record of " + path +
                    " (" + std::to_string(JournalSize(size)) + "): no journal of ravnlog's, dropped; " + path +
                    " left as it was",
                JournalFate::Drop};
    }
    std::string image(static_cast<std::size_t>(held), '\0');
    const int error = ReadAt(file, 0, image, 100);
    FileCalls.close(file);
    if (error != 0) Fail(error, operation, journal);
    const bool keeps = static_cast<uint64_t>(held) == JournalSize(size);
    JournalEntry entry;
    switch (ReadJournal(image, entry)) {
    case JournalRead::NotWhole: return {{}, keeps ? JournalFate::Keep : JournalFate::Drop};
    case JournalRead::Whole:
        return {PlayJournal(journal, path, entry, size, name, operation), keeps ? JournalFate::Wipe : JournalFate::Drop};
    case JournalRead::EarlierWhole: break;
    }
    // The first version's journal holds nothing to tell the file it
    // belongs to: it is never played, but the record it held is named.
    return {journal + ", left by an earlier version of ravnlog, does not tell the file it belongs to: dropped " +
                "unplayed, " + path + " left as it was (its " + PlaceOf(entry.offset, size) + " may be torn)",
            JournalFate::Drop};
}

} // namespace

void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation) {
    const std::optional<std::string> found = FindDiskName(name, operation, 101);
    const std::string path = found.value_or(name);
    const std::string_view record(static_cast<const char*>(data), size);
    int64_t oldSize = 0;
    const FileHandle file = found ? OpenRegular(path, OpenMode::Update, operation, name, oldSize, 101)
                                  : CreateNew(path, operation, name);
    const int64_t offset = static_cast<int64_t>(index) * static_cast<int64_t>(size);
    if (offset + static_cast<int64_t>(size) <= oldSize)
        ReplaceRecord(file, path, oldSize, offset, record, name, operation);
    else AppendRecord(file, path, !found, oldSize, offset, record, name, operation);
}

std::string DosFinishRecordWrites(const std::string& name, std::size_t size) {
    const char* operation = "FinishRecordWrite";
    const std::string path = DiskNameFor(name, operation, 101);
    const std::string journal = path + ".jnl";
    NameFound found;
    if (const int error = FileCalls.lookUp(journal, false, found); error != 0) {
        if (MeansAbsent(error)) return {};
        Fail(DosErrorOf(error, 100), operation, journal);
    }
    if (found.kind == NameKind::Folder)
        RefuseStart("ravnlog: " + journal + " is a folder, where a record of " + path +
                    " is kept while it is rewritten; move it away first");
    // Anything but a file (a link, a FIFO) goes.
    Finished finished;
    if (found.kind == NameKind::File) finished = PlayJournalFile(journal, path, size, name, operation);
    if (finished.fate == JournalFate::Wipe) {
        int64_t held = 0;
        const FileHandle file = OpenRegular(journal, OpenMode::Update, operation, journal, held, 101);
        int error = WipeMark(file);
        if (const int closeError = CloseError(file); error == 0) error = closeError;
        if (error != 0) Fail(error, operation, journal);
    }
    if (finished.fate == JournalFate::Drop) {
        if (const int error = FileCalls.remove(journal); error != 0) Fail(WriteErrorOf(error), operation, journal);
        SyncFolder(operation, journal);
    }
    return finished.note;
}

// Where the journal cannot be made now it is left to the first edit, which
// names it when it cannot be made then either. Its name goes to disk
// before it is relied on: a journal whose record is on disk but whose name
// is not would be lost with a power cut that tears the record.
void DosKeepRecordJournal(const std::string& name, std::size_t size) {
    const char* operation = "KeepRecordJournal";
    const std::string journal = DiskNameFor(name, operation, 101) + ".jnl";
    NameFound found;
    if (FileCalls.lookUp(journal, false, found) == 0) return;
    FileHandle file = NoFile;
    if (OpenNew(journal, file) != 0) return;
    if (WriteSyncClose(file, std::string(JournalSize(size), '\0')) != 0 || FolderSyncError() != 0)
        FileCalls.remove(journal);
}
