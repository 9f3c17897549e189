// DOS files in the current folder through Win32: names found without regard
// to case, whole-file reads, files replaced by writing a new one and moving
// it over the old, copies kept aside, files cut.
#include <windows.h>

#include <algorithm>

#include "platform/dos.h"
#include "platform/dos_names.h"
#include "windows/file_calls.h"
#include "windows/file_helpers.h"
#include "platform/read_in_place.h"
#include "windows/utf16.h"

// Carries out the program's operations on whole files. DosDiskName first turns a name into its
// spelling on disk; a name without an entry stays as given, so a new file takes the caller's
// spelling. Saving goes through a side file named with ".new": DosReplaceFile fills it and moves
// it over the target, and DosRemoveStaleCopy clears one left behind. Failed reads, writes and cuts
// end in Fail with the caller's operation, after the open handle is closed and a partial copy is
// deleted where one was made.
std::string DosDiskName(const std::string& name) {
    const std::optional<DiskEntry> entry = FindDiskEntry(name, "FindFile");
    return entry ? entry->name : name;
}

// Only a name found absent is absent: a lookup that fails otherwise (a disk
// error) ends the run, as the file might well be there.
bool DosFileExists(const std::string& name) {
    // Such a name is answered without touching the disk: a path would leave the current folder,
    // and a wildcard could match other files.
    if (name.empty() || name.find_first_of("/\\:*?") != std::string::npos) return false;
    return FindDiskEntry(name, "FindFile").has_value();
}

bool DosFindFirst(const std::string& pattern, DosSearch& search, std::string& name) {
    search.names.clear();
    search.next = 0;
    // The matching names are gathered at once, in sorted order, so files made or removed later do
    // not disturb a search under way.
    for (const DiskEntry& entry : DirectoryEntries("FindFirst", pattern))
        if (DosNameMatches(pattern, entry.name)) search.names.push_back(entry.name);
    return DosFindNext(search, name);
}

uint64_t DosDiskFree() {
    uint64_t available = 0;
    // A failed query counts as no free space, so the caller sees a full disk rather than an error.
    return CountedDiskFree(available) ? available : 0;
}

long DosFileSize(const std::string& name, const char* operation) {
    int64_t size = 0;
    const HANDLE file = OpenRegular(DosDiskName(name), GENERIC_READ, ShareForReading, operation, name, size, 100);
    CountedCloseHandle(file);
    return static_cast<long>(size);
}

std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation) {
    int64_t size = 0;
    const HANDLE file = OpenRegular(DosDiskName(name), GENERIC_READ, ShareForReading, operation, name, size, 100);
    // Reads until `room` is full or the file ends, so a count below `room` means the end was
    // reached. On an error it closes the handle itself, since Fail never returns to the close
    // further down.
    const auto readInto = [&](char* at, std::size_t room) {
        std::size_t got = 0;
        while (got < room) {
            DWORD n = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(room - got, 1 << 20));
            if (!CountedReadFile(file, at + got, chunk, n)) {
                const DWORD error = GetLastError();
                CloseHandle(file);
                Fail(DosErrorOf(error, 100), operation, name);
            }
            if (n == 0) break;
            got += n;
        }
        return got;
    };
    const std::size_t inBuffer = ReadInPlace(readInto, buffer, capacity, size, rest);
    CloseHandle(file);
    return inBuffer;
}

// The new copy is made new, never into a file that is there: a regular
// one left by an interrupted run is removed first, a folder refused.
void DosReplaceFile(const std::string& name, std::string_view content, const char* operation) {
    const std::string target = DosDiskName(name);
    // The copy lies beside its target, as RAVN.LOG.new beside RAVN.LOG, so the move stays on one
    // volume.
    const std::string temporary = target + ".new";
    const DWORD attributes = CountedFileAttributes(temporary);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(5, operation, name);
        if (!CountedDeleteFile(temporary)) Fail(WriteErrorOf(GetLastError()), operation, name);
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        // A path not found ends the run here too, unlike under MeansAbsent: with the folder
        // missing no copy could be made.
        Fail(WriteErrorOf(error), operation, name);
    }
    const HANDLE file = CreateNew(temporary, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) Fail(WriteErrorOf(GetLastError()), operation, name);
    // The copy is written, flushed and closed before the move, so the old file gives way only to a
    // complete one. The limit is looked up under the real name, not the temporary one.
    int error = WriteFlushClose(file, content, WriteLimit(name, content.size()));
    if (error == 0 && !CountedReplace(temporary, target)) error = WriteErrorOf(GetLastError());
    if (error != 0) {
        CountedDeleteFile(temporary); // the old file stays as it was
        Fail(error, operation, name);
    }
}

std::string DosKeepCopy(const std::string& name, std::string_view content, const std::string& suffix,
                        const char* operation) {
    const std::string base = DosDiskName(name) + "." + suffix;
    for (int number = 1;; ++number) {
        // The first copy has no number: with suffix BAK the names tried are RAVN.LOG.BAK,
        // RAVN.LOG.BAK2, RAVN.LOG.BAK3 and so on.
        std::string copy = number == 1 ? base : base + std::to_string(number);
        const HANDLE file = CreateNew(copy, GENERIC_WRITE);
        // Making the file is itself the test for a free name, so an earlier copy is never
        // overwritten. Only a taken name leads to the next number; other errors stop the loop,
        // which would otherwise not end.
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
        if (file == INVALID_HANDLE_VALUE) Fail(WriteErrorOf(GetLastError()), operation, copy);
        if (const int error = WriteFlushClose(file, content, content.size()); error != 0) {
            // A partial copy is removed, so a name that is returned stands for a whole copy.
            CountedDeleteFile(copy);
            Fail(error, operation, copy);
        }
        return copy;
    }
}

void DosCutFile(const std::string& name, long size, const char* operation) {
    int64_t oldSize = 0;
    const HANDLE file =
        OpenRegular(DosDiskName(name), GENERIC_READ | GENERIC_WRITE, ShareForWriting, operation, name, oldSize, 101);
    int error = 0;
    // The flush is tried only after a successful cut. Each error is read before the next call can
    // change it, and a failed close counts only when nothing failed earlier.
    if (!CountedSetFileSize(file, size) || !CountedFlushFileBuffers(file)) error = WriteErrorOf(GetLastError());
    if (!CountedCloseHandle(file) && error == 0) error = WriteErrorOf(GetLastError());
    if (error != 0) Fail(error, operation, name);
}

void DosRemoveStaleCopy(const std::string& name) {
    const std::string stale = name + ".new";
    for (const DiskEntry& entry : DirectoryEntries("RemoveStaleCopy", stale, 101)) {
        if (!SameDosName(entry.name, stale)) continue;
        // Checked before the delete, as DeleteFileW cannot remove a folder. The message drops the
        // four characters of ".new" to name the file itself: RAVN.LOG.new becomes RAVN.LOG.
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
            RefuseStart("ravnlog: " + entry.name + " is a folder, where the new copy of " +
                        entry.name.substr(0, entry.name.size() - 4) +
                        " is written whenever it is saved whole; move it away first");
        // A copy that has vanished since the scan is as good as deleted.
        if (!CountedDeleteFile(entry.name) && !MeansAbsent(GetLastError()))
            Fail(WriteErrorOf(GetLastError()), "RemoveStaleCopy", entry.name);
    }
}
