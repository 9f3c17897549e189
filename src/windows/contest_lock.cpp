// One process per contest: a lock on NAME.LCK (LockFileEx), held for the
// whole run. Windows closes the handle with the process however it ends,
// which drops the lock, and the file goes with its last handle (delete on
// close), so a run that was killed never blocks a start. The file may be
// removed while it is held, as on POSIX systems.
#include "platform/contest_lock.h"

#include <windows.h>

#include <string>

#include "platform/dos.h"

namespace {

FileHandle LockHandle = NoFile;
std::string LockedName;

std::string UpperName(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Why no lock file can be made here, or nullptr for an error of another kind.
const char* CannotMakeReason(int error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_WRITE_PROTECT: return "write-protected";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "disk full";
    default: return nullptr;
    }
}

std::string ReasonOf(int error) {
    const char* reason = CannotMakeReason(error);
    return reason ? reason : "Windows error " + std::to_string(error);
}

} // namespace

bool DosLockContest(const std::string& name) {
    const std::string contest = UpperName(name);
    if (LockHandle != NoFile && LockedName == contest) return true;
    DosUnlockContest();
    const std::string lockName = contest + ".LCK";
    const std::string lockPath = DosDiskName(lockName);
    FileHandle file = NoFile;
    for (int attempt = 0;; ++attempt) {
        int64_t size = 0;
        const int error = FileCalls.open(lockPath, OpenMode::HoldOrMake, file, size);
        if (error == 0) break;
        if (error == NotARegularFile) RunError(5, "LockContest (" + lockName + ")");
        // A file that the run holding it is just removing refuses every
        // open for a moment.
        NameFound found;
        if (error == ERROR_ACCESS_DENIED && attempt < 50 && FileCalls.lookUp(lockPath, false, found) == 0) {
            Sleep(20);
            continue;
        }
        // The .LCK is the only lock here (a lock on the .LOG would bar the
        // program's own writes): without it the contest is not opened.
        if (const char* reason = CannotMakeReason(error))
            RefuseStart("ravnlog: the contest " + contest + " cannot be locked against a second run: " + lockName +
                        " cannot be made (" + reason + ")");
        RunError(5, "LockContest (" + lockName + ")");
    }
    if (const int error = FileCalls.lock(file); error != 0) {
        FileCalls.close(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return false; // held by another run
        // A file system without locks could not tell a second run.
        RefuseStart("ravnlog: the contest " + contest + " cannot be locked against a second run: " + lockName +
                    " cannot be locked (" + ReasonOf(error) + ")");
    }
    LockHandle = file;
    LockedName = contest;
    AddExitProc(DosUnlockContest); // every file is written by then
    return true;
}

void DosUnlockContest() {
    if (LockHandle == NoFile) return;
    FileCalls.close(LockHandle); // the lock goes, and the file with the last handle
    LockHandle = NoFile;
    LockedName.clear();
}

// The .LOG itself is not locked here (a byte-range lock would bar the
// program's own writes): a new .LOG takes no lock.
bool LockReplacement(const std::string&, FileHandle) { return false; }
void KeepLockOn(FileHandle) {}
void LockMadeLog(const std::string&) {}
