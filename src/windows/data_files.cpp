// The installed data folder on Windows: the folder of the .exe, where the
// zip puts ZOVIDA.DAT beside it.
#include "platform/data_files.h"

#include <windows.h>

#include <algorithm>

#include "windows/file_calls.h"
#include "windows/file_helpers.h"
#include "windows/utf16.h"

namespace {

// Finds the installed data file and reads it into memory with a cap on its size. InstalledDataFile
// walks the global DataFolders, filled once at start-up from the path of the running .exe, and
// returns the first match that is not a folder; ReadDataFile then takes a path from its caller.
// The two report trouble differently: an unexpected lookup error goes to Fail, which does not
// return, while a failed read returns false with a phrase in `problem`.
std::vector<std::string> DefaultDataFolders() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path too long for the buffer is cut and n comes back as the buffer size, so n >=
    // path.size() means an unusable name. The empty list then makes InstalledDataFile find
    // nothing.
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    const std::size_t slash = path.find_last_of(L"\\/");
    return {slash == std::wstring::npos ? std::string(".") : Utf8Of(path.substr(0, slash))};
}

} // namespace

std::vector<std::string> DataFolders = DefaultDataFolders();

std::string InstalledDataFile(const std::string& name) {
    for (const std::string& folder : DataFolders) {
        // Joined as the folder is written (a test's folder may use /).
        std::string path = folder;
        path.append(folder.find('/') != std::string::npos ? "/" : "\\").append(name);
        // A folder this user may not search holds nothing for the run.
        const DWORD attributes = CountedFileAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // A folder bearing the file's name does not end the search: the next data folder is
            // tried.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
        } else if (const DWORD error = GetLastError(); !MeansAbsent(error) && error != ERROR_ACCESS_DENIED) {
            Fail(DosErrorOf(error, 100), "FindFile", path);
        }
    }
    return {};
}

namespace {

std::string ReasonOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return "Permission denied";
    default: return "Windows error " + std::to_string(error);
    }
}

} // namespace

bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& content, std::string& problem) {
    content.clear();
    problem.clear();
    // Looked up before the open because CreateFileW refuses a folder with "access denied", which
    // would be reported as a permission problem. A failed lookup is passed over here: the open
    // below gives the reason.
    const DWORD attributes = CountedFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        problem = "is not a regular file";
        return false;
    }
    const HANDLE file = CountedCreateFile(path, GENERIC_READ, ShareForReading, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        problem = "cannot be read (" + ReasonOf(GetLastError()) + ")";
        return false;
    }
    int64_t size = 0;
    // The first check that fails sets `problem`, and that skips the read. A file of exactly
    // maxBytes is still accepted.
    if (GetFileType(file) != FILE_TYPE_DISK) problem = "is not a regular file";
    else if (!CountedFileSize(file, size)) problem = "cannot be read (" + ReasonOf(GetLastError()) + ")";
    else if (static_cast<uint64_t>(size) > maxBytes)
        problem = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    if (problem.empty()) {
        content.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        while (got < content.size()) {
            DWORD n = 0;
            // At most 1 MiB is asked for at a time, so the count fits a DWORD whatever the size: a
            // file of 2.5 MiB takes reads of 1, 1 and 0.5 MiB.
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - got, 1 << 20));
            if (!CountedReadFile(file, content.data() + got, chunk, n)) {
                problem = "cannot be read (" + ReasonOf(GetLastError()) + ")";
                break;
            }
            if (n == 0) break; // cut short while read: what is there
            got += n;
        }
        content.resize(got);
    }
    CountedCloseHandle(file);
    // A read that broke off midway leaves no partial content to the caller.
    if (!problem.empty()) content.clear();
    return problem.empty();
}
