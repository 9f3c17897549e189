// One process per contest: an advisory lock on NAME.LCK, held for the whole
// run. The kernel drops it with the process however it ends, so a file left
// behind never blocks a start; the file is never removed, since removing it
// would let a third process lock a new file while a second waits on the old.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos.h"

namespace {

int LockFd = -1;
std::string LockedName;

std::string UpperName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Places where no lock file can be made, and where nothing of the contest
// can be written either.
bool Unwritable(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOSPC ||
           error == EDQUOT;
}

} // namespace

bool DosLockContest(const std::string& name) {
    const std::string contest = UpperName(name);
    if (LockFd >= 0 && LockedName == contest) return true;
    DosUnlockContest();
    const std::string lockName = contest + ".LCK";
    const std::string path = DosDiskName(lockName);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        if (Unwritable(errno)) return true;
        RunError(5, "LockContest (" + lockName + ")");
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        RunError(5, "LockContest (" + lockName + ")");
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        // A file system without locks cannot tell: the contest opens.
        return error != EWOULDBLOCK;
    }
    LockFd = fd;
    LockedName = contest;
    return true;
}

void DosUnlockContest() {
    if (LockFd >= 0) close(LockFd);
    LockFd = -1;
    LockedName.clear();
}
