// The installed data files, looked for in DataFolders and read whole.
#include "platform/data_files.h"

#include "platform/data_folders.h"
#include "platform/file_steps.h"

namespace {

// Joined as the folder is written (a test's folder may use / on Windows).
std::string JoinedPath(const std::string& folder, const std::string& name) {
    const char separator = folder.find('/') != std::string::npos ? '/' : PathSeparator;
    return folder + separator + name;
}

std::string CannotBeRead(int error) { return "cannot be read (" + ErrorText(error) + ")"; }

} // namespace

std::vector<std::string> DataFolders = DefaultDataFolders();

std::string InstalledDataFile(const std::string& name) {
    for (const std::string& folder : DataFolders) {
        std::string path = JoinedPath(folder, name);
        // A folder this user may not search holds nothing for the run.
        NameFound found;
        if (const int error = FileCalls.lookUp(path, true, found); error == 0) {
            if (found.kind == NameKind::File) return path;
        } else if (!MeansAbsent(error) && !MeansDenied(error)) {
            Fail(DosErrorOf(error, 100), "FindFile", path);
        }
    }
    return {};
}

bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& content, std::string& problem) {
    content.clear();
    problem.clear();
    FileHandle file = NoFile;
    int64_t size = 0;
    if (const int error = FileCalls.open(path, OpenMode::Read, file, size); error != 0) {
        problem = error == NotARegularFile ? "is not a regular file" : CannotBeRead(error);
        return false;
    }
    if (static_cast<uint64_t>(size) > maxBytes)
        problem = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    if (problem.empty()) {
        content.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        while (done < content.size()) {
            std::size_t got = 0;
            const int error =
                FileCalls.read(file, static_cast<int64_t>(done), content.data() + done, content.size() - done, got);
            if (error != 0) {
                problem = CannotBeRead(error);
                break;
            }
            if (got == 0) break; // cut short while read: what is there
            done += got;
        }
        content.resize(done);
    }
    FileCalls.close(file);
    if (!problem.empty()) content.clear();
    return problem.empty();
}
