// The installed data folder on Windows: the folder of the .exe, where the
// zip puts ZOVIDA.DAT beside it.
#include <windows.h>

#include "platform/data_folders.h"
#include "windows/utf16.h"

std::vector<std::string> DefaultDataFolders() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    const std::size_t slash = path.find_last_of(L"\\/");
    return {slash == std::wstring::npos ? std::string(".") : Utf8Of(path.substr(0, slash))};
}
