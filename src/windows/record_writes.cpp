// Fixed-size records written in place through Win32, each one whole or not
// at all. A record that replaces one on disk is first written to a journal
// beside the file (NAME.jnl) and flushed, and only then into the file; a run
// cut off half-way through the record finishes it from the journal at the
// next start. A journal cut short means the file itself was never touched.
#include <windows.h>

#include <algorithm>

#include "platform/dos.h"
#include "windows/file_calls.h"
#include "windows/file_helpers.h"
#include "platform/record_journal.h"

namespace {

// 0 once the journal is on disk; else the DOS error, with the journal
// taken away again. A journal that cannot be made fails the write with its
// name, the record's file `record` closed first (an open handle would keep
// every later write out).
int WriteJournal(const std::string& journal, const std::string& image, HANDLE record, const char* operation) {
    const HANDLE file = CreateNew(journal, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        CloseHandle(record);
        Fail(WriteErrorOf(error), operation, journal);
    }
    const int error = WriteFlushClose(file, image, image.size());
    if (error != 0) CountedDeleteFile(journal);
    return error;
}

bool ReadAt(HANDLE file, std::string& bytes, int64_t offset) {
    DWORD got = 0;
    return CountedReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), got, offset) && got == bytes.size();
}

// Record `size` bytes at `offset`, all inside the open file.
void ReplaceRecord(HANDLE file, const std::string& path, int64_t offset, const char* data, std::size_t size,
                   const std::string& name, const char* operation) {
    std::string old(size, '\0');
    if (!ReadAt(file, old, offset)) {
        const DWORD error = GetLastError();
        CountedCloseHandle(file);
        Fail(WriteErrorOf(error), operation, name);
    }
    const std::string journal = path + ".jnl";
    const std::string image = JournalImage(static_cast<uint64_t>(offset), data, size);
    if (const int error = WriteJournal(journal, image, file, operation); error != 0) {
        CountedCloseHandle(file);
        Fail(error, operation, name);
    }
    int error = WriteAll(file, data, size, WriteLimit(name, size), offset);
    if (error == 0 && !CountedFlushFileBuffers(file)) error = WriteErrorOf(GetLastError());
    if (error != 0) {
        // The journal goes only once the old record is back on disk; else
        // the next start finishes the record from it.
        const bool restored = WriteAll(file, old.data(), size, size, offset) == 0 && CountedFlushFileBuffers(file);
        CountedCloseHandle(file);
        if (restored) CountedDeleteFile(journal);
        Fail(error, operation, name);
    }
    const bool closed = CountedCloseHandle(file);
    const DWORD closeError = GetLastError();
    if (!CountedDeleteFile(journal)) Fail(WriteErrorOf(GetLastError()), operation, journal);
    if (!closed) Fail(WriteErrorOf(closeError), operation, name);
}

} // namespace

// A record at or beyond the end of the file: when it cannot be written and
// flushed, the file is put back as it was (the old size, or no file at all
// when this write made it) before the error is reported.
void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation) {
    const std::string path = DosDiskName(name);
    const char* bytes = static_cast<const char*>(data);
    bool created = false;
    int64_t oldSize = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (CountedFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD error = GetLastError(); !MeansAbsent(error)) Fail(WriteErrorOf(error), operation, name);
        file = CreateNew(path, GENERIC_READ | GENERIC_WRITE);
        if (file == INVALID_HANDLE_VALUE) Fail(WriteErrorOf(GetLastError()), operation, name);
        created = true;
    } else {
        file = OpenRegular(path, GENERIC_READ | GENERIC_WRITE, ShareForWriting, operation, name, oldSize, 101);
    }
    const int64_t offset = static_cast<int64_t>(index) * static_cast<int64_t>(size);
    if (offset + static_cast<int64_t>(size) <= oldSize) {
        ReplaceRecord(file, path, offset, bytes, size, name, operation);
        return;
    }
    // What a torn last record left in the way is put back too.
    const int64_t kept = offset < oldSize ? oldSize - offset : 0;
    std::string replaced(static_cast<std::size_t>(kept), '\0');
    if (!replaced.empty() && !ReadAt(file, replaced, offset)) {
        const DWORD error = GetLastError();
        CountedCloseHandle(file);
        Fail(WriteErrorOf(error), operation, name);
    }
    int error = WriteAll(file, bytes, size, WriteLimit(name, size), offset);
    if (error == 0 && !CountedFlushFileBuffers(file)) error = WriteErrorOf(GetLastError());
    if (error != 0) {
        if (!replaced.empty()) WriteAll(file, replaced.data(), replaced.size(), replaced.size(), offset);
        CountedSetFileSize(file, oldSize);
        CountedFlushFileBuffers(file);
        CountedCloseHandle(file);
        if (created) CountedDeleteFile(path);
        Fail(error, operation, name);
    }
    if (!CountedCloseHandle(file)) Fail(WriteErrorOf(GetLastError()), operation, name);
}

void DosFinishRecordWrites(const std::string& name) {
    const char* operation = "FinishRecordWrite";
    const std::string path = DosDiskName(name);
    const std::string journal = path + ".jnl";
    const DWORD attributes = CountedFileAttributes(journal);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD error = GetLastError(); !MeansAbsent(error)) Fail(DosErrorOf(error, 100), operation, journal);
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RefuseStart("ravnlog: " + journal + " is a folder, where a record of " + path +
                    " is kept while it is rewritten; move it away first");
    uint64_t offset = 0;
    std::string record;
    if (ReadJournal(DosReadFile(journal, operation), offset, record)) {
        if (CountedFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
            int64_t size = 0;
            const HANDLE file =
                OpenRegular(path, GENERIC_READ | GENERIC_WRITE, ShareForWriting, operation, name, size, 101);
            int error = 0;
            if (offset + record.size() <= static_cast<uint64_t>(size)) {
                error = WriteAll(file, record.data(), record.size(), record.size(), static_cast<int64_t>(offset));
                if (error == 0 && !CountedFlushFileBuffers(file)) error = WriteErrorOf(GetLastError());
            }
            if (!CountedCloseHandle(file) && error == 0) error = WriteErrorOf(GetLastError());
            if (error != 0) Fail(error, operation, name);
        } else if (const DWORD error = GetLastError(); !MeansAbsent(error)) {
            Fail(DosErrorOf(error, 100), operation, name);
        }
    }
    if (!CountedDeleteFile(journal)) Fail(WriteErrorOf(GetLastError()), operation, journal);
}
