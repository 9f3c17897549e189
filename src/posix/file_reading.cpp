// Whole files read in place, never through a FIFO or a folder.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos.h"
#include "posix/file_calls.h"
#include "posix/file_helpers.h"
#include "platform/read_in_place.h"

// Opens the named file read-only and gives ReadInPlace a callback that reads on from the
// descriptor's current position, so successive calls continue through the file; ReadInPlace's
// count is returned.
std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation) {
    off_t size = 0;
    const int fd = OpenRegular(DiskNameFor(name, operation), O_RDONLY, operation, name, size, 100);
    const auto readInto = [&](char* at, std::size_t room) {
        std::size_t got = 0;
        while (got < room) {
            // A read may return less than asked: with room 10 and 4 bytes got, the next asks for 6
            // at at + 4.
            const ssize_t n = CountedRead(fd, at + got, room - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // Saved first, since closing may overwrite errno.
                const int error = errno;
                CountedClose(fd);
                Fail(DosErrorOf(error, 100), operation, name);
            }
            // End of file before room is full gives a short count, not an error.
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    const std::size_t inBuffer = ReadInPlace(readInto, buffer, capacity, size, rest);
    CountedClose(fd);
    return inBuffer;
}
