/*
 * Builds whole file steps from single calls through the FileCalls table. The reads, writes, syncs
 * and closes return a DOS error number, so that a caller can still close or remove a file before
 * giving up. Opening for use, listing and looking up names end the run through Fail instead.
 * OpenNew alone hands back the untranslated system error, which its callers test with MeansExists.
 */
#include "platform/file_steps.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/dos_names.h"

void Fail(int code, const char* operation, const std::string& name) {
    RunError(code, std::string(operation) + " (" + name + ")");
}

int WriteErrorOf(int error) { return DosErrorOf(error, 101); }

// The size of `bytes` on entry is the count wanted; an empty string succeeds without a call. After
// an error it may be partly overwritten.
int ReadAt(FileHandle file, int64_t offset, std::string& bytes, int otherwise) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t got = 0;
        const int64_t at = offset + static_cast<int64_t>(done);
        if (const int error = FileCalls.read(file, at, bytes.data() + done, bytes.size() - done, got); error != 0)
            return DosErrorOf(error, otherwise);
        // Nothing read and no error is the end of the file; going on would loop forever.
        if (got == 0) return otherwise;
        done += got;
    }
    return 0;
}

int WriteAt(FileHandle file, int64_t offset, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t wrote = 0;
        const int64_t at = offset + static_cast<int64_t>(done);
        // A short write is continued: if 300 of 512 bytes at offset 1024 go out, the next call
        // writes 212 at 1324.
        if (const int error = FileCalls.write(file, at, bytes.data() + done, bytes.size() - done, wrote); error != 0)
            return WriteErrorOf(error);
        if (wrote == 0) return 101;
        done += wrote;
    }
    return 0;
}

int SyncError(FileHandle file) {
    const int error = FileCalls.sync(file);
    return error == 0 ? 0 : WriteErrorOf(error);
}

int CloseError(FileHandle file) {
    const int error = FileCalls.close(file);
    return error == 0 ? 0 : WriteErrorOf(error);
}

int WriteSyncClose(FileHandle file, std::string_view content) {
    int error = WriteAt(file, 0, content);
    if (error == 0) error = SyncError(file);
    // The close runs even after a failed write or sync, so the handle is not leaked, but the
    // earlier error is the one returned.
    if (const int closeError = CloseError(file); error == 0) error = closeError;
    return error;
}

FileHandle OpenRegular(const std::string& path, OpenMode mode, const char* operation, const std::string& name,
                       int64_t& size, int otherwise) {
    FileHandle file = NoFile;
    if (const int error = FileCalls.open(path, mode, file, size); error != 0)
        Fail(DosErrorOf(error, otherwise), operation, name);
    return file;
}

int OpenNew(const std::string& path, FileHandle& file) {
    int64_t size = 0;
    // The size is needed only for the call. The raw error lets DosKeepCopy tell a taken name from
    // a real failure and try the next number.
    return FileCalls.open(path, OpenMode::CreateNew, file, size);
}

FileHandle CreateNew(const std::string& path, const char* operation, const std::string& name) {
    FileHandle file = NoFile;
    if (const int error = OpenNew(path, file); error != 0)
        Fail(MeansExists(error) ? 5 : WriteErrorOf(error), operation, name);
    return file;
}

// Where the system keeps a renamed or new name on disk by itself, there is
// no folder to sync.
int FolderSyncError() {
    if (FileCalls.syncFolder == nullptr) return 0;
    const int error = FileCalls.syncFolder();
    return error == 0 ? 0 : WriteErrorOf(error);
}

void SyncFolder(const char* operation, const std::string& name) {
    if (const int error = FolderSyncError(); error != 0) Fail(error, operation, name);
}

std::vector<std::string> DirectoryNames(const char* operation, const std::string& name, int otherwise) {
    std::vector<std::string> names;
    if (const int error = FileCalls.list(names); error != 0) Fail(DosErrorOf(error, otherwise), operation, name);
    // Sorting makes searches independent of the listing's order; among names differing only in
    // case, the first in byte order is found.
    std::sort(names.begin(), names.end());
    return names;
}

// A name is there when the folder has an entry of that name, as a DOS
// directory search sees it (a dangling link is there, and fails to open).
std::optional<std::string> FindDiskName(const std::string& name, const char* operation, int otherwise) {
    NameFound found;
    const int error = FileCalls.lookUp(name, false, found);
    if (error == 0) return found.spelling;
    if (!MeansAbsent(error)) Fail(DosErrorOf(error, otherwise), operation, name);
    // Where lookups ignore case, the first one has settled it. Elsewhere an exact spelling has
    // already won, and the folder is scanned for another.
    if (LookUpIgnoresCase) return std::nullopt;
    for (const std::string& candidate : DirectoryNames(operation, name, otherwise)) {
        if (!SameDosName(candidate, name)) continue;
        const int candidateError = FileCalls.lookUp(candidate, false, found);
        if (candidateError == 0) return found.spelling;
        // An entry that vanished since the listing is passed over.
        if (!MeansAbsent(candidateError)) Fail(DosErrorOf(candidateError, otherwise), operation, candidate);
    }
    return std::nullopt;
}

std::string DiskNameFor(const std::string& name, const char* operation, int otherwise) {
    // An absent name comes back unchanged, so a new file gets the caller's spelling.
    return FindDiskName(name, operation, otherwise).value_or(name);
}
