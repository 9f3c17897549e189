// What the file pieces of the POSIX back end share: DOS error numbers for
// errno, the run-time error naming a file, whole writes, regular files
// opened without waiting, the folder's names and its sync.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The DOS error for errno; `otherwise` for one DOS has no number for.
int DosErrorOf(int error, int otherwise);
int WriteErrorOf(int error);
// The lookup of a name found nothing: only these errors say so.
bool MeansAbsent(int error);

[[noreturn]] void Fail(int code, const char* operation, const std::string& name);

// The bytes a planned fault lets through for the file `name`.
std::size_t WriteLimit(const std::string& name, std::size_t size);

// Writes the bytes at the file position, or at `offset` when it is not
// negative; 0, or the DOS error. Beyond `limit` bytes nothing is written.
int WriteAll(int fd, const char* data, std::size_t size, std::size_t limit, off_t offset = -1);
// Writes the bytes of a new file (at most `limit` of them succeed), syncs
// and closes fd; 0, or the DOS error.
int WriteSyncClose(int fd, std::string_view content, std::size_t limit);
// Opened without waiting (a FIFO would wait for a writer) and refused
// unless it is a regular file; its size in `size`.
int OpenRegular(const std::string& path, int flags, const char* operation, const std::string& name, off_t& size,
                int otherwise);
// A new, renamed or removed name is on disk once the folder is synced;
// 0, or the DOS error.
int FolderSyncError();
void SyncFolder(const char* operation, const std::string& name);

// The names in the current folder, sorted; a folder that cannot be read
// fails `operation` naming `name`.
std::vector<std::string> DirectoryNames(const char* operation, const std::string& name, int otherwise = 100);
// The name as it is on disk (found without regard to case), or nothing
// when there is no such entry; any error but absence fails `operation`
// (with `otherwise` for an error DOS has no number for).
std::optional<std::string> FindDiskName(const std::string& name, const char* operation, int otherwise = 100);
// The disk spelling of an existing name, else the name itself.
std::string DiskNameFor(const std::string& name, const char* operation, int otherwise = 100);
