// DOS names in the current folder: found without regard to case, searched
// with wildcards, their sizes and the room left on the drive.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "posix/file_calls.h"
#include "posix/file_helpers.h"

std::string DosDiskName(const std::string& name) { return DiskNameFor(name, "FindFile"); }

// Only a name found absent is absent: a lookup that fails otherwise (a disk
// error) ends the run, as the file might well be there.
bool DosFileExists(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    return FindDiskName(name, "FindFile").has_value();
}

bool DosFindFirst(const std::string& pattern, DosSearch& search, std::string& name) {
    search.names.clear();
    search.next = 0;
    for (const std::string& candidate : DirectoryNames("FindFirst", pattern))
        if (DosNameMatches(pattern, candidate)) search.names.push_back(candidate);
    return DosFindNext(search, name);
}

uint64_t DosDiskFree() {
    struct statvfs info;
    if (CountedStatvfs(".", &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

long DosFileSize(const std::string& name, const char* operation) {
    struct stat info;
    if (CountedStat(DiskNameFor(name, operation).c_str(), &info) != 0) Fail(DosErrorOf(errno, 100), operation, name);
    return static_cast<long>(info.st_size);
}
