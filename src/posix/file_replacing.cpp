// Whole files replaced through a new file renamed over the old, copies
// kept aside, files cut short, and the new files an interrupted run left.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <strings.h>

#include "posix/contest_lock.h"
#include "platform/dos.h"
#include "posix/file_calls.h"
#include "posix/file_helpers.h"

namespace {

// A regular file left by an interrupted run goes; anything else there is
// refused, never followed.
void ClearTemporary(const std::string& temporary, const char* operation) {
    struct stat info;
    if (CountedLstat(temporary.c_str(), &info) != 0) {
        if (MeansAbsent(errno)) return;
        Fail(WriteErrorOf(errno), operation, temporary);
    }
    if (!S_ISREG(info.st_mode)) Fail(5, operation, temporary);
    if (CountedUnlink(temporary.c_str()) != 0) Fail(WriteErrorOf(errno), operation, temporary);
}

} // namespace

// The temporary copy is made new, never through a link or into a file that
// is there.
void DosReplaceFile(const std::string& name, std::string_view content, const char* operation) {
    const std::string target = DiskNameFor(name, operation, 101);
    const std::string temporary = target + ".new";
    ClearTemporary(temporary, operation);
    const int fd = CountedOpen(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail(errno == EEXIST ? 5 : WriteErrorOf(errno), operation, temporary);
    int error = WriteAll(fd, content.data(), content.size(), WriteLimit(name, content.size()));
    if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    const bool locked = error == 0 && LockReplacement(target, fd);
    if (!locked && CountedClose(fd) != 0 && error == 0) error = WriteErrorOf(errno);
    if (error == 0 && CountedRename(temporary.c_str(), target.c_str()) != 0) error = WriteErrorOf(errno);
    if (locked) {
        if (error == 0) KeepLockOn(fd);
        else CountedClose(fd);
    }
    if (error != 0) {
        CountedUnlink(temporary.c_str()); // the old file stays as it was
        Fail(error, operation, name);
    }
    SyncFolder(operation, name);
}

std::string DosKeepCopy(const std::string& name, std::string_view content, const std::string& suffix,
                        const char* operation) {
    const std::string base = DiskNameFor(name, operation, 101) + "." + suffix;
    for (int number = 1;; ++number) {
        std::string copy = number == 1 ? base : base + std::to_string(number);
        const int fd = CountedOpen(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) Fail(WriteErrorOf(errno), operation, copy);
        if (const int error = WriteSyncClose(fd, content, content.size()); error != 0) {
            CountedUnlink(copy.c_str());
            Fail(error, operation, copy);
        }
        SyncFolder(operation, copy);
        return copy;
    }
}

void DosCutFile(const std::string& name, long size, const char* operation) {
    off_t oldSize = 0;
    const int fd = OpenRegular(DiskNameFor(name, operation, 101), O_RDWR, operation, name, oldSize, 101);
    int error = 0;
    if (CountedFtruncate(fd, size) != 0 || CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (CountedClose(fd) != 0 && error == 0) error = WriteErrorOf(errno);
    if (error != 0) Fail(error, operation, name);
}

// Whatever NAME.new is (a link is removed, never followed), a folder aside.
void DosRemoveStaleCopy(const std::string& name) {
    const std::string stale = name + ".new";
    for (const std::string& candidate : DirectoryNames("RemoveStaleCopy", stale, 101)) {
        if (strcasecmp(candidate.c_str(), stale.c_str()) != 0) continue;
        struct stat info;
        if (CountedLstat(candidate.c_str(), &info) != 0) {
            if (MeansAbsent(errno)) continue;
            Fail(DosErrorOf(errno, 100), "RemoveStaleCopy", candidate);
        }
        if (S_ISDIR(info.st_mode))
            RefuseStart("ravnlog: " + candidate + " is a folder, where the new copy of " +
                        candidate.substr(0, candidate.size() - 4) +
                        " is written whenever it is saved whole; move it away first");
        if (CountedUnlink(candidate.c_str()) != 0 && !MeansAbsent(errno))
            Fail(WriteErrorOf(errno), "RemoveStaleCopy", candidate);
    }
}
