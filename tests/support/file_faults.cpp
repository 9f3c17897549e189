/*
 * Makes chosen file calls fail on demand, so that code can be run against a disk that breaks at a
 * known point. PlanFileFaults keeps the current table in Saved and installs Counting, whose
 * functions first ask Strikes, which counts the call and decides, and then return the planned
 * error or pass the call on to Saved. Open, Write, Truncate and Close also share Limited and
 * Sizes, keyed by handle, for the file with limited room and the full disk. Open alone adds to
 * these maps, so a plan has to be in place before the files it limits are opened.
 */
#include "support/file_faults.h"

#include <cerrno>
#include <map>

#include "platform/dos_names.h"
#include "platform/system_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Read afresh at each counted call, so a changed field takes effect from the next call on; the
// running counts are kept here as well.
FileFaultPlan FileFaults;

namespace {

// Every entry of the table has its counting one here.
static_assert(sizeof(FileCallTable) == FileCallCount * sizeof(void (*)()));

// The Windows error a device gives for an errno of the plan.
int SystemError(int error) {
#ifdef _WIN32
    // Several errnos fold into one Windows error, and one not listed comes back as a write fault.
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    default: return ERROR_WRITE_FAULT;
    }
#else
    return error;
#endif
}

FileCallTable Saved; // the table the plan was put over

struct Opening {
    std::size_t left = 0; // bytes the disk still takes
    // Set by the write that went beyond `left`; from then on the opening's budget is no longer
    // checked.
    bool full = false;
};
std::map<FileHandle, Opening> Limited; // the openings of failFile
// Taken from the size the open reports, then changed by each truncate that succeeds.
std::map<FileHandle, int64_t> Sizes;   // what each open file holds, on a full disk

// Counts the call; true when it is one planned to fail.
bool Strikes(FileCall call) {
    const auto index = static_cast<int>(call);
    // Counted before the decision, so the first call has number 1 and a struck call is counted
    // too.
    ++FileFaults.operations;
    ++FileFaults.calls[index];
    if (FileFaults.onlyCall && *FileFaults.onlyCall != call) return false;
    const long n = FileFaults.onlyCall ? FileFaults.calls[index] : FileFaults.operations;
    const long at = FileFaults.failAt;
    // A failAt of 0 switches off failAgainAt as well. With failAt 2 and failAgainAt 5, calls 2 and
    // 5 fail; with persists, 2 and all after it. If onlyCall is Write, 2 means the second write,
    // however many reads came between.
    return at != 0 && (n == at || (FileFaults.persists && n > at) || n == FileFaults.failAgainAt);
}

int Planned() { return SystemError(FileFaults.error); }

bool LimitedFile(const std::string& path) {
    const std::string& name = FileFaults.failFile;
    return !name.empty() && (SameDosName(path, name) || SameDosName(path, name + ".new"));
}

// Without inodes a file that is not there yet cannot be made.
int OpenWithoutNewFiles(const std::string& path, OpenMode mode, FileHandle& file, int64_t& size) {
    if (mode == OpenMode::CreateNew) return SystemError(ENOSPC);
    if (mode == OpenMode::HoldOrMake) {
        // Tried as a plain Hold, so a file that is there still opens and an absent one is not
        // made; other errors pass unchanged.
        const int error = Saved.open(path, OpenMode::Hold, file, size);
        return MeansAbsent(error) ? SystemError(ENOSPC) : error;
    }
    return Saved.open(path, mode, file, size);
}

int Open(const std::string& path, OpenMode mode, FileHandle& file, int64_t& size) {
    if (Strikes(FileCall::Open)) {
        file = NoFile;
        return Planned();
    }
    const int error =
        FileFaults.noNewFiles ? OpenWithoutNewFiles(path, mode, file, size) : Saved.open(path, mode, file, size);
    // Keyed by handle, so each opening starts with a full budget, even when the system hands out a
    // number used before.
    if (error == 0 && LimitedFile(path)) Limited[file] = Opening{FileFaults.failAfterBytes};
    if (error == 0) Sizes[file] = size;
    return error;
}

int Close(FileHandle file) {
    // Forgotten before the close, whatever its outcome, since the system may give the same handle
    // to another file.
    Limited.erase(file);
    Sizes.erase(file);
    if (Strikes(FileCall::Close)) {
        Saved.close(file);
        return Planned();
    }
    return Saved.close(file);
}

int Read(FileHandle file, int64_t offset, char* data, std::size_t size, std::size_t& got) {
    got = 0;
    return Strikes(FileCall::Read) ? Planned() : Saved.read(file, offset, data, size, got);
}

