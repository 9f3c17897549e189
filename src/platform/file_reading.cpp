// Whole files read in place, never through a FIFO or a folder.
#include "platform/dos.h"
#include "platform/file_steps.h"
#include "platform/read_in_place.h"

// Fail does not return, so the handle is closed on both ways out: inside the lambda before a read
// error is reported, and here at the end once ReadInPlace is done.
std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation) {
    int64_t size = 0;
    const FileHandle file = OpenRegular(DiskNameFor(name, operation), OpenMode::Read, operation, name, size, 100);
    int64_t offset = 0;
    // Fills `room` unless the file ends first, so a smaller count means the end was reached.
    // `offset` outlives each call: after one that read 512 bytes the next starts at 512.
    const auto readInto = [&](char* at, std::size_t room) {
        std::size_t done = 0;
        while (done < room) {
            std::size_t got = 0;
            if (const int error = FileCalls.read(file, offset, at + done, room - done, got); error != 0) {
                FileCalls.close(file);
                Fail(DosErrorOf(error, 100), operation, name);
            }
            if (got == 0) break;
            done += got;
            offset += static_cast<int64_t>(got);
        }
        return done;
    };
    const std::size_t inBuffer = ReadInPlace(readInto, buffer, capacity, size, rest);
    FileCalls.close(file);
    return inBuffer;
}
