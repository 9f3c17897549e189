// DOS files in the current directory: names found without regard to case,
// whole-file reads, records written in place and synced (or not at all),
// files replaced by writing a new one and renaming it over the old.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "platform/dos.h"
#include "platform/file_calls.h"

namespace {

// Over a file-size limit a write then fails with EFBIG and is reported like
// a full disk, rather than the signal killing the program mid-write with the
// terminal left raw.
[[maybe_unused]] const bool FileSizeSignalIgnored = (signal(SIGXFSZ, SIG_IGN), true);

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> DirectoryNames() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool WildcardMatch(const char* pattern, const char* name) {
    for (;;) {
        if (*pattern == 0) return *name == 0;
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (WildcardMatch(pattern + 1, rest)) return true;
                if (*rest == 0) return false;
            }
        }
        if (*name == 0) return false;
        if (*pattern != '?' && Upper(*pattern) != Upper(*name)) return false;
        ++pattern;
        ++name;
    }
}

int DosErrorOf(int error, int otherwise) {
    switch (error) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    default: return otherwise;
    }
}

[[noreturn]] void Fail(int code, const char* operation, const std::string& name) {
    RunError(code, std::string(operation) + " (" + name + ")");
}

bool FaultHits(const std::string& name) {
    return !DosFaults.failFile.empty() && strcasecmp(DosFaults.failFile.c_str(), name.c_str()) == 0;
}

// The bytes a planned fault lets through for the file `name`.
std::size_t WriteLimit(const std::string& name, std::size_t size) {
    return FaultHits(name) ? std::min(size, DosFaults.failAfterBytes) : size;
}

int WriteErrorOf(int error) { return DosErrorOf(error, 101); }