int Write(FileHandle file, int64_t offset, const char* data, std::size_t size, std::size_t& done) {
    // Stays 0 on each failing path below: what did land goes into `landed`, and the caller is not
    // told.
    done = 0;
    std::size_t landed = 0;
    if (Strikes(FileCall::Write)) {
        Saved.write(file, offset, data, size / 2, landed);
        return Planned();
    }
    if (const auto limited = Limited.find(file); limited != Limited.end() && !limited->second.full) {
        Opening& opening = limited->second;
        // With 10 bytes left, a write of 6 leaves 4; the next write of 6 lands 4 and fails. A
        // write that fits exactly passes and leaves 0. Bytes written are counted, not growth, so
        // writing over old bytes uses up room too.
        if (size > opening.left) {
            if (opening.left > 0) Saved.write(file, offset, data, opening.left, landed);
            opening.full = true;
            return SystemError(ENOSPC);
        }
        opening.left -= size;
    }
    if (const auto held = Sizes.find(file); FileFaults.diskFull && held != Sizes.end()) {
        // With 100 bytes held, 20 bytes at offset 90 land 10 and fail, 20 at offset 80 end exactly
        // at 100 and pass, and at offset 100 or beyond nothing lands.
        if (offset + static_cast<int64_t>(size) > held->second) {
            if (offset < held->second)
                Saved.write(file, offset, data, static_cast<std::size_t>(held->second - offset), landed);
            return SystemError(ENOSPC);
        }
    }
    return Saved.write(file, offset, data, size, done);
}

int Sync(FileHandle file) { return Strikes(FileCall::Sync) ? Planned() : Saved.sync(file); }

int Truncate(FileHandle file, int64_t size) {
    if (Strikes(FileCall::Truncate)) return Planned();
    const int error = Saved.truncate(file, size);
    if (error == 0) {
        // Cut from 100 to 60, the file then takes no write past 60 on a full disk.
        if (const auto held = Sizes.find(file); held != Sizes.end()) held->second = size;
    }
    return error;
}

int Lock(FileHandle file) { return Strikes(FileCall::Lock) ? Planned() : Saved.lock(file); }

int Rename(const std::string& from, const std::string& to) {
    return Strikes(FileCall::Rename) ? Planned() : Saved.rename(from, to);
}

int Remove(const std::string& path) { return Strikes(FileCall::Remove) ? Planned() : Saved.remove(path); }

int LookUp(const std::string& path, bool throughLinks, NameFound& found) {
    return Strikes(FileCall::LookUp) ? Planned() : Saved.lookUp(path, throughLinks, found);
}

int List(std::vector<std::string>& names) { return Strikes(FileCall::List) ? Planned() : Saved.list(names); }

int DiskFree(uint64_t& bytes) { return Strikes(FileCall::DiskFree) ? Planned() : Saved.diskFree(bytes); }

int SyncFolder() { return Strikes(FileCall::SyncFolder) ? Planned() : Saved.syncFolder(); }

int CurrentFolder(std::string& path) {
    return Strikes(FileCall::CurrentFolder) ? Planned() : Saved.currentFolder(path);
}

int SameFile(FileHandle file, const std::string& path, bool& same) {
    return Strikes(FileCall::SameFile) ? Planned() : Saved.sameFile(file, path, same);
}

// Filled by position, so the order must be that of the table's members. Close, Sync and Lock have
// the same signature, so the compiler would not notice them swapped.
constexpr FileCallTable Counting = {Open, Close, Read, Write, Sync, Truncate, Lock, Rename,
                                    Remove, LookUp, List, DiskFree, SyncFolder, CurrentFolder, SameFile};

} // namespace

const char* FileCallName(FileCall call) {
    static const char* const Names[FileCallCount] = {
        "open",   "close",  "read", "write",    "sync",       "truncate",      "lock",    "rename",
        "remove", "lookUp", "list", "diskFree", "syncFolder", "currentFolder", "sameFile"};
    return Names[static_cast<int>(call)];
}

// Only the entries the table's header names as such may be left out.
bool SystemHasFileCall(FileCall call) {
    switch (call) {
    case FileCall::SyncFolder: return SystemFileCalls.syncFolder != nullptr;
    case FileCall::CurrentFolder: return SystemFileCalls.currentFolder != nullptr;
    case FileCall::SameFile: return SystemFileCalls.sameFile != nullptr;
    default: return true;
    }
}

void PlanFileFaults(const FileFaultPlan& plan) {
    // When a second plan follows the first, Counting is already in the table; saving it then would
    // make each function call itself without end.
    if (FileCalls.open != Counting.open) Saved = FileCalls;
    FileFaults = plan;
    // The plan is copied with its counters, which may hold counts from an earlier run.
    FileFaults.operations = 0;
    for (long& count : FileFaults.calls) count = 0;
    // A file still open from before loses its limits here: neither its budget nor the full disk
    // applies to it any more.
    Limited.clear();
    Sizes.clear();
    FileCalls = Counting;
    // An entry the system leaves out stays out.
    if (Saved.syncFolder == nullptr) FileCalls.syncFolder = nullptr;
    if (Saved.currentFolder == nullptr) FileCalls.currentFolder = nullptr;
    if (Saved.sameFile == nullptr) FileCalls.sameFile = nullptr;
}
