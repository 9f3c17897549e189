// What the Win32 file pieces share: DOS error numbers for Windows errors,
// the run-time error naming a file, whole writes, files on disk opened and
// made new, the folder's entries.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Others may read a file while it is written (a backup, an editor) but
// not write it; a read shares everything.
constexpr DWORD ShareForWriting = FILE_SHARE_READ;
constexpr DWORD ShareForReading = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct DiskEntry {
    std::string name;
    DWORD attributes;
};
// The entries of the current folder, sorted by name; a folder that cannot
// be read fails `operation` naming `name`.
std::vector<DiskEntry> DirectoryEntries(const char* operation, const std::string& name, int otherwise = 100);

// The entry of `name` (found without regard to case, as the file system
// does), or nothing when there is none; any error but absence fails
// `operation`.
std::optional<DiskEntry> FindDiskEntry(const std::string& name, const char* operation, int otherwise = 100);

// The lookup of a name found nothing: only these errors say so.
bool MeansAbsent(DWORD error);
// The DOS error for a Windows error; `otherwise` for one DOS has no number for.
int DosErrorOf(DWORD error, int otherwise);
int WriteErrorOf(DWORD error);

[[noreturn]] void Fail(int code, const char* operation, const std::string& name);

// The bytes a planned fault lets through for the file `name`.
std::size_t WriteLimit(const std::string& name, std::size_t size);

// Writes the bytes at the file position, or at `offset` when it is not
// negative; 0, or the DOS error. Beyond `limit` bytes nothing is written.
int WriteAll(HANDLE file, const char* data, std::size_t size, std::size_t limit, int64_t offset = -1);
// Writes the bytes of a new file (at most `limit` of them succeed),
// flushes and closes it; 0, or the DOS error.
int WriteFlushClose(HANDLE file, std::string_view content, std::size_t limit);
// A file on disk, never a folder or a device (CON, NUL, COM1 are names
// everywhere on Windows); its size in `size`.
HANDLE OpenRegular(const std::string& path, DWORD access, DWORD share, const char* operation,
                   const std::string& name, int64_t& size, int otherwise);
// Made new, never opened when there already; INVALID_HANDLE_VALUE else.
HANDLE CreateNew(const std::string& path, DWORD access);
