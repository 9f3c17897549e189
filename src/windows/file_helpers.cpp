// What the Win32 file pieces share.
#include "windows/file_helpers.h"

#include <algorithm>
#include <optional>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "windows/file_calls.h"
#include "windows/utf16.h"

namespace {

// Turns raw Win32 results into what the DOS file functions work with: folder entries, open handles
// and DOS error numbers. The lookups and OpenRegular end in Fail, which does not return, so their
// callers need no error check. The write functions and CreateNew hand the error back instead,
// which lets the caller remove a half-written file first. Beside the counted calls, DosFaults can
// name one file whose writes stop after a number of bytes; an empty failFile matches no file.
bool FaultHits(const std::string& name) { return !DosFaults.failFile.empty() && SameDosName(DosFaults.failFile, name); }

} // namespace

std::vector<DiskEntry> DirectoryEntries(const char* operation, const std::string& name, int otherwise) {
    std::vector<DiskEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = CountedFindFirstFile(L"*", found);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty folder has no entry at all, not even "." on some drives.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
        Fail(DosErrorOf(GetLastError(), otherwise), operation, name);
    }
    for (;;) {
        const std::string entry = Utf8Of(found.cFileName);
        if (entry != "." && entry != "..") entries.push_back({entry, found.dwFileAttributes});
        if (CountedFindNextFile(search, found)) continue;
        const DWORD error = GetLastError();
        if (error == ERROR_NO_MORE_FILES) break;
        // The error was saved before this close, which may change it. The search must be closed
        // here because Fail does not come back.
        FindClose(search);
        Fail(DosErrorOf(error, otherwise), operation, name);
    }
    if (!CountedFindClose(search)) Fail(DosErrorOf(GetLastError(), otherwise), operation, name);
    // The file system promises no order; sorting by the bytes of the name makes the result the
    // same on every drive.
    std::sort(entries.begin(), entries.end(), [](const DiskEntry& a, const DiskEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<DiskEntry> FindDiskEntry(const std::string& name, const char* operation, int otherwise) {
    // A name with wildcards would find others: the whole folder is read.
    if (name.find_first_of("*?") != std::string::npos) {
        // SameDosName compares the wildcards as plain characters here, so only an entry that
        // really bears the name is taken.
        for (const DiskEntry& entry : DirectoryEntries(operation, name, otherwise))
            if (SameDosName(entry.name, name)) return entry;
        return std::nullopt;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = CountedFindFirstFile(Utf16Of(name).c_str(), found);
    if (search == INVALID_HANDLE_VALUE) {
        if (MeansAbsent(GetLastError())) return std::nullopt;
        Fail(DosErrorOf(GetLastError(), otherwise), operation, name);
    }
    // The search gives the last part of a path alone.
    const std::size_t slash = name.find_last_of("/\\:");
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    // The folder part keeps the caller's spelling and the last part takes the disk's:
    // "sub\log.dat" stored as LOG.DAT gives "sub\LOG.DAT".
    DiskEntry entry{folder + Utf8Of(found.cFileName), found.dwFileAttributes};
    if (!CountedFindClose(search)) Fail(DosErrorOf(GetLastError(), otherwise), operation, name);
    return entry;
}

bool MeansAbsent(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// `otherwise` tells the kind of operation: the lookups here default to 100 and writes pass 101. A
// full disk has no case, so during a write it comes out as 101.
int DosErrorOf(DWORD error, int otherwise) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return 3;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return 5;
    default: return otherwise;
    }
}

int WriteErrorOf(DWORD error) { return DosErrorOf(error, 101); }

[[noreturn]] void Fail(int code, const char* operation, const std::string& name) {
    RunError(code, std::string(operation) + " (" + name + ")");
}

std::size_t WriteLimit(const std::string& name, std::size_t size) {
    // Without a matching plan the limit is the full size, and WriteAll then never reaches its
    // limit check.
    return FaultHits(name) ? std::min(size, DosFaults.failAfterBytes) : size;
}

int WriteAll(HANDLE file, const char* data, std::size_t size, std::size_t limit, int64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        // With size 3000000 and limit 1500000 the chunks are 1048576 and 451424 bytes, and the
        // third pass returns 101. When limit equals size the loop ends before this test. No bytes
        // at all give 0 without a call.
        if (done >= limit) return 101;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(std::min(size, limit) - done, 1 << 20));
        DWORD wrote = 0;
        if (!CountedWriteFile(file, data + done, chunk, wrote, offset < 0 ? -1 : offset + static_cast<int64_t>(done)))
            return WriteErrorOf(GetLastError());
        // A write that succeeds but moves nothing would repeat this loop for ever.
        if (wrote == 0) return 101;
        done += wrote;
    }
    return 0;
}

int WriteFlushClose(HANDLE file, std::string_view content, std::size_t limit) {
    // The handle is closed on every path, so the caller must not use it again. The flush is tried
    // only after a whole write, and the first error is the one returned: a later close failure
    // does not hide it.
    int error = WriteAll(file, content.data(), content.size(), limit);
    if (error == 0 && !CountedFlushFileBuffers(file)) error = WriteErrorOf(GetLastError());
    if (!CountedCloseHandle(file) && error == 0) error = WriteErrorOf(GetLastError());
    return error;
}

HANDLE OpenRegular(const std::string& path, DWORD access, DWORD share, const char* operation,
                   const std::string& name, int64_t& size, int otherwise) {
    // Looked up before the open so that a folder gets code 5 for certain. An absent name passes
    // both tests, and the open then reports it.
    const DWORD attributes = CountedFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES && !MeansAbsent(GetLastError()))
        Fail(DosErrorOf(GetLastError(), otherwise), operation, name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) Fail(5, operation, name);
    const HANDLE file = CountedCreateFile(path, access, share, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) Fail(DosErrorOf(GetLastError(), otherwise), operation, name);
    // The type can be asked only of an open handle, so a device name is refused after the open and
    // its handle closed first.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        Fail(5, operation, name);
    }
    if (!CountedFileSize(file, size)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        Fail(DosErrorOf(error, otherwise), operation, name);
    }
    return file;
}

HANDLE CreateNew(const std::string& path, DWORD access) {
    // CREATE_NEW checks and makes the file in one step, so no other program can slip a file in
    // between. A name already taken gives ERROR_FILE_EXISTS, which DosKeepCopy relies on.
    return CountedCreateFile(path, access, ShareForWriting, CREATE_NEW);
}

