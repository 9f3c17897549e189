// DOS files in the current directory: names found without regard to case,
// whole-file reads, records written in place and synced, files replaced by
// writing a new one and renaming it over the old.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "platform/dos.h"

DosFaultPlan DosFaults;

namespace {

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

// Writes the bytes (at most `limit` of them succeed); 0, or the DOS error.
int WriteAll(int fd, const char* data, std::size_t size, std::size_t limit) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = std::min(size - done, limit - std::min(limit, done));
        if (chunk == 0) return 101;
        const ssize_t n = write(fd, data + done, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return errno == ENOSPC ? 101 : DosErrorOf(errno, 101);
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes the bytes of the file `name` (cut short by a planned fault), syncs
// and closes fd; 0, or the DOS error.
int WriteSyncClose(int fd, const std::string& name, const char* data, std::size_t size) {
    const std::size_t limit = FaultHits(name) ? DosFaults.failAfterBytes : size;
    int error = WriteAll(fd, data, size, limit);
    if (error == 0 && fsync(fd) != 0) error = 101;
    if (close(fd) != 0 && error == 0) error = 101;
    return error;
}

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

std::string DosReadFile(const std::string& name, const char* operation) {
    const int fd = open(DosDiskName(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(DosErrorOf(errno, 100), operation, name);
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            Fail(100, operation, name);
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return data;
}

void DosReplaceFile(const std::string& name, std::string_view content, const char* operation) {
    const std::string target = DosDiskName(name);
    const std::string temporary = target + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail(DosErrorOf(errno, 101), operation, name);
    int error = WriteSyncClose(fd, name, content.data(), content.size());
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = DosErrorOf(errno, 101);
    if (error != 0) {
        unlink(temporary.c_str()); // the old file stays as it was
        Fail(error, operation, name);
    }
    // The rename itself is on disk once the folder is synced.
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation) {
    const int fd = open(DosDiskName(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) Fail(DosErrorOf(errno, 101), operation, name);
    if (lseek(fd, static_cast<off_t>(index) * static_cast<off_t>(size), SEEK_SET) < 0) {
        close(fd);
        Fail(101, operation, name);
    }
    const int error = WriteSyncClose(fd, name, static_cast<const char*>(data), size);
    if (error != 0) Fail(error, operation, name);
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
