// Faults planned in the system's file calls. PlanFileFaults keeps the
// table of file calls aside and puts counting entries into FileCalls in
// its place (HeadlessStart puts the system's own back): each entry counts
// its call and fails it when the plan says so, as the system would.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// One name per entry of FileCallTable, in its order.
enum class FileCall {
    Open,
    Close,
    Read,
    Write,
    Sync,
    Truncate,
    Lock,
    Rename,
    Remove,
    LookUp,
    List,
    DiskFree,
    SyncFolder,
    CurrentFolder,
    SameFile,
};
constexpr int FileCallCount = 15;
const char* FileCallName(FileCall call);
// False for an entry the system's table leaves out (null).
bool SystemHasFileCall(FileCall call);

// The call numbered `failAt` (from 1; 0 for none) fails with the errno
// `error` (on Windows the Windows error that stands for it), and so does
// every later one when `persists`, and the one numbered `failAgainAt`;
// with `onlyCall`, only the calls of that entry are numbered. A failing
// write fails after half of its bytes have landed, a failing close closes
// the file all the same.
//
// Each opening of `failFile` (or of NAME.new, the copy that replaces it)
// lets its first `failAfterBytes` written bytes land; the write that goes
// beyond fails there, as on a full disk, and what the opening writes after
// that lands (what is put back takes no new room).
//
// With `diskFull` the disk has no room left: no write reaches past a
// file's end (it fails there with ENOSPC, what fits having landed), a
// write inside a file lands, and a new file is made empty. With
// `noNewFiles` no file is made (no inodes left): its open fails with
// ENOSPC.
struct FileFaultPlan {
    long failAt = 0;
    bool persists = false;
    long failAgainAt = 0;
    int error = 0;
    std::optional<FileCall> onlyCall;
    std::string failFile;
    std::size_t failAfterBytes = 0;
    bool diskFull = false;
    bool noNewFiles = false;
    // Counted since the plan was put in: all calls, and those of each entry.
    long operations = 0;
    long calls[FileCallCount] = {};
};
extern FileFaultPlan FileFaults;

void PlanFileFaults(const FileFaultPlan& plan = {});
