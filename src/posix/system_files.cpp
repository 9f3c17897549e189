// The file calls of a POSIX system: descriptors, errno, and files opened
// without waiting (a FIFO would wait for a writer).
#include "platform/system_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace {

// Over a file-size limit a write then fails with EFBIG and is reported like
// a full disk, rather than the signal killing the program mid-write with the
// terminal left raw.
[[maybe_unused]] const bool FileSizeSignalIgnored = (std::signal(SIGXFSZ, SIG_IGN), true);

int Descriptor(FileHandle file) { return static_cast<int>(file); }

int OpenDescriptor(const std::string& path, OpenMode mode) {
    constexpr int Held = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read: return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    case OpenMode::Update: return open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    case OpenMode::CreateNew: return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    case OpenMode::Hold:
    case OpenMode::HoldOrMake: break;
    }
    // A lock file this user may not write (or on a read-only disk) is
    // locked read-only.
    const int fd = open(path.c_str(), O_RDWR | (mode == OpenMode::HoldOrMake ? O_CREAT : 0) | Held, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    const int denied = errno;
    const int readOnly = open(path.c_str(), O_RDONLY | Held);
    if (readOnly < 0 && errno == ENOENT) errno = denied;
    return readOnly;
}

int Open(const std::string& path, OpenMode mode, FileHandle& file, int64_t& size) {
    file = NoFile;
    size = 0;
    const int fd = OpenDescriptor(path, mode);
    if (fd < 0) return errno == EISDIR ? NotARegularFile : errno;
    if (mode != OpenMode::CreateNew) {
        struct stat info;
        if (fstat(fd, &info) != 0) {
            const int error = errno;
            close(fd);
            return error;
        }
        if (!S_ISREG(info.st_mode)) {
            close(fd);
            return NotARegularFile;
        }
        size = info.st_size;
    }
    file = fd;
    return 0;
}

int Close(FileHandle file) { return close(Descriptor(file)) == 0 ? 0 : errno; }

int Read(FileHandle file, int64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    for (;;) {
        const ssize_t n = pread(Descriptor(file), data, size, static_cast<off_t>(offset));
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

int Write(FileHandle file, int64_t offset, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    for (;;) {
        const ssize_t n = pwrite(Descriptor(file), data, size, static_cast<off_t>(offset));
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

int Sync(FileHandle file) { return fsync(Descriptor(file)) == 0 ? 0 : errno; }

int Truncate(FileHandle file, int64_t size) {
    return ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int Lock(FileHandle file) { return flock(Descriptor(file), LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }

int Rename(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Remove(const std::string& path) { return unlink(path.c_str()) == 0 ? 0 : errno; }

int LookUp(const std::string& path, bool throughLinks, NameFound& found) {
    struct stat info;
    if ((throughLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) return errno;
    found.kind = S_ISREG(info.st_mode) ? NameKind::File : S_ISDIR(info.st_mode) ? NameKind::Folder : NameKind::Other;
    found.spelling = path;
    return 0;
}

int List(std::vector<std::string>& names) {
    names.clear();
    DIR* dir = opendir(".");
    if (dir == nullptr) return errno;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            const int error = errno;
            closedir(dir);
            return error;
        }
        const std::string found = entry->d_name;
        if (found != "." && found != "..") names.push_back(found);
    }
}

int DiskFree(uint64_t& bytes) {
    struct statvfs info;
    if (statvfs(".", &info) != 0) return errno;
    bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    return 0;
}

// A folder this user may not read is left as it is, and so is one on a
// file system that keeps no such order.
int SyncFolder() {
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno == EACCES || errno == EPERM ? 0 : errno;
    const int error = fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
    close(folder);
    return error;
}

int CurrentFolder(std::string& path) {
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr) return errno;
    path = folder;
    return 0;
}

// A name that leads nowhere now (the file was removed) leads elsewhere.
int SameFile(FileHandle file, const std::string& path, bool& same) {
    same = false;
    struct stat held, named;
    if (fstat(Descriptor(file), &held) != 0) return errno;
    if (stat(path.c_str(), &named) != 0) return MeansAbsent(errno) ? 0 : errno;
    same = held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    return 0;
}

constexpr FileCallTable Calls = {Open, Close, Read, Write, Sync, Truncate, Lock, Rename,
                                 Remove, LookUp, List, DiskFree, SyncFolder, CurrentFolder, SameFile};

} // namespace

const FileCallTable SystemFileCalls = Calls;
FileCallTable FileCalls = Calls;

int DosErrorOf(int error, int otherwise) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP: // a link where no link is followed
    case NotARegularFile: return 5;
    default: return otherwise;
    }
}

// A name whose folder part is no folder is as absent as one not there.
bool MeansAbsent(int error) { return error == ENOENT || error == ENOTDIR; }
bool MeansExists(int error) { return error == EEXIST; }
bool MeansDenied(int error) { return error == EACCES; }
std::string ErrorText(int error) { return std::strerror(error); }

const bool LookUpIgnoresCase = false;
const char* const NotInNames = "/";
const char PathSeparator = '/';
