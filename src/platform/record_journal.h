// The journal of a record write: the record's place, its bytes and a
// checksum, so that a journal cut short is told from a whole one. Written
// beside the file (NAME.jnl) before a stored record is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string JournalImage(uint64_t offset, const char* data, std::size_t size);
// The size of the journal of one record of `recordSize` bytes: a larger
// file is no journal of this program's.
std::size_t JournalSize(std::size_t recordSize);
// The record and its place, when the journal is whole.
bool ReadJournal(const std::string& image, uint64_t& offset, std::string& record);
