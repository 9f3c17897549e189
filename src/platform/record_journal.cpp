/*
 * Packs a journal entry into one string of bytes and reads it back, refusing bytes cut short or
 * changed. JournalImage lays out mark, numbers, records and checksum; ReadJournal picks the layout
 * by the mark, has Whole check lengths and checksum, and only then fills the entry. Both sides and
 * JournalSize rely on the same order and head sizes, so they must change together.
 */
#include "platform/record_journal.h"

namespace {

// The mark, the numbers (little-endian, 8 bytes each), the records, and a
// checksum of all that goes before it.
constexpr std::size_t MarkSize = JournalMarkSize;
constexpr std::string_view JournalMark("RAVNJNL2", MarkSize);
constexpr std::string_view EarlierMark("RAVNJNL1", MarkSize); // offset, size, record
constexpr std::size_t NumberSize = 8;
constexpr std::size_t EarlierHead = MarkSize + 2 * NumberSize;
constexpr std::size_t JournalHead = MarkSize + 3 * NumberSize;

uint64_t Checksum(std::string_view bytes) {
    uint64_t sum = 14695981039346656037ULL; // FNV-1a
    for (const char c : bytes) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return sum;
}

void AppendNumber(std::string& image, uint64_t value) {
    for (std::size_t i = 0; i < NumberSize; ++i) image += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t NumberAt(std::string_view image, std::size_t at) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < NumberSize; ++i)
        value |= static_cast<uint64_t>(static_cast<unsigned char>(image[at + i])) << (8 * i);
    return value;
}

// The image's checksum is right and it holds `records` records of the
// size it gives after a head of `head` bytes.
bool Whole(std::string_view image, std::size_t head, unsigned records) {
    // Keeps the reads of numbers inside the image and the subtraction for room from wrapping below
    // zero.
    if (image.size() < head + NumberSize) return false;
    const uint64_t size = NumberAt(image, MarkSize + NumberSize);
    const std::size_t room = image.size() - head - NumberSize;
    // The division comes first so that a huge size cannot overflow the product. Two records of 100
    // bytes need a room of exactly 200.
    if (size > room / records || size * records != room) return false;
    return Checksum(image.substr(0, image.size() - NumberSize)) == NumberAt(image, image.size() - NumberSize);
}

} // namespace

std::string JournalImage(const JournalEntry& entry) {
    std::string image(JournalMark);
    AppendNumber(image, entry.offset);
    AppendNumber(image, entry.record.size());
    AppendNumber(image, entry.fileSize);
    // Only the new record's size is stored, so the old one must be as long, or Whole refuses the
    // image.
    image += entry.old;
    image += entry.record;
    AppendNumber(image, Checksum(image));
    return image;
}

JournalRead ReadJournal(std::string_view image, JournalEntry& entry) {
    const std::string_view mark = image.substr(0, MarkSize);
    const bool earlier = mark == EarlierMark;
    if (!earlier && mark != JournalMark) return JournalRead::NotWhole;
    if (!Whole(image, earlier ? EarlierHead : JournalHead, earlier ? 1 : 2)) return JournalRead::NotWhole;
    const auto size = static_cast<std::size_t>(NumberAt(image, MarkSize + NumberSize));
    // Reached only for a whole image: on NotWhole the caller's entry stays untouched. The reset
    // leaves old and fileSize empty for the earlier layout.
    entry = JournalEntry{};
    entry.offset = NumberAt(image, MarkSize);
    if (earlier) {
        entry.record = image.substr(EarlierHead, size);
        return JournalRead::EarlierWhole;
    }
    entry.fileSize = NumberAt(image, MarkSize + 2 * NumberSize);
    entry.old = image.substr(JournalHead, size);
    entry.record = image.substr(JournalHead + size, size);
    return JournalRead::Whole;
}

// For records of 100 bytes: 32 + 200 + 8 = 240.
std::size_t JournalSize(std::size_t recordSize) { return JournalHead + 2 * recordSize + NumberSize; }
