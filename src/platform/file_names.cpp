// DOS names in the current folder: found without regard to case, searched
// with wildcards, their sizes and the room left on the drive.
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/file_steps.h"

std::string DosDiskName(const std::string& name) { return DiskNameFor(name, "FindFile"); }

// Only a name found absent is absent: a lookup that fails otherwise (a disk
// error) ends the run, as the file might well be there.
bool DosFileExists(const std::string& name) {
    if (name.empty() || name.find_first_of(NotInNames) != std::string::npos) return false;
    return FindDiskName(name, "FindFile").has_value();
}

bool DosFindFirst(const std::string& pattern, DosSearch& search, std::string& name) {
    search.names.clear();
    search.next = 0;
    for (const std::string& candidate : DirectoryNames("FindFirst", pattern))
        if (DosNameMatches(pattern, candidate)) search.names.push_back(candidate);
    return DosFindNext(search, name);
}

bool DosFindNext(DosSearch& search, std::string& name) {
    if (search.next >= search.names.size()) return false;
    name = search.names[search.next++];
    return true;
}

uint64_t DosDiskFree() {
    uint64_t bytes = 0;
    return FileCalls.diskFree(bytes) == 0 ? bytes : 0;
}

long DosFileSize(const std::string& name, const char* operation) {
    int64_t size = 0;
    const FileHandle file = OpenRegular(DiskNameFor(name, operation), OpenMode::Read, operation, name, size, 100);
    FileCalls.close(file);
    return static_cast<long>(size);
}
