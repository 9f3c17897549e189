// The system calls on the program's files and folder, each one counted so
// that a test can make any of them fail (DosFaults in dos.h). Same results
// and errno as the calls they stand for.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>

int CountedOpen(const char* path, int flags, mode_t mode = 0);
int CountedClose(int fd); // the descriptor is gone whatever the result
int CountedFstat(int fd, struct stat* info);
int CountedLstat(const char* path, struct stat* info);
int CountedStat(const char* path, struct stat* info);
ssize_t CountedRead(int fd, void* data, std::size_t size);
ssize_t CountedPread(int fd, void* data, std::size_t size, off_t offset);
// A failing write may have put part of its bytes on disk, as a full disk does.
ssize_t CountedWrite(int fd, const void* data, std::size_t size);
ssize_t CountedPwrite(int fd, const void* data, std::size_t size, off_t offset);
int CountedFsync(int fd);
int CountedFtruncate(int fd, off_t size);
int CountedRename(const char* from, const char* to);
int CountedUnlink(const char* path);
int CountedFlock(int fd, int operation);
int CountedStatvfs(const char* path, struct statvfs* info);
DIR* CountedOpendir(const char* path);
// Null with errno 0 at the end of the folder, as readdir.
dirent* CountedReaddir(DIR* dir);
int CountedClosedir(DIR* dir); // the folder is closed whatever the result
char* CountedGetcwd(char* buffer, std::size_t size);
