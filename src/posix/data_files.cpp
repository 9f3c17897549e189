// The installed data folder, found from the running binary (/proc/self/exe)
// and from the prefix the build was configured for.
#include "platform/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data_dir.h"
#include "posix/file_calls.h"
#include "posix/file_helpers.h"

namespace {

// Finds a data file by name in an ordered list of folders and reads it whole under a size cap. The
// list is built once, during static initialization, with the folder beside the binary ahead of the
// configured one, so the first match wins. The two steps report trouble differently: a lookup
// error other than absence or a denied folder ends the run through Fail, while a failed read comes
// back as text in `problem` for the caller to handle.
std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The binary's own path, links resolved; "" when the system does not say.
std::string RunningBinary() {
    // readlink cuts a long path without an error and adds no terminator, so a result that fills
    // the buffer counts as unknown.
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

std::vector<std::string> DefaultDataFolders() {
    std::vector<std::string> folders;
    const std::string binary = RunningBinary();
    if (!binary.empty()) {
        // /usr/bin/x gives /usr and then /usr/share/ravnlog; /bin/x gives "/", blanked so that the
        // path does not start with two slashes.
        const std::string prefix = ParentOf(ParentOf(binary));
        folders.push_back((prefix == "/" ? "" : prefix) + "/share/ravnlog");
    }
    if (std::find(folders.begin(), folders.end(), RAVN_DATA_DIR) == folders.end())
        folders.emplace_back(RAVN_DATA_DIR);
    return folders;
}

} // namespace

std::vector<std::string> DataFolders = DefaultDataFolders();

std::string InstalledDataFile(const std::string& name) {
    for (const std::string& folder : DataFolders) {
        std::string path = folder;
        path.append("/").append(name);
        // A folder this user may not search holds nothing for the run.
        struct stat info;
        // stat follows links, so a link to a regular file counts; a folder of that name is passed
        // over and the search goes on.
        if (CountedStat(path.c_str(), &info) == 0) {
            if (S_ISREG(info.st_mode)) return path;
        } else if (!MeansAbsent(errno) && errno != EACCES) {
            Fail(DosErrorOf(errno, 100), "FindFile", path);
        }
    }
    return {};
}

bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& content, std::string& problem) {
    content.clear();
    // Opened without waiting (a FIFO would wait for a writer).
    const int fd = CountedOpen(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info;
    problem.clear();
    if (CountedFstat(fd, &info) != 0) problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (!S_ISREG(info.st_mode)) problem = "is not a regular file";
    else if (static_cast<uint64_t>(info.st_size) > maxBytes)
        problem = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    if (problem.empty()) {
        // The size taken from fstat fixes how much is read: bytes appended later are left out, and
        // an empty file skips the loop.
        content.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < content.size()) {
            const ssize_t n = CountedRead(fd, content.data() + got, content.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = std::string("cannot be read (") + std::strerror(errno) + ")";
                break;
            }
            if (n == 0) break; // cut short while read: what is there
            got += static_cast<std::size_t>(n);
        }
        content.resize(got);
    }
    CountedClose(fd);
    // A read that fails midway hands back no partial content.
    if (!problem.empty()) content.clear();
    return problem.empty();
}
