// Counted Win32 file calls: the place where a planned fault strikes.
#include "windows/file_calls.h"

#include <cerrno>

#include "platform/dos.h"
#include "windows/utf16.h"

// Wraps the Win32 file calls so that a chosen one can be made to fail. Each wrapper first asks
// Strikes, which numbers the call in the shared DosFaults and compares the number with the plan.
// On a hit the wrapper returns its failure value with the last error already set, so callers
// handle it just as they would a real failure. The wrappers that close a handle or a search still
// release it then, and a struck write still puts down half its bytes.
DosFaultPlan DosFaults;

namespace {

// The Windows error a device gives for the errno of a plan.
DWORD WindowsErrorOf(int error) {
    // An errno without a case becomes ERROR_WRITE_FAULT, which DosErrorOf has no number for, so
    // the caller's own `otherwise` code comes out.
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    default: return ERROR_WRITE_FAULT;
    }
}

// Counts the call; true when it is one planned to fail (the last error is set).
bool Strikes() {
    // The count goes up even when nothing is planned. A failAt of 0 turns the whole plan off,
    // failAgainAt included. With failAt 3 and failAgainAt 7, calls 3 and 7 fail; with persists
    // set, call 3 and every later one.
    const long n = ++DosFaults.operations;
    const long at = DosFaults.failAt;
    const bool hit = at != 0 && (n == at || (DosFaults.persists && n > at) || n == DosFaults.failAgainAt);
    if (hit) SetLastError(WindowsErrorOf(DosFaults.error));
    return hit;
}

// Splits the offset into its two 32-bit halves: 100000010h gives Offset 10h and OffsetHigh 1. For
// a negative offset the callers pass a null pointer instead of this result.
OVERLAPPED At(int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

BOOL Write(HANDLE file, const void* data, DWORD size, DWORD& done, int64_t offset) {
    OVERLAPPED at = At(offset);
    return WriteFile(file, data, size, &done, offset < 0 ? nullptr : &at);
}

} // namespace

HANDLE CountedCreateFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    if (Strikes()) return INVALID_HANDLE_VALUE;
    return CreateFileW(Utf16Of(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

BOOL CountedLockFile(HANDLE file) {
    if (Strikes()) return FALSE;
    // The zeroed structure puts the start of the locked range at byte 0. Windows lets a range
    // beyond the end be locked, so an empty file can be locked too.
    OVERLAPPED first{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first);
}

BOOL CountedDiskFree(uint64_t& bytes) {
    if (Strikes()) return FALSE;
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr)) return FALSE;
    bytes = available.QuadPart;
    return TRUE;
}

BOOL CountedCloseHandle(HANDLE file) {
    if (Strikes()) {
        // The handle is really closed even when the failure is planned, or it would leak.
        // CloseHandle may change the last error, so the planned one is kept and put back.
        const DWORD error = GetLastError();
        CloseHandle(file);
        SetLastError(error);
        return FALSE;
    }
    return CloseHandle(file);
}

BOOL CountedFileSize(HANDLE file, int64_t& size) {
    if (Strikes()) return FALSE;
    LARGE_INTEGER value;
    if (!GetFileSizeEx(file, &value)) return FALSE;
    size = value.QuadPart;
    return TRUE;
}

BOOL CountedReadFile(HANDLE file, void* data, DWORD size, DWORD& done, int64_t offset) {
    done = 0;
    if (Strikes()) return FALSE;
    OVERLAPPED at = At(offset);
    if (ReadFile(file, data, size, &done, offset < 0 ? nullptr : &at)) return TRUE;
    // With an explicit offset ReadFile reports the end as an error, while at the file position it
    // succeeds with 0 bytes. Both come out as TRUE with `done` 0, the sign of the end for the read
    // loops.
    return GetLastError() == ERROR_HANDLE_EOF; // a read at or past the end reads nothing
}

BOOL CountedWriteFile(HANDLE file, const void* data, DWORD size, DWORD& done, int64_t offset) {
    done = 0;
    if (Strikes()) {
        // A struck write of 10 bytes puts 5 on disk, yet `done` stays 0. The inner write may
        // change the last error, so the planned one is set again after it.
        const DWORD error = GetLastError();
        DWORD half = 0;
        Write(file, data, size / 2, half, offset);
        SetLastError(error);
        return FALSE;
    }
    return Write(file, data, size, done, offset);
}

BOOL CountedFlushFileBuffers(HANDLE file) { return Strikes() ? FALSE : FlushFileBuffers(file); }

BOOL CountedSetFileSize(HANDLE file, int64_t size) {
    if (Strikes()) return FALSE;
    LARGE_INTEGER at;
    at.QuadPart = size;
    // SetEndOfFile cuts or extends at the file position, so the position must be moved first; it
    // stays at the new end afterwards.
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

BOOL CountedReplace(const std::string& from, const std::string& to) {
    if (Strikes()) return FALSE;
    // Without MOVEFILE_COPY_ALLOWED the move works only within one volume, so both names must be
    // on the same one.
    return MoveFileExW(Utf16Of(from).c_str(), Utf16Of(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

BOOL CountedDeleteFile(const std::string& path) { return Strikes() ? FALSE : DeleteFileW(Utf16Of(path).c_str()); }

DWORD CountedFileAttributes(const std::string& path) {
    if (Strikes()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(Utf16Of(path).c_str());
}

HANDLE CountedFindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW& found) {
    return Strikes() ? INVALID_HANDLE_VALUE : FindFirstFileW(pattern, &found);
}

BOOL CountedFindNextFile(HANDLE search, WIN32_FIND_DATAW& found) {
    return Strikes() ? FALSE : FindNextFileW(search, &found);
}

BOOL CountedFindClose(HANDLE search) {
    if (Strikes()) {
        const DWORD error = GetLastError();
        FindClose(search);
        SetLastError(error);
        return FALSE;
    }
    return FindClose(search);
}
