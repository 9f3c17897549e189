// The installed data folder on Windows: the folder of the .exe, where the
// zip puts ZOVIDA.DAT beside it.
#include "platform/data_files.h"

#include <windows.h>

#include "platform/file_calls_windows.h"
#include "platform/file_helpers_windows.h"
#include "platform/utf16_windows.h"

namespace {

std::vector<std::string> DefaultDataFolders() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path too long for the buffer is cut and the buffer's size returned, so that case counts as
    // unknown, like a failure. The list is then empty and InstalledDataFile finds nothing.
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    const std::size_t slash = path.find_last_of(L"\\/");
    // "C:\Ravn\ravnlog.exe" gives "C:\Ravn". A binary in the root gives "C:", which becomes a full
    // path again once InstalledDataFile adds its separator.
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
            // A folder of that name is passed over and the search goes on.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
        } else if (const DWORD error = GetLastError(); !MeansAbsent(error) && error != ERROR_ACCESS_DENIED) {
            Fail(DosErrorOf(error, 100), "FindFile", path);
        }
    }
    return {};
}
