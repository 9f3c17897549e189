#include "platform/record_journal.h"

#include <cstring>
#include <string_view>

namespace {

constexpr char JournalMark[8] = {'R', 'A', 'V', 'N', 'J', 'N', 'L', '1'};
constexpr std::size_t JournalHead = sizeof JournalMark + 2 * sizeof(uint64_t);

uint64_t Checksum(std::string_view bytes) {
    uint64_t sum = 14695981039346656037ULL; // FNV-1a
    for (const char c : bytes) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return sum;
}

void AppendNumber(std::string& image, uint64_t value) { image.append(reinterpret_cast<const char*>(&value), 8); }

uint64_t NumberAt(const std::string& image, std::size_t at) {
    uint64_t value = 0;
    std::memcpy(&value, image.data() + at, 8);
    return value;
}

} // namespace

std::string JournalImage(uint64_t offset, const char* data, std::size_t size) {
    std::string image(JournalMark, sizeof JournalMark);
    AppendNumber(image, offset);
    AppendNumber(image, size);
    image.append(data, size);
    AppendNumber(image, Checksum(image));
    return image;
}

std::size_t JournalSize(std::size_t recordSize) { return JournalHead + recordSize + 8; }

bool ReadJournal(const std::string& image, uint64_t& offset, std::string& record) {
    if (image.size() < JournalHead + 8 || image.compare(0, sizeof JournalMark, JournalMark, 8) != 0) return false;
    const uint64_t size = NumberAt(image, sizeof JournalMark + 8);
    if (size != image.size() - JournalHead - 8) return false;
    if (Checksum(std::string_view(image).substr(0, image.size() - 8)) != NumberAt(image, image.size() - 8))
        return false;
    offset = NumberAt(image, sizeof JournalMark);
    record = image.substr(JournalHead, size);
    return true;
}

