// Whole files read in place, never through a FIFO or a folder.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos.h"
#include "platform/file_calls_posix.h"
#include "platform/file_helpers_posix.h"

std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation) {
    off_t size = 0;
    const int fd = OpenRegular(DiskNameFor(name, operation), O_RDONLY, operation, name, size, 100);
    // Read in place: into the caller's buffer, then into a string sized
    // from the file, so that no copy of a large file is ever held twice.
    const auto readInto = [&](char* at, std::size_t room) {
        std::size_t got = 0;
        while (got < room) {
            const ssize_t n = CountedRead(fd, at + got, room - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int error = errno;
                CountedClose(fd);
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
    CountedClose(fd);
    return inBuffer;
}

std::string DosReadFile(const std::string& name, const char* operation) {
    std::string data;
    DosReadFileInto(name, nullptr, 0, data, operation);
    return data;
}
