// The steps every file protocol is made of, on the table of file calls:
// the run-time error naming a file, whole reads and writes, regular files
// opened, files made new, the folder's names and its sync.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_files.h"

[[noreturn]] void Fail(int code, const char* operation, const std::string& name);
int WriteErrorOf(int error);

// The bytes at `offset`, all of them; 0, or the DOS error (`otherwise`
// for a file that ends before them and for an error DOS has no number for).
int ReadAt(FileHandle file, int64_t offset, std::string& bytes, int otherwise = 101);
// Writes the bytes at `offset`; 0, or the DOS error.
int WriteAt(FileHandle file, int64_t offset, std::string_view bytes);
// The file synced, or closed (whatever the result); 0, or the DOS error.
int SyncError(FileHandle file);
int CloseError(FileHandle file);
// Writes the bytes of a new file, syncs and closes it; 0, or the DOS error.
int WriteSyncClose(FileHandle file, std::string_view content);

// A regular file opened (`mode` Read or Update); its size in `size`. A
// failure fails `operation` naming `name`, with `otherwise` for an error
// DOS has no number for.
FileHandle OpenRegular(const std::string& path, OpenMode mode, const char* operation, const std::string& name,
                       int64_t& size, int otherwise);
// A file made new, never one that is there; 0, or the system's error.
int OpenNew(const std::string& path, FileHandle& file);
// The same; one that is there, or any failure, fails `operation` naming
// `name`.
FileHandle CreateNew(const std::string& path, const char* operation, const std::string& name);

// 0 once a new, renamed or removed name is on disk; else the DOS error.
int FolderSyncError();
void SyncFolder(const char* operation, const std::string& name);

// The names in the current folder, sorted; a folder that cannot be read
// fails `operation` naming `name`.
std::vector<std::string> DirectoryNames(const char* operation, const std::string& name, int otherwise = 100);
// The name as it is on disk (found without regard to case), or nothing
// when there is no such entry; any error but absence fails `operation`.
std::optional<std::string> FindDiskName(const std::string& name, const char* operation, int otherwise = 100);
// The disk spelling of an existing name, else the name itself.
std::string DiskNameFor(const std::string& name, const char* operation, int otherwise = 100);