// Writes the bytes at the file position, or at `offset` when it is not
// negative; 0, or the DOS error. Beyond `limit` bytes nothing is written.
int WriteAll(int fd, const char* data, std::size_t size, std::size_t limit, off_t offset = -1) {
    std::size_t done = 0;
    while (done < size) {
        if (done >= limit) return 101;
        const std::size_t chunk = std::min(size, limit) - done;
        const ssize_t n = offset < 0 ? CountedWrite(fd, data + done, chunk)
                                     : CountedPwrite(fd, data + done, chunk, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return WriteErrorOf(errno);
        if (n == 0) return 101;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes the bytes of a new file (at most `limit` of them succeed), syncs
// and closes fd; 0, or the DOS error.
int WriteSyncClose(int fd, std::string_view content, std::size_t limit) {
    int error = WriteAll(fd, content.data(), content.size(), limit);
    if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (CountedClose(fd) != 0 && error == 0) error = WriteErrorOf(errno);
    return error;
}

// Opened without waiting (a FIFO would wait for a writer) and refused
// unless it is a regular file; its size in `size`.
int OpenRegular(const std::string& path, int flags, const char* operation, const std::string& name, off_t& size,
                int otherwise) {
    const int fd = CountedOpen(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail(DosErrorOf(errno, otherwise), operation, name);
    struct stat info;
    if (CountedFstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        Fail(DosErrorOf(error, otherwise), operation, name);
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        Fail(5, operation, name);
    }
    size = info.st_size;
    return fd;
}

// A new or renamed name is on disk once the folder is synced. A folder
// that cannot be opened for it is left as it is (a file system that keeps
// no such order).
void SyncFolder(const char* operation, const std::string& name) {
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const bool synced = CountedFsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    close(folder);
    if (!synced) Fail(WriteErrorOf(error), operation, name);
}

bool SameNameAnyCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

} // namespace

// A name is there when the folder has an entry of that name, as a DOS
// directory search sees it (a dangling link is there, and fails to open).
std::string DosDiskName(const std::string& name) {
    struct stat info;
    if (lstat(name.c_str(), &info) == 0) return name;
    for (const std::string& candidate : DirectoryNames())
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0) return candidate;
    return name;
}

bool DosFileExists(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    struct stat info;
    return lstat(DosDiskName(name).c_str(), &info) == 0;
}

bool DosFindFirst(const std::string& pattern, DosSearch& search, std::string& name) {
    search.names.clear();
    search.next = 0;
    for (const std::string& candidate : DirectoryNames())
        if (WildcardMatch(pattern.c_str(), candidate.c_str())) search.names.push_back(candidate);
    return DosFindNext(search, name);
}

bool DosFindNext(DosSearch& search, std::string& name) {
    if (search.next >= search.names.size()) return false;
    name = search.names[search.next++];
    return true;
}

uint64_t DosDiskFree() {
    struct statvfs info;
    if (statvfs(".", &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

long DosFileSize(const std::string& name, const char* operation) {
    struct stat info;
    if (stat(DosDiskName(name).c_str(), &info) != 0) Fail(DosErrorOf(errno, 100), operation, name);
    return static_cast<long>(info.st_size);
}

std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation) {
    off_t size = 0;
    const int fd = OpenRegular(DosDiskName(name), O_RDONLY, operation, name, size, 100);
    // Read in place: into the caller's buffer, then into a string sized
    // from the file, so that no copy of a large file is ever held twice.
    const auto readInto = [&](char* at, std::size_t room) {
        std::size_t got = 0;
        while (got < room) {
            const ssize_t n = CountedRead(fd, at + got, room - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int error = errno;
                close(fd);
                Fail(DosErrorOf(error, 100), operation, name);
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    const std::size_t inBuffer = readInto(static_cast<char*>(buffer), capacity);
    rest.clear();
    if (inBuffer == capacity) {
        // One byte more than the file is said to hold, to see its end (or
        // that it grew meanwhile).
        const auto expected = static_cast<std::size_t>(std::max<off_t>(size, 0));
        std::size_t room = expected > capacity ? expected - capacity + 1 : 1;
        for (;;) {
            const std::size_t start = rest.size();
            rest.resize(start + room);
            const std::size_t got = readInto(rest.data() + start, room);
            rest.resize(start + got);
            if (got < room) break;
            room = std::max<std::size_t>(rest.size(), 4096);
        }
    }
    close(fd);
    return inBuffer;
}

std::string DosReadFile(const std::string& name, const char* operation) {
    std::string data;
    DosReadFileInto(name, nullptr, 0, data, operation);
    return data;
}

// The temporary copy is made new, never through a link or into a file that
// is there: a regular one left by an interrupted run is removed first,
// anything else refused.
void DosReplaceFile(const std::string& name, std::string_view content, const char* operation) {
    const std::string target = DosDiskName(name);
    const std::string temporary = target + ".new";
    struct stat info;
    if (CountedLstat(temporary.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) Fail(5, operation, name);
        if (CountedUnlink(temporary.c_str()) != 0) Fail(WriteErrorOf(errno), operation, name);
    } else if (errno != ENOENT) {
        Fail(WriteErrorOf(errno), operation, name);
    }
    const int fd = CountedOpen(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail(errno == EEXIST ? 5 : WriteErrorOf(errno), operation, name);
    int error = WriteSyncClose(fd, content, WriteLimit(name, content.size()));
    if (error == 0 && CountedRename(temporary.c_str(), target.c_str()) != 0) error = WriteErrorOf(errno);
    if (error != 0) {
        unlink(temporary.c_str()); // the old file stays as it was
        Fail(error, operation, name);
    }
    SyncFolder(operation, name);
}

// Whole records only: when the record cannot be written and synced, the
// file is put back as it was (the bytes it replaced, the old size, or no
// file at all when this write made it) before the error is reported.
void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation) {
    const std::string path = DosDiskName(name);
    bool created = false;
    off_t oldSize = 0;
    int fd = -1;
    struct stat info;
    if (CountedLstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) Fail(WriteErrorOf(errno), operation, name);
        fd = CountedOpen(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) Fail(errno == EEXIST ? 5 : WriteErrorOf(errno), operation, name);
        created = true;
    } else {
        fd = OpenRegular(path, O_RDWR, operation, name, oldSize, 101);
    }
    const off_t offset = static_cast<off_t>(index) * static_cast<off_t>(size);
    const off_t kept = offset < oldSize ? std::min<off_t>(oldSize - offset, static_cast<off_t>(size)) : 0;
    std::string replaced(static_cast<std::size_t>(kept), '\0');
    if (!replaced.empty() &&
        CountedPread(fd, replaced.data(), replaced.size(), offset) != static_cast<ssize_t>(replaced.size())) {
        const int error = errno;
        close(fd);
        Fail(WriteErrorOf(error), operation, name);
    }
    int error = WriteAll(fd, static_cast<const char*>(data), size, WriteLimit(name, size), offset);
    if (error == 0 && CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (error != 0) {
        if (!replaced.empty()) WriteAll(fd, replaced.data(), replaced.size(), replaced.size(), offset);
        CountedFtruncate(fd, oldSize);
        CountedFsync(fd);
        close(fd);
        if (created) unlink(path.c_str());
        Fail(error, operation, name);
    }
    if (CountedClose(fd) != 0) Fail(WriteErrorOf(errno), operation, name);
    if (created) SyncFolder(operation, name);
}

std::string DosKeepCopy(const std::string& name, std::string_view content, const std::string& suffix,
                        const char* operation) {
    const std::string base = DosDiskName(name) + "." + suffix;
    for (int number = 1;; ++number) {
        std::string copy = number == 1 ? base : base + std::to_string(number);
        const int fd = CountedOpen(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) Fail(WriteErrorOf(errno), operation, copy);
        if (const int error = WriteSyncClose(fd, content, content.size()); error != 0) {
            unlink(copy.c_str());
            Fail(error, operation, copy);
        }
        SyncFolder(operation, copy);
        return copy;
    }
}

void DosCutFile(const std::string& name, long size, const char* operation) {
    off_t oldSize = 0;
    const int fd = OpenRegular(DosDiskName(name), O_RDWR, operation, name, oldSize, 101);
    int error = 0;
    if (CountedFtruncate(fd, size) != 0 || CountedFsync(fd) != 0) error = WriteErrorOf(errno);
    if (CountedClose(fd) != 0 && error == 0) error = WriteErrorOf(errno);
    if (error != 0) Fail(error, operation, name);
}

void DosRemoveStaleCopy(const std::string& name) {
    const std::string stale = name + ".new";
    for (const std::string& candidate : DirectoryNames()) {
        struct stat info;
        if (SameNameAnyCase(candidate, stale) && lstat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(candidate.c_str());
    }
}

TextReader OpenTextFile(const std::string& name, const char* operation) {
    TextReader reader;
    reader.data = DosReadFile(name, operation);
    reader.name = name;
    reader.operation = operation;
    const std::size_t eof = reader.data.find('\x1A');
    if (eof != std::string::npos) reader.data.resize(eof);
    return reader;
}

bool TextEof(const TextReader& reader) { return reader.pos >= reader.data.size(); }

std::string ReadTextField(TextReader& reader, std::size_t width) {
    std::string field;
    while (field.size() < width && reader.pos < reader.data.size()) {
        const char c = reader.data[reader.pos];
        if (c == '\r' || c == '\n') break;
        field.push_back(c);
        ++reader.pos;
    }
    return field;
}

void SkipTextLine(TextReader& reader) {
    while (reader.pos < reader.data.size()) {
        const char c = reader.data[reader.pos++];
        if (c == '\r') {
            if (reader.pos < reader.data.size() && reader.data[reader.pos] == '\n') ++reader.pos;
            return;
        }
        if (c == '\n') return;
    }
}

std::string ReadTextLine(TextReader& reader, std::size_t width) {
    std::string field = ReadTextField(reader, width);
    SkipTextLine(reader);
    return field;
}

long ReadTextNumber(TextReader& reader) {
    while (reader.pos < reader.data.size() && static_cast<unsigned char>(reader.data[reader.pos]) <= 32)
        ++reader.pos;
    std::string run;
    while (reader.pos < reader.data.size() && static_cast<unsigned char>(reader.data[reader.pos]) > 32 &&
           run.size() < 32)
        run.push_back(reader.data[reader.pos++]);
    if (run.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (run[0] == '+' || run[0] == '-') {
        negative = run[0] == '-';
        i = 1;
    }
    if (i == run.size()) Fail(106, reader.operation, reader.name);
    long long value = 0;
    for (; i < run.size(); ++i) {
        if (run[i] < '0' || run[i] > '9') Fail(106, reader.operation, reader.name);
        value = value * 10 + (run[i] - '0');
        if (value > 2147483648LL) Fail(106, reader.operation, reader.name);
    }
    value = negative ? -value : value;
    if (value > 2147483647LL) Fail(106, reader.operation, reader.name);
    return static_cast<long>(value);
}

void TextWrite(TextWriter& writer, std::string_view text) { writer.data.append(text); }

void TextWriteLn(TextWriter& writer, std::string_view text) {
    writer.data.append(text);
    writer.data.append("\r\n");
}
