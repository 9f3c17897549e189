// Fixed-size records written in place, each one whole or not at all. A
// record that replaces one on disk is first written to a journal beside
// the file (NAME.jnl: its place, its bytes and a checksum), synced with its
// name, and only then into the file; a run cut off half-way through the
// record finishes it from the journal at the next start. A journal cut
// short means the file itself was never touched.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "posix/contest_lock.h"
#include "platform/dos.h"
#include "posix/file_calls.h"
#include "posix/file_helpers.h"
#include "platform/record_journal.h"

namespace {

// 0 once the journal and its name are on disk; else the DOS error, with
// the journal taken away again.
int WriteJournal(const std::string& journal, const std::string& image, int record, const char* operation) {
    const int fd = CountedOpen(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        close(record); // the record's file, open for the write
        Fail(error == EEXIST ? 5 : WriteErrorOf(error), operation, journal);
    }
    int error = WriteSyncClose(fd, image, image.size());
    if (error == 0) error = FolderSyncError();
    if (error != 0) CountedUnlink(journal.c_str());
    return error;
}

// Record `size` bytes at `offset`, all inside the file open at fd.
void ReplaceRecord(int fd, const std::string& path, off_t offset, const char* data, std::size_t size,
                   const std::string& name, const char* operation) {
    std::string old(size, '\0');
    if (CountedPread(fd, old.data(), size, offset) != static_cast<ssize_t>(size)) {
        const int error = errno;
        CountedClose(fd);
        Fail(WriteErrorOf(error), operation, name);
    }
    const std::string journal = path + ".jnl";
    const std::string image = JournalImage(static_cast<uint64_t>(offset), data, size);
    if (const int error = WriteJournal(journal, image, fd, operation); error != 0) {
        CountedClose(fd);
        Fail(error, operation, name);
    }
    int error = WriteAll(fd, data, size, WriteLimit(name, size), offset);
    if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (error != 0) {
        // The journal goes only once the old record is back on disk; else
        // the next start finishes the record from it.
        const bool restored = WriteAll(fd, old.data(), size, size, offset) == 0 && CountedFsync(fd) == 0;
        CountedClose(fd);
        if (restored) CountedUnlink(journal.c_str());
        Fail(error, operation, name);
    }
    const bool closed = CountedClose(fd) == 0;
    const int closeError = errno;
    if (CountedUnlink(journal.c_str()) != 0) Fail(WriteErrorOf(errno), operation, journal);
    if (!closed) Fail(WriteErrorOf(closeError), operation, name);
}

} // namespace

// A record at or beyond the end of the file: when it cannot be written and
// synced, the file is put back as it was (the old size, or no file at all
// when this write made it) before the error is reported.
void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation) {
    const std::string path = DiskNameFor(name, operation, 101);
    const char* bytes = static_cast<const char*>(data);
    bool created = false;
    off_t oldSize = 0;
    int fd = -1;
    struct stat info;
    if (CountedLstat(path.c_str(), &info) != 0) {
        if (!MeansAbsent(errno)) Fail(WriteErrorOf(errno), operation, name);
        fd = CountedOpen(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) Fail(errno == EEXIST ? 5 : WriteErrorOf(errno), operation, name);
        created = true;
    } else {
        fd = OpenRegular(path, O_RDWR, operation, name, oldSize, 101);
    }
    const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(size);
    if (offset + static_cast<off_t>(size) <= oldSize) {
        ReplaceRecord(fd, path, offset, bytes, size, name, operation);
        return;
    }
    // What a torn last record left in the way is put back too.
    const off_t kept = offset < oldSize ? oldSize - offset : 0;
    std::string replaced(static_cast<std::size_t>(kept), '\0');
    if (!replaced.empty() &&
        CountedPread(fd, replaced.data(), replaced.size(), offset) != static_cast<ssize_t>(replaced.size())) {
        const int error = errno;
        CountedClose(fd);
        Fail(WriteErrorOf(error), operation, name);
    }
    int error = WriteAll(fd, bytes, size, WriteLimit(name, size), offset);
    if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (error != 0) {
        if (!replaced.empty()) WriteAll(fd, replaced.data(), replaced.size(), replaced.size(), offset);
        CountedFtruncate(fd, oldSize);
        CountedFsync(fd);
        CountedClose(fd);
        if (created) CountedUnlink(path.c_str());
        Fail(error, operation, name);
    }
    if (CountedClose(fd) != 0) Fail(WriteErrorOf(errno), operation, name);
    if (!created) return;
    SyncFolder(operation, name);
    LockMadeLog(path);
}

void DosFinishRecordWrites(const std::string& name) {
    const char* operation = "FinishRecordWrite";
    const std::string path = DiskNameFor(name, operation, 101);
    const std::string journal = path + ".jnl";
    struct stat info;
    if (CountedLstat(journal.c_str(), &info) != 0) {
        if (MeansAbsent(errno)) return;
        Fail(DosErrorOf(errno, 100), operation, journal);
    }
    if (S_ISDIR(info.st_mode))
        RefuseStart("ravnlog: " + journal + " is a folder, where a record of " + path +
                    " is kept while it is rewritten; move it away first");
    uint64_t offset = 0;
    std::string record;
    if (S_ISREG(info.st_mode) && ReadJournal(DosReadFile(journal, operation), offset, record)) {
        off_t size = 0;
        struct stat logInfo;
        const bool logThere = CountedLstat(path.c_str(), &logInfo) == 0;
        if (!logThere && !MeansAbsent(errno)) Fail(DosErrorOf(errno, 100), operation, name);
        if (logThere) {
            const int fd = OpenRegular(path, O_RDWR, operation, name, size, 101);
            int error = 0;
            if (offset + record.size() <= static_cast<uint64_t>(size)) {
                error = WriteAll(fd, record.data(), record.size(), record.size(), static_cast<off_t>(offset));
                if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
            }
            if (CountedClose(fd) != 0 && error == 0) error = WriteErrorOf(errno);
            if (error != 0) Fail(error, operation, name);
        }
    }
    if (CountedUnlink(journal.c_str()) != 0) Fail(WriteErrorOf(errno), operation, journal);
    SyncFolder(operation, journal);
}
