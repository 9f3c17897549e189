// Whole files replaced through a new file renamed over the old, copies
// kept aside, files cut short, and the new files an interrupted run left.
#include "platform/contest_lock.h"
#include "platform/dos.h"
#include "platform/dos_names.h"
#include "platform/file_steps.h"

namespace {

// A regular file left by an interrupted run goes; anything else there is
// refused, never followed.
void ClearTemporary(const std::string& temporary, const char* operation) {
    NameFound found;
    if (const int error = FileCalls.lookUp(temporary, false, found); error != 0) {
        if (MeansAbsent(error)) return;
        Fail(WriteErrorOf(error), operation, temporary);
    }
    if (found.kind != NameKind::File) Fail(5, operation, temporary);
    if (const int error = FileCalls.remove(temporary); error != 0) Fail(WriteErrorOf(error), operation, temporary);
}

} // namespace

// The temporary copy is made new, never through a link or into a file that
// is there.
void DosReplaceFile(const std::string& name, std::string_view content, const char* operation) {
    const std::string target = DiskNameFor(name, operation, 101);
    const std::string temporary = target + ".new";
    ClearTemporary(temporary, operation);
    const FileHandle file = CreateNew(temporary, operation, temporary);
    int error = WriteAt(file, 0, content);
    if (error == 0) error = SyncError(file);
    const bool locked = error == 0 && LockReplacement(target, file);
    if (!locked) {
        if (const int closeError = CloseError(file); error == 0) error = closeError;
    }
    if (error == 0) {
        if (const int renameError = FileCalls.rename(temporary, target); renameError != 0)
            error = WriteErrorOf(renameError);
    }
    if (locked) {
        if (error == 0) KeepLockOn(file);
        else FileCalls.close(file);
    }
    if (error != 0) {
        FileCalls.remove(temporary); // the old file stays as it was
        Fail(error, operation, name);
    }
    SyncFolder(operation, name);
}

std::string DosKeepCopy(const std::string& name, std::string_view content, const std::string& suffix,
                        const char* operation) {
    const std::string base = DiskNameFor(name, operation, 101) + "." + suffix;
    for (int number = 1;; ++number) {
        std::string copy = number == 1 ? base : base + std::to_string(number);
        FileHandle file = NoFile;
        const int openError = OpenNew(copy, file);
        if (MeansExists(openError)) continue;
        if (openError != 0) Fail(WriteErrorOf(openError), operation, copy);
        if (const int error = WriteSyncClose(file, content); error != 0) {
            FileCalls.remove(copy);
            Fail(error, operation, copy);
        }
        SyncFolder(operation, copy);
        return copy;
    }
}

void DosCutFile(const std::string& name, long size, const char* operation) {
    int64_t oldSize = 0;
    const FileHandle file =
        OpenRegular(DiskNameFor(name, operation, 101), OpenMode::Update, operation, name, oldSize, 101);
    int error = 0;
    if (const int cutError = FileCalls.truncate(file, size); cutError != 0) error = WriteErrorOf(cutError);
    if (error == 0) error = SyncError(file);
    if (const int closeError = CloseError(file); error == 0) error = closeError;
    if (error != 0) Fail(error, operation, name);
}

// Whatever NAME.new is (a link is removed, never followed), a folder aside.
void DosRemoveStaleCopy(const std::string& name) {
    const std::string stale = name + ".new";
    for (const std::string& candidate : DirectoryNames("RemoveStaleCopy", stale, 101)) {
        if (!SameDosName(candidate, stale)) continue;
        NameFound found;
        if (const int error = FileCalls.lookUp(candidate, false, found); error != 0) {
            if (MeansAbsent(error)) continue;
            Fail(DosErrorOf(error, 100), "RemoveStaleCopy", candidate);
        }
        if (found.kind == NameKind::Folder)
            RefuseStart("ravnlog: " + candidate + " is a folder, where the new copy of " +
                        candidate.substr(0, candidate.size() - 4) +
                        " is written whenever it is saved whole; move it away first");
        if (const int error = FileCalls.remove(candidate); error != 0 && !MeansAbsent(error))
            Fail(WriteErrorOf(error), "RemoveStaleCopy", candidate);
    }
}
