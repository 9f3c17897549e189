// The journal of a record write, written beside the file (NAME.jnl) before
// a stored record is replaced: the record's place, the size of the file,
// the record it replaces and the new one, and a checksum, so that a journal
// cut short is told from a whole one, and one of another file (which would
// find neither record at that place) from one of this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct JournalEntry {
    uint64_t offset = 0;   // the record's place in the file
    uint64_t fileSize = 0; // the file's size as the journal was written
    std::string old;       // the record it replaces (none in an earlier version's)
    std::string record;    // the new one
};

enum class JournalRead {
    NotWhole, // cut short, or no journal at all
    Whole,
    // Whole, as the first version wrote it: the place and the new record
    // alone, nothing to tell the file it belongs to.
    EarlierWhole,
};

// Wiped (zeros) once the journal's record is on disk: the file is then no
// whole journal, and is kept for the next.
constexpr std::size_t JournalMarkSize = 8;

std::string JournalImage(const JournalEntry& entry);
JournalRead ReadJournal(std::string_view image, JournalEntry& entry);
// The size of the journal of one record of `recordSize` bytes: a larger
// file is no journal of this program's.
std::size_t JournalSize(std::size_t recordSize);
