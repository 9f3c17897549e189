// Fixed-size records written in place, each one whole or not at all. A
// record that replaces one on disk is first written to a journal beside
// the file (NAME.jnl: its place, its bytes and a checksum), synced with its
// name, and only then into the file; a run cut off half-way through the
// record finishes it from the journal at the next start. A journal cut
// short means the file itself was never touched.
#include "platform/contest_lock.h"
#include "platform/dos.h"
#include "platform/file_steps.h"
#include "platform/record_journal.h"

namespace {

// 0 once the journal and its name are on disk; else the DOS error, with
// the journal taken away again. A journal that cannot be made fails the
// write with its name, the record's file `record` closed first.
int WriteJournal(const std::string& journal, const std::string& image, FileHandle record, const char* operation) {
    FileHandle file = NoFile;
    if (const int error = OpenNew(journal, file); error != 0) {
        FileCalls.close(record);
        Fail(MeansExists(error) ? 5 : WriteErrorOf(error), operation, journal);
    }
    int error = WriteSyncClose(file, image);
    if (error == 0) error = FolderSyncError();
    if (error != 0) FileCalls.remove(journal);
    return error;
}

// The record at `offset`, all of it inside the open file, through the journal.
void ReplaceRecord(FileHandle file, const std::string& path, int64_t offset, std::string_view record,
                   const std::string& name, const char* operation) {
    std::string old(record.size(), '\0');
    if (const int error = ReadAt(file, offset, old); error != 0) {
        FileCalls.close(file);
        Fail(error, operation, name);
    }
    const std::string journal = path + ".jnl";
    const std::string image = JournalImage(static_cast<uint64_t>(offset), record.data(), record.size());
    if (const int error = WriteJournal(journal, image, file, operation); error != 0) {
        FileCalls.close(file);
        Fail(error, operation, name);
    }
    int error = WriteAt(file, offset, record);
    if (error == 0) error = SyncError(file);
    if (error != 0) {
        // The journal goes only once the old record is back on disk; else
        // the next start finishes the record from it.
        const bool restored = WriteAt(file, offset, old) == 0 && SyncError(file) == 0;
        FileCalls.close(file);
        if (restored) FileCalls.remove(journal);
        Fail(error, operation, name);
    }
    const int closeError = CloseError(file);
    if (const int removeError = FileCalls.remove(journal); removeError != 0)
        Fail(WriteErrorOf(removeError), operation, journal);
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

// The record a whole journal holds, written where it says, when the file
// reaches that far (a file cut since is left as it is).
void PlayJournal(const std::string& path, uint64_t offset, const std::string& record, const std::string& name,
                 const char* operation) {
    int64_t size = 0;
    const FileHandle file = OpenRegular(path, OpenMode::Update, operation, name, size, 101);
    int error = 0;
    if (offset + record.size() <= static_cast<uint64_t>(size)) {
        error = WriteAt(file, static_cast<int64_t>(offset), record);
        if (error == 0) error = SyncError(file);
    }
    if (const int closeError = CloseError(file); error == 0) error = closeError;
    if (error != 0) Fail(error, operation, name);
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
    if (offset + static_cast<int64_t>(size) <= oldSize) ReplaceRecord(file, path, offset, record, name, operation);
    else AppendRecord(file, path, !found, oldSize, offset, record, name, operation);
}

void DosFinishRecordWrites(const std::string& name) {
    const char* operation = "FinishRecordWrite";
    const std::string path = DiskNameFor(name, operation, 101);
    const std::string journal = path + ".jnl";
    NameFound found;
    if (const int error = FileCalls.lookUp(journal, false, found); error != 0) {
        if (MeansAbsent(error)) return;
        Fail(DosErrorOf(error, 100), operation, journal);
    }
    if (found.kind == NameKind::Folder)
        RefuseStart("ravnlog: " + journal + " is a folder, where a record of " + path +
                    " is kept while it is rewritten; move it away first");
    uint64_t offset = 0;
    std::string record;
    if (found.kind == NameKind::File && ReadJournal(DosReadFile(journal, operation), offset, record)) {
        NameFound log;
        const int error = FileCalls.lookUp(path, false, log);
        if (error != 0 && !MeansAbsent(error)) Fail(DosErrorOf(error, 100), operation, name);
        if (error == 0) PlayJournal(path, offset, record, name, operation);
    }
    if (const int error = FileCalls.remove(journal); error != 0) Fail(WriteErrorOf(error), operation, journal);
    SyncFolder(operation, journal);
}
