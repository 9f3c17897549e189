// A whole file read in place, whatever reads its bytes: into the caller's
// buffer first, then into a string sized from the file, so that no copy
// of a large file is ever held twice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// readInto(at, room) reads up to room bytes to at and gives how many came
// (fewer only at the file's end); size is what the file said it holds.
// Returns how many bytes went into buffer; what follows is in rest.
template <class ReadInto>
std::size_t ReadInPlace(ReadInto readInto, void* buffer, std::size_t capacity, int64_t size, std::string& rest) {
    const std::size_t inBuffer = readInto(static_cast<char*>(buffer), capacity);
    rest.clear();
    if (inBuffer == capacity) {
        // One byte more than the file is said to hold, to see its end (or
        // that it grew meanwhile).
        const auto expected = static_cast<std::size_t>(std::max<int64_t>(size, 0));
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
    return inBuffer;
}
