// Counted file system calls: the place where a planned fault strikes.
#include "posix/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos.h"

// Puts each wrapped system call behind one shared counter, DosFaults.operations. A wrapper first
// asks Strikes; on a hit it returns the call's own failure value with the planned errno, otherwise
// it passes the real call's result through. The close and write wrappers still do real work on a
// hit. Since faults are chosen by position in the count, adding, dropping or reordering a counted
// call shifts which one a given failAt strikes.
DosFaultPlan DosFaults;

namespace {

// Counts the call; true when it is one planned to fail (errno is set).
bool Strikes() {
    const long n = ++DosFaults.operations;
    const long at = DosFaults.failAt;
    // With failAt 3 and failAgainAt 5, calls 3 and 5 fail; with persists set, every call from 3 on
    // does. A failAt of 0 turns off both, though counting goes on.
    const bool hit = at != 0 && (n == at || (DosFaults.persists && n > at) || n == DosFaults.failAgainAt);
    if (hit) errno = DosFaults.error;
    return hit;
}

} // namespace

int CountedOpen(const char* path, int flags, mode_t mode) { return Strikes() ? -1 : open(path, flags, mode); }

int CountedClose(int fd) {
    if (Strikes()) {
        // The descriptor is really released, so a planned failure leaks nothing; errno is set
        // again because close may have changed it.
        close(fd);
        errno = DosFaults.error;
        return -1;
    }
    return close(fd);
}

int CountedFstat(int fd, struct stat* info) { return Strikes() ? -1 : fstat(fd, info); }

int CountedLstat(const char* path, struct stat* info) { return Strikes() ? -1 : lstat(path, info); }

int CountedStat(const char* path, struct stat* info) { return Strikes() ? -1 : stat(path, info); }

ssize_t CountedRead(int fd, void* data, std::size_t size) { return Strikes() ? -1 : read(fd, data, size); }

ssize_t CountedPread(int fd, void* data, std::size_t size, off_t offset) {
    return Strikes() ? -1 : pread(fd, data, size, offset);
}

ssize_t CountedWrite(int fd, const void* data, std::size_t size) {
    if (Strikes()) {
        // Half the bytes go out, 2 of 5 for instance, and the file position moves with them
        // although the caller sees -1.
        [[maybe_unused]] const ssize_t half = write(fd, data, size / 2);
        errno = DosFaults.error;
        return -1;
    }
    return write(fd, data, size);
}

ssize_t CountedPwrite(int fd, const void* data, std::size_t size, off_t offset) {
    if (Strikes()) {
        [[maybe_unused]] const ssize_t half = pwrite(fd, data, size / 2, offset);
        errno = DosFaults.error;
        return -1;
    }
    return pwrite(fd, data, size, offset);
}

int CountedFsync(int fd) { return Strikes() ? -1 : fsync(fd); }

int CountedFtruncate(int fd, off_t size) { return Strikes() ? -1 : ftruncate(fd, size); }

int CountedRename(const char* from, const char* to) { return Strikes() ? -1 : rename(from, to); }

int CountedUnlink(const char* path) { return Strikes() ? -1 : unlink(path); }

int CountedFlock(int fd, int operation) { return Strikes() ? -1 : flock(fd, operation); }

int CountedStatvfs(const char* path, struct statvfs* info) { return Strikes() ? -1 : statvfs(path, info); }

DIR* CountedOpendir(const char* path) { return Strikes() ? nullptr : opendir(path); }

dirent* CountedReaddir(DIR* dir) {
    if (Strikes()) return nullptr;
    // readdir leaves errno alone at the end of the folder, so it is cleared first; DirectoryNames
    // tells the end from an error by it.
    errno = 0;
    return readdir(dir);
}

int CountedClosedir(DIR* dir) {
    if (Strikes()) {
        closedir(dir);
        errno = DosFaults.error;
        return -1;
    }
    return closedir(dir);
}

char* CountedGetcwd(char* buffer, std::size_t size) { return Strikes() ? nullptr : getcwd(buffer, size); }
