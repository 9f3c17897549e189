// One process per contest: advisory locks on NAME.LCK and on NAME.LOG, held
// for the whole run. NAME.LCK is the sign a person sees; the lock on the
// .LOG is what still keeps a second run off where no lock file can be made
// (no inodes left, a folder that takes no new files). The kernel drops the
// locks with the process however it ends, so a file that a killed run
// leaves behind never blocks a start; an orderly end removes NAME.LCK while
// still holding it. A process that locked a file just removed or replaced
// sees that its name now leads elsewhere and tries again.
#include "posix/contest_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/dos.h"
#include "posix/file_calls.h"
#include "posix/file_helpers.h"

namespace {

struct HeldFile {
    int fd = -1;
    std::string path; // absolute: the run may change folders before the end
    std::string name; // as in the folder
};

struct ContestLock {
    std::string contest;
    HeldFile sign; // NAME.LCK
    HeldFile log;  // NAME.LOG
};
ContestLock Held;

enum class Outcome { Locked, Busy, CannotMake, NotAFile, NoLocks };

std::string UpperName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Errors of a file that cannot be made or opened here.
bool CannotMake(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOSPC ||
           error == EDQUOT;
}

bool NameLeadsTo(int fd, const std::string& path) {
    struct stat held, named;
    return CountedFstat(fd, &held) == 0 && CountedStat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string AbsolutePath(const std::string& name) {
    char folder[PATH_MAX];
    return CountedGetcwd(folder, sizeof folder) ? std::string(folder) + "/" + name : name;
}

// Opens the file (made when `make`, and absent) and locks it; the reason
// it could not in `error`.
Outcome LockFile(const std::string& wanted, bool make, HeldFile& held, int& error) {
    const std::string name = DiskNameFor(wanted, "LockContest");
    const std::string path = AbsolutePath(name);
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = CountedOpen(path.c_str(), O_RDWR | (make ? O_CREAT : 0) | flags, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            error = errno;
            fd = CountedOpen(path.c_str(), O_RDONLY | flags);
            if (fd < 0 && errno != ENOENT) error = errno;
        } else if (fd < 0) {
            error = errno;
        }
        if (fd < 0 && error == EISDIR) return Outcome::NotAFile;
        if (fd < 0 && CannotMake(error)) return Outcome::CannotMake;
        if (fd < 0) Fail(DosErrorOf(error, 5), "LockContest", name);
        struct stat info;
        if (CountedFstat(fd, &info) != 0) {
            error = errno;
            CountedClose(fd);
            Fail(DosErrorOf(error, 5), "LockContest", name);
        }
        if (!S_ISREG(info.st_mode)) {
            CountedClose(fd);
            return Outcome::NotAFile;
        }
        if (CountedFlock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            CountedClose(fd);
            return error == EWOULDBLOCK ? Outcome::Busy : Outcome::NoLocks;
        }
        if (NameLeadsTo(fd, path)) {
            held = HeldFile{fd, path, name};
            return Outcome::Locked;
        }
        CountedClose(fd); // removed or replaced by the run that held it: try the name again
    }
    return Outcome::Busy;
}

void Release(HeldFile& held, bool remove) {
    if (held.fd < 0) return;
    if (remove && NameLeadsTo(held.fd, held.path)) CountedUnlink(held.path.c_str());
    CountedClose(held.fd);
    held = HeldFile{};
}

std::string Reason(Outcome outcome, int error) {
    if (outcome == Outcome::NotAFile) return "it is no regular file";
    return std::strerror(error);
}

} // namespace

bool DosLockContest(const std::string& name) {
    const std::string contest = UpperName(name);
    if (Held.contest == contest) return true;
    DosUnlockContest();
    int signError = 0, logError = 0;
    const Outcome sign = LockFile(contest + ".LCK", true, Held.sign, signError);
    if (sign == Outcome::Busy) return false;
    if (sign == Outcome::NotAFile) Fail(5, "LockContest", contest + ".LCK");
    // Without the sign the .LOG is made (empty: a log of no entries) so
    // that there is something to lock, under the name the run will use.
    const Outcome log = LockFile(name + ".LOG", sign != Outcome::Locked, Held.log, logError);
    if (log == Outcome::Busy) {
        Release(Held.sign, true);
        return false;
    }
    if (sign != Outcome::Locked && log != Outcome::Locked) {
        Release(Held.log, false);
        RefuseStart("ravnlog: the contest " + contest + " cannot be locked against a second run: " + contest +
                    ".LCK cannot be made (" + Reason(sign, signError) + ") nor " + contest + ".LOG locked (" +
                    Reason(log, logError) + ")");
    }
    Held.contest = contest;
    AddExitProc(DosUnlockContest); // every file is written by then
    if (log == Outcome::Locked && sign != Outcome::Locked) SyncFolder("LockContest", Held.log.name);
    return true;
}

void DosUnlockContest() {
    Release(Held.sign, true);
    Release(Held.log, false);
    Held.contest.clear();
}

bool LockReplacement(const std::string& target, int fd) {
    if (Held.log.fd < 0 || strcasecmp(target.c_str(), Held.log.name.c_str()) != 0) return false;
    return CountedFlock(fd, LOCK_EX | LOCK_NB) == 0;
}

void KeepLockOn(int fd) {
    CountedClose(Held.log.fd);
    Held.log.fd = fd;
}

void LockMadeLog(const std::string& name) {
    if (Held.contest.empty() || Held.log.fd >= 0 || strcasecmp(name.c_str(), (Held.contest + ".LOG").c_str()) != 0)
        return;
    int error = 0;
    LockFile(name, false, Held.log, error);
}
