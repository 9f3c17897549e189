// One process per contest: advisory locks on NAME.LCK and on NAME.LOG, held
// for the whole run. NAME.LCK is the sign a person sees; the lock on the
// .LOG is what still keeps a second run off where no lock file can be made
// (no inodes left, a folder that takes no new files). The kernel drops the
// locks with the process however it ends, so a file that a killed run
// leaves behind never blocks a start; an orderly end removes NAME.LCK while
// still holding it. A process that locked a file just removed or replaced
// sees that its name now leads elsewhere and tries again. A start refused
// at the lock leaves nothing it made: no NAME.LCK, the sign another user
// would take for a running contest.
#include "platform/contest_lock.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/file_steps.h"

namespace {

struct HeldFile {
    FileHandle file = NoFile;
    std::string path; // absolute: the run may change folders before the end
    std::string name; // as in the folder
};

struct ContestLock {
    std::string contest;
    HeldFile sign; // NAME.LCK
    HeldFile log;  // NAME.LOG
};
ContestLock Held;

enum class Outcome { Locked, Busy, CannotMake, NotAFile, Link, NoLocks };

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

bool NameLeadsTo(FileHandle file, const std::string& path) {
    bool same = false;
    return FileCalls.sameFile(file, path, same) == 0 && same;
}

std::string AbsolutePath(const std::string& name) {
    std::string folder;
    return FileCalls.currentFolder(folder) == 0 ? folder + "/" + name : name;
}

// Opens the file (made when `make`, and absent) and locks it; the reason
// it could not in `error`. A file made here that cannot be locked goes
// again.
Outcome LockFile(const std::string& wanted, bool make, HeldFile& held, int& error) {
    const std::optional<std::string> found = FindDiskName(wanted, "LockContest");
    const std::string name = found.value_or(wanted);
    const std::string path = AbsolutePath(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        FileHandle file = NoFile;
        int64_t size = 0;
        error = FileCalls.open(path, make ? OpenMode::HoldOrMake : OpenMode::Hold, file, size);
        if (error == NotARegularFile) return Outcome::NotAFile;
        if (error == ELOOP) return Outcome::Link; // never followed
        if (error != 0 && CannotMake(error)) return Outcome::CannotMake;
        if (error != 0) Fail(DosErrorOf(error, 5), "LockContest", name);
        if (const int lockError = FileCalls.lock(file); lockError != 0) {
            error = lockError;
            FileCalls.close(file);
            if (error == EWOULDBLOCK) return Outcome::Busy;
            if (make && !found) FileCalls.remove(path);
            return Outcome::NoLocks;
        }
        bool same = false;
        if (const int sameError = FileCalls.sameFile(file, path, same); sameError != 0) {
            FileCalls.close(file);
            Fail(DosErrorOf(sameError, 5), "LockContest", name);
        }
        if (same) {
            held = HeldFile{file, path, name};
            return Outcome::Locked;
        }
        FileCalls.close(file); // removed or replaced by the run that held it: try the name again
    }
    return Outcome::Busy;
}

void Release(HeldFile& held, bool remove) {
    if (held.file == NoFile) return;
    if (remove && NameLeadsTo(held.file, held.path)) FileCalls.remove(held.path);
    FileCalls.close(held.file);
    held = HeldFile{};
}

std::string Reason(Outcome outcome, int error) {
    if (outcome == Outcome::NotAFile) return "it is no regular file";
    return std::strerror(error);
}

// A contest's file that is a link (a link to it, or one that leads
// nowhere) refuses the start: the files are written where they are, never
// through a link.
[[noreturn]] void RefuseLink(const std::string& wanted) {
    const std::string name = DiskNameFor(wanted, "LockContest");
    NameFound target;
    const int error = FileCalls.lookUp(name, true, target);
    if (error != 0 && !MeansAbsent(error)) Fail(DosErrorOf(error, 5), "LockContest", name);
    RefuseStart("ravnlog: " + name +
                (error == 0 ? " is a link, and a contest's files are never written through one: put the file it "
                              "leads to in its place"
                            : " is a link that leads nowhere, and a contest's files are never written through one: "
                              "remove it, or put the file in its place"));
}

} // namespace

bool DosLockContest(const std::string& name) {
    const std::string contest = UpperName(name);
    if (Held.contest == contest) return true;
    DosUnlockContest();
    // Every end from here on gives back what was taken, a refused start
    // too (and at a later end every file is written by then).
    AddExitProc(DosUnlockContest);
    int signError = 0, logError = 0;
    const Outcome sign = LockFile(contest + ".LCK", true, Held.sign, signError);
    if (sign == Outcome::Busy) return false;
    if (sign == Outcome::NotAFile) Fail(5, "LockContest", contest + ".LCK");
    if (sign == Outcome::Link) RefuseLink(contest + ".LCK");
    // Without the sign the .LOG is made (empty: a log of no entries) so
    // that there is something to lock, under the name the run will use.
    const Outcome log = LockFile(name + ".LOG", sign != Outcome::Locked, Held.log, logError);
    if (log == Outcome::Busy) {
        Release(Held.sign, true);
        return false;
    }
    if (log == Outcome::Link) RefuseLink(name + ".LOG");
    if (sign != Outcome::Locked && log != Outcome::Locked) {
        Release(Held.log, false);
        RefuseStart("ravnlog: the contest " + contest + " cannot be locked against a second run: " + contest +
                    ".LCK cannot be made (" + Reason(sign, signError) + ") nor " + contest + ".LOG locked (" +
                    Reason(log, logError) + ")");
    }
    Held.contest = contest;
    if (log == Outcome::Locked && sign != Outcome::Locked) SyncFolder("LockContest", Held.log.name);
    return true;
}

void DosUnlockContest() {
    Release(Held.sign, true);
    Release(Held.log, false);
    Held.contest.clear();
}

bool LockReplacement(const std::string& target, FileHandle file) {
    if (Held.log.file == NoFile || !SameDosName(target, Held.log.name)) return false;
    return FileCalls.lock(file) == 0;
}

void KeepLockOn(FileHandle file) {
    FileCalls.close(Held.log.file);
    Held.log.file = file;
}

void LockMadeLog(const std::string& name) {
    if (Held.contest.empty() || Held.log.file != NoFile || !SameDosName(name, Held.contest + ".LOG")) return;
    int error = 0;
    LockFile(name, false, Held.log, error);
}
