// The Win32 calls on the program's files, each one counted so that a test
// can make any one of them fail (DosFaults in dos.h): the planned call fails
// with the Windows error that stands for the errno of the plan.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// CreateFileW; INVALID_HANDLE_VALUE and GetLastError on failure.
HANDLE CountedCreateFile(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                         DWORD flags = FILE_ATTRIBUTE_NORMAL);
// LockFileEx of the file's first byte, exclusive, failing at once when it is held.
BOOL CountedLockFile(HANDLE file);
// GetDiskFreeSpaceExW of the current drive: the bytes this user may still use.
BOOL CountedDiskFree(uint64_t& bytes);
BOOL CountedCloseHandle(HANDLE file); // the handle is gone whatever the result
BOOL CountedFileSize(HANDLE file, int64_t& size);
// Reads or writes at `offset` (the file position when negative); `done`
// holds the bytes moved. A failing write may have put part of its bytes on
// disk, as a full disk does.
BOOL CountedReadFile(HANDLE file, void* data, DWORD size, DWORD& done, int64_t offset = -1);
BOOL CountedWriteFile(HANDLE file, const void* data, DWORD size, DWORD& done, int64_t offset = -1);
BOOL CountedFlushFileBuffers(HANDLE file);
BOOL CountedSetFileSize(HANDLE file, int64_t size);
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
BOOL CountedReplace(const std::string& from, const std::string& to);
BOOL CountedDeleteFile(const std::string& path);
// GetFileAttributesW; INVALID_FILE_ATTRIBUTES on failure.
DWORD CountedFileAttributes(const std::string& path);
// The folder scan: FindFirstFileW, FindNextFileW (FALSE with
// ERROR_NO_MORE_FILES at the end) and FindClose (the search is closed
// whatever the result).
HANDLE CountedFindFirstFile(const wchar_t* pattern, WIN32_FIND_DATAW& found);
BOOL CountedFindNextFile(HANDLE search, WIN32_FIND_DATAW& found);
BOOL CountedFindClose(HANDLE search);
