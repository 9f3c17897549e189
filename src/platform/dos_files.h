// Files of the current folder, with DOS names and DOS text semantics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- Files. Names are DOS names in the current directory, found without
// regard to case. Every failure ends the program with the run-time error. A
// name that is not a regular file (a FIFO, a device, a folder) is refused
// with error 5 and never read or written, so nothing waits on it.
bool DosFileExists(const std::string& name);
std::string DosDiskName(const std::string& name); // the existing file's own spelling, else name
struct DosSearch {
    std::vector<std::string> names;
    std::size_t next = 0;
};
bool DosFindFirst(const std::string& pattern, DosSearch& search, std::string& name); // * and ?
bool DosFindNext(DosSearch& search, std::string& name);
uint64_t DosDiskFree(); // bytes free on the current drive; 0 when unknown
long DosFileSize(const std::string& name, const char* operation);
std::string DosReadFile(const std::string& name, const char* operation);
// Reads the file's first `capacity` bytes into buffer and whatever follows
// into rest; returns how many bytes went into buffer.
std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation);
// Writes the file whole: a new file in the same folder, synced, then renamed
// over the old one, so that either the old or the new file is there, whole.
void DosReplaceFile(const std::string& name, std::string_view content, const char* operation);
// Writes one fixed-size record at index (0-based), creating the file when
// absent; the record is on disk (synced) when this returns. A crash or a
// power cut leaves the record old or new, never part of each: one that
// replaces a stored record goes through the journal NAME.jnl first (kept
// beside the file from then on, and written in place), which
// DosFinishRecordWrites plays at the next start.
void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation);
// Finishes the write of a `size`-byte record that an interrupted run left
// half-done on the file, if any; before the file is read. A journal that
// is not played for being none of the file's is named in what this
// returns (else it is empty), and goes all the same.
std::string DosFinishRecordWrites(const std::string& name, std::size_t size);
// Makes the journal of the file's record writes now, while there is room,
// unless it is there: the writes that replace a record then take no new
// room on the disk nor a new name in the folder.
void DosKeepRecordJournal(const std::string& name, std::size_t size);

// Text input with DOS semantics: CR ends a line, an LF after it is skipped,
// Ctrl-Z ends the file.
struct TextReader {
    std::string data;
    std::size_t pos = 0;
    std::string name;
    const char* operation = "";
};
TextReader OpenTextFile(const std::string& name, const char* operation);
bool TextEof(const TextReader& reader);
std::string ReadTextField(TextReader& reader, std::size_t width); // up to line end or width
void SkipTextLine(TextReader& reader);                            // rest of the line and its end
std::string ReadTextLine(TextReader& reader, std::size_t width);  // field, then the rest skipped
long ReadTextNumber(TextReader& reader);                          // 106 when not a number

// Text output collected whole and then written with DosReplaceFile.
struct TextWriter {
    std::string data;
};
void TextWriteLn(TextWriter& writer, std::string_view text = {});

// The copy of the file kept aside under the first free name NAME.suffix,
// NAME.suffix2, ... (never one that exists); its name.
std::string DosKeepCopy(const std::string& name, std::string_view content, const std::string& suffix,
                        const char* operation);
// Cuts the file to `size` bytes, synced.
void DosCutFile(const std::string& name, long size, const char* operation);
// Removes a NAME.new left by an earlier run that ended half-way (a link
// itself, never what it leads to); a folder of that name refuses the start.
void DosRemoveStaleCopy(const std::string& name);
