// Errors, whole writes, regular files and the folder, for every file piece.
#include "posix/file_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <strings.h>

#include "platform/dos.h"
#include "posix/file_calls.h"

namespace {

// Over a file-size limit a write then fails with EFBIG and is reported like
// a full disk, rather than the signal killing the program mid-write with the
// terminal left raw.
[[maybe_unused]] const bool FileSizeSignalIgnored = (std::signal(SIGXFSZ, SIG_IGN), true);

} // namespace

int DosErrorOf(int error, int otherwise) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    default: return otherwise;
    }
}

int WriteErrorOf(int error) { return DosErrorOf(error, 101); }

// A name whose folder part is no folder is as absent as one not there.
bool MeansAbsent(int error) { return error == ENOENT || error == ENOTDIR; }

void Fail(int code, const char* operation, const std::string& name) {
    RunError(code, std::string(operation) + " (" + name + ")");
}

std::size_t WriteLimit(const std::string& name, std::size_t size) {
    const bool hits = !DosFaults.failFile.empty() && strcasecmp(DosFaults.failFile.c_str(), name.c_str()) == 0;
    return hits ? std::min(size, DosFaults.failAfterBytes) : size;
}

int WriteAll(int fd, const char* data, std::size_t size, std::size_t limit, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        if (done >= limit) return 101;
        const std::size_t chunk = std::min(size, limit) - done;
        const ssize_t n = offset < 0 ? CountedWrite(fd, data + done, chunk)
                                     : CountedPwrite(fd, data + done, chunk, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return WriteErrorOf(errno);
        if (n == 0) return 101;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int WriteSyncClose(int fd, std::string_view content, std::size_t limit) {
    int error = WriteAll(fd, content.data(), content.size(), limit);
    if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (CountedClose(fd) != 0 && error == 0) error = WriteErrorOf(errno);
    return error;
}

int OpenRegular(const std::string& path, int flags, const char* operation, const std::string& name, off_t& size,
                int otherwise) {
    const int fd = CountedOpen(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(DosErrorOf(errno, otherwise), operation, name);
    struct stat info;
    if (CountedFstat(fd, &info) != 0) {
        const int error = errno;
        CountedClose(fd);
        Fail(DosErrorOf(error, otherwise), operation, name);
    }
    if (!S_ISREG(info.st_mode)) {
        CountedClose(fd);
        Fail(5, operation, name);
    }
    size = info.st_size;
    return fd;
}

// A folder this user may not read is left as it is, and so is one on a
// file system that keeps no such order.
int FolderSyncError() {
    const int folder = CountedOpen(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno == EACCES || errno == EPERM ? 0 : WriteErrorOf(errno);
    const bool synced = CountedFsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    CountedClose(folder);
    return synced ? 0 : WriteErrorOf(error);
}

void SyncFolder(const char* operation, const std::string& name) {
    if (const int error = FolderSyncError(); error != 0) Fail(error, operation, name);
}

std::vector<std::string> DirectoryNames(const char* operation, const std::string& name, int otherwise) {
    std::vector<std::string> names;
    DIR* dir = CountedOpendir(".");
    if (dir == nullptr) Fail(DosErrorOf(errno, otherwise), operation, name);
    for (;;) {
        const dirent* entry = CountedReaddir(dir);
        if (entry == nullptr) {
            const int error = errno;
            CountedClosedir(dir);
            if (error != 0) Fail(DosErrorOf(error, otherwise), operation, name);
            break;
        }
        const std::string found = entry->d_name;
        if (found != "." && found != "..") names.push_back(found);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A name is there when the folder has an entry of that name, as a DOS
// directory search sees it (a dangling link is there, and fails to open).
std::optional<std::string> FindDiskName(const std::string& name, const char* operation, int otherwise) {
    struct stat info;
    if (CountedLstat(name.c_str(), &info) == 0) return name;
    if (!MeansAbsent(errno)) Fail(DosErrorOf(errno, otherwise), operation, name);
    for (const std::string& candidate : DirectoryNames(operation, name, otherwise)) {
        if (strcasecmp(candidate.c_str(), name.c_str()) != 0) continue;
        if (CountedLstat(candidate.c_str(), &info) == 0) return candidate;
        if (!MeansAbsent(errno)) Fail(DosErrorOf(errno, otherwise), operation, candidate);
    }
    return std::nullopt;
}

std::string DiskNameFor(const std::string& name, const char* operation, int otherwise) {
    return FindDiskName(name, operation, otherwise).value_or(name);
}
