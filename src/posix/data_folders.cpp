// The installed data folders, found from the running binary (/proc/self/exe)
// and from the prefix the build was configured for.
#include <unistd.h>

#include <algorithm>

#include "data_dir.h"
#include "platform/data_folders.h"

namespace {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The binary's own path, links resolved; "" when the system does not say.
std::string RunningBinary() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

} // namespace

std::vector<std::string> DefaultDataFolders() {
    std::vector<std::string> folders;
    const std::string binary = RunningBinary();
    if (!binary.empty()) {
        const std::string prefix = ParentOf(ParentOf(binary));
        folders.push_back((prefix == "/" ? "" : prefix) + "/share/ravnlog");
    }
    if (std::find(folders.begin(), folders.end(), RAVN_DATA_DIR) == folders.end())
        folders.emplace_back(RAVN_DATA_DIR);
    return folders;
}
