// The file calls of Win32: handles, the Windows errors, and files that
// others may read while they are written.
#include "platform/system_files.h"

#include <windows.h>

#include <algorithm>

#include "windows/utf16.h"

namespace {

// Others may read a file while it is written (a backup, an editor) but
// not write it; a read shares everything, and so does the lock file, which
// another run opens to ask for the lock.
constexpr DWORD ShareForWriting = FILE_SHARE_READ;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What one ReadFile or WriteFile moves at most.
constexpr std::size_t Chunk = 1 << 20;

HANDLE HandleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

int LastError() { return static_cast<int>(GetLastError()); }

int Done(BOOL succeeded) { return succeeded ? 0 : LastError(); }

OVERLAPPED At(int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// A file on disk, never a folder or a device (CON, NUL, COM1 are names
// everywhere on Windows). The lock file goes with its last handle.
int Open(const std::string& path, OpenMode mode, FileHandle& file, int64_t& size) {
    file = NoFile;
    size = 0;
    const std::wstring wide = Utf16Of(path);
    if (mode != OpenMode::CreateNew) {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && !MeansAbsent(LastError())) return LastError();
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return NotARegularFile;
        // A file to be written in place is never reached through a link.
        if (mode == OpenMode::Update && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return NotARegularFile;
    }
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = ShareForWriting;
    DWORD disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
    case OpenMode::Read:
        access = GENERIC_READ;
        share = ShareAll;
        break;
    case OpenMode::Update: break;
    case OpenMode::CreateNew: disposition = CREATE_NEW; break;
    case OpenMode::Hold:
    case OpenMode::HoldOrMake:
        share = ShareAll;
        disposition = mode == OpenMode::HoldOrMake ? OPEN_ALWAYS : OPEN_EXISTING;
        flags |= FILE_FLAG_DELETE_ON_CLOSE;
        break;
    }
    const HANDLE handle = CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    if (mode != OpenMode::CreateNew) {
        LARGE_INTEGER bytes;
        if (GetFileType(handle) != FILE_TYPE_DISK) {
            CloseHandle(handle);
            return NotARegularFile;
        }
        if (!GetFileSizeEx(handle, &bytes)) {
            const int error = LastError();
            CloseHandle(handle);
            return error;
        }
        size = bytes.QuadPart;
    }
    file = reinterpret_cast<FileHandle>(handle);
    return 0;
}

int Close(FileHandle file) { return Done(CloseHandle(HandleOf(file))); }

int Read(FileHandle file, int64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    OVERLAPPED at = At(offset);
    DWORD done = 0;
    if (!ReadFile(HandleOf(file), data, static_cast<DWORD>(std::min(size, Chunk)), &done, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : LastError(); // a read at or past the end reads nothing
    got = done;
    return 0;
}

int Write(FileHandle file, int64_t offset, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    OVERLAPPED at = At(offset);
    DWORD wrote = 0;
    if (!WriteFile(HandleOf(file), data, static_cast<DWORD>(std::min(size, Chunk)), &wrote, &at)) return LastError();
    done = wrote;
    return 0;
}

int Sync(FileHandle file) { return Done(FlushFileBuffers(HandleOf(file))); }

int Truncate(FileHandle file, int64_t size) {
    LARGE_INTEGER at;
    at.QuadPart = size;
    return Done(SetFilePointerEx(HandleOf(file), at, nullptr, FILE_BEGIN) && SetEndOfFile(HandleOf(file)));
}

// The file's first byte, which every run asks for.
int Lock(FileHandle file) {
    OVERLAPPED first{};
    return Done(LockFileEx(HandleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first));
}

int Rename(const std::string& from, const std::string& to) {
    return Done(MoveFileExW(Utf16Of(from).c_str(), Utf16Of(to).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

int Remove(const std::string& path) { return Done(DeleteFileW(Utf16Of(path).c_str())); }

// The folder's own entry, found without regard to case; no name on Windows
// holds a wildcard, and a search for one would find others.
int LookUp(const std::string& path, bool, NameFound& found) {
    if (path.find_first_of("*?") != std::string::npos) return ERROR_FILE_NOT_FOUND;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(Utf16Of(path).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return LastError();
    // The search gives the last part of a path alone.
    const std::size_t slash = path.find_last_of("/\\:");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    found.kind = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? NameKind::Folder : NameKind::File;
    found.spelling = folder + Utf8Of(entry.cFileName);
    return Done(FindClose(search));
}

int List(std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(L"*", &entry);
    // An empty folder has no entry at all, not even "." on some drives.
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
    for (;;) {
        const std::string name = Utf8Of(entry.cFileName);
        if (name != "." && name != "..") names.push_back(name);
        if (FindNextFileW(search, &entry)) continue;
        const int error = LastError();
        if (error == ERROR_NO_MORE_FILES) break;
        FindClose(search);
        return error;
    }
    return Done(FindClose(search));
}

int DiskFree(uint64_t& bytes) {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(nullptr, &available, nullptr, nullptr)) return LastError();
    bytes = available.QuadPart;
    return 0;
}

// MoveFileExW writes a renamed name through by itself; a folder is never
// synced, and the lock needs neither the current folder nor the file a
// name leads to.
constexpr FileCallTable Calls = {Open, Close, Read, Write, Sync, Truncate, Lock, Rename,
                                 Remove, LookUp, List, DiskFree, nullptr, nullptr, nullptr};

} // namespace

const FileCallTable SystemFileCalls = Calls;
FileCallTable FileCalls = Calls;

int DosErrorOf(int error, int otherwise) {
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
    case ERROR_ALREADY_EXISTS:
    case NotARegularFile: return 5;
    default: return otherwise;
    }
}

bool MeansAbsent(int error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }
bool MeansExists(int error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }
bool MeansDenied(int error) { return error == ERROR_ACCESS_DENIED; }

std::string ErrorText(int error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return "Permission denied";
    default: return "Windows error " + std::to_string(error);
    }
}

const bool LookUpIgnoresCase = true;
const char* const NotInNames = "/\\:*?";
const char PathSeparator = '\\';
