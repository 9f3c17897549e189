// The system's file calls, one table of primitives. Every file the program
// reads, writes, locks or looks for goes through FileCalls; the protocols
// that keep files whole (record writes, replaces, copies kept aside) are
// written once above it, and only src/posix/ and src/windows/ call the
// system. A test may put entries of its own into FileCalls (keeping the
// system's aside) to count the calls or to make any of them fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file open through the table (a descriptor, a handle); NoFile for none.
using FileHandle = std::intptr_t;
constexpr FileHandle NoFile = -1;

// The error of a name that is there but is no regular file (a folder, a
// FIFO, a device): no system has one number for it.
constexpr int NotARegularFile = -1;

enum class OpenMode {
    Read,       // an existing regular file, to read; opening never waits (a FIFO would)
    Update,     // an existing regular file, to read and write, never through a link
    CreateNew,  // made new, to read and write; never one that is there, never through a link
    // An existing regular file held for the contest lock, never through a
    // link: read-only where it may not be written; on Windows open to every
    // run that asks for the lock, and gone with its last handle.
    Hold,
    HoldOrMake, // the same, made when absent
};

enum class NameKind { File, Folder, Other };
struct NameFound {
    NameKind kind = NameKind::Other;
    std::string spelling; // the name as the folder has it
};

// Every entry returns 0, or the system's error number (errno, or the
// Windows error), or NotARegularFile. Offsets and sizes are in bytes.
struct FileCallTable {
    // `size`: what the file holds as it is opened (0 for a new one).
    int (*open)(const std::string& path, OpenMode mode, FileHandle& file, int64_t& size);
    int (*close)(FileHandle file); // the file is closed whatever the result
    // At most `size` bytes; `got` is 0 only at the end of the file.
    int (*read)(FileHandle file, int64_t offset, char* data, std::size_t size, std::size_t& got);
    // At most `size` bytes; a failing write may have put some on disk, as a
    // full disk does.
    int (*write)(FileHandle file, int64_t offset, const char* data, std::size_t size, std::size_t& done);
    int (*sync)(FileHandle file);
    int (*truncate)(FileHandle file, int64_t size);
    int (*lock)(FileHandle file); // exclusive, failing at once when another process holds it
    int (*rename)(const std::string& from, const std::string& to); // over `to`, whole or not at all
    int (*remove)(const std::string& path);                        // a link itself, never what it leads to
    // The kind of the entry `path` (a link itself, unless throughLinks).
    int (*lookUp)(const std::string& path, bool throughLinks, NameFound& found);
    int (*list)(std::vector<std::string>& names); // the current folder, without . and ..
    int (*diskFree)(uint64_t& bytes);             // what this user may still use on the current drive
    // Null where the system has no need of them.
    int (*syncFolder)(); // puts a new, renamed or removed name of the current folder on disk
    int (*currentFolder)(std::string& path);
    // Whether `path` still leads to the open file (not when it leads nowhere).
    int (*sameFile)(FileHandle file, const std::string& path, bool& same);
};

// The calls in force, and the system's own.
extern FileCallTable FileCalls;
extern const FileCallTable SystemFileCalls;

// What the system's error numbers mean. The DOS error, `otherwise` for one
// DOS has no number for.
int DosErrorOf(int error, int otherwise);
bool MeansAbsent(int error); // the lookup of a name found nothing
bool MeansExists(int error); // a file to be made new is there
bool MeansDenied(int error); // this user may not
std::string ErrorText(int error);

// The system's names: whether a lookup finds a name whatever its case (no
// folder scan then looks for another spelling), the characters no name in
// a folder holds, and the separator a path is joined with.
extern const bool LookUpIgnoresCase;
extern const char* const NotInNames;
extern const char PathSeparator;
