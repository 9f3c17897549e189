// One process per contest: an advisory lock on NAME.LCK, held for the whole
// run. The kernel drops the lock with the process however it ends, so a
// file that a killed run leaves behind never blocks a start; an orderly end
// removes the file while still holding the lock. A process that locked a
// file just removed sees that its name now leads elsewhere and tries again.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/dos.h"

namespace {

int LockFd = -1;
std::string LockedName;
std::string LockPath; // absolute: the run may change folders before the end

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

bool NameLeadsTo(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

std::string AbsolutePath(const std::string& name) {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? std::string(folder) + "/" + name : name;
}

} // namespace

bool DosLockContest(const std::string& name) {
    const std::string contest = UpperName(name);
    if (LockFd >= 0 && LockedName == contest) return true;
    DosUnlockContest();
    const std::string lockName = contest + ".LCK";
    const std::string path = AbsolutePath(DosDiskName(lockName));
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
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
        if (NameLeadsTo(fd, path)) {
            LockFd = fd;
            LockedName = contest;
            LockPath = path;
            AddExitProc(DosUnlockContest); // every file is written by then
            return true;
        }
        close(fd); // removed by the run that held it: the name is free again
    }
    return false;
}

void DosUnlockContest() {
    if (LockFd < 0) return;
    if (NameLeadsTo(LockFd, LockPath)) unlink(LockPath.c_str());
    close(LockFd);
    LockFd = -1;
    LockedName.clear();
    LockPath.clear();
}
