// The known contest calls (MASTER.SCP: one call a line, '#' lines are
// comments), indexed once at start-up by the calls' three-character pieces,
// so that the calls containing a typed text are found without a scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Three characters of A-Z, 0-9 and '/' in base 37.
constexpr std::size_t TrigramCount = 37 * 37 * 37;

struct KnownCallsState {
    bool Loaded = false;
    // The calls, each ended by '\n', in file order.
    std::string Calls;
    // Trigram t's calls are Postings[ListStart[t] .. ListStart[t + 1]): the
    // offsets in Calls of the calls holding t, in file order, each once.
    std::vector<uint32_t> ListStart;
    std::vector<uint32_t> Postings;
    long CallCount = 0; // each call once
    long SkippedLines = 0;
    std::string Source; // the name it was read under
};
extern KnownCallsState KnownCalls;

// The database's name in the contest folder (found without regard to case).
constexpr const char* KnownCallsFileName = "MASTER.SCP";
// Larger files are refused whole: a wrong file named by mistake.
constexpr std::size_t KnownCallsMaxBytes = 8u << 20;
constexpr long KnownCallsMaxLines = 500000;
// A longer line cannot be a call of the log's 14-character fields.
constexpr std::size_t KnownCallMaxLength = 14;

void ResetKnownCalls();
// Builds the database from a file's bytes; "" when it was taken, otherwise
// why it was refused (and no database is kept). A byte order mark at the
// start is skipped; lines are upper-cased and trimmed (CR LF or LF); a line
// with a character other than A-Z, 0-9 and '/', or longer than a call field,
// is skipped and counted; blank and '#' lines and a call already kept are
// neither. A file that holds no call is refused.
std::string BuildKnownCalls(std::string content, const std::string& source);
// Reads the file at `path` and builds the database from it; "" or why not.
std::string ReadKnownCalls(const std::string& path);
// The start-up line: "MASTER.SCP: N calls (M lines skipped)", "1 call" and
// "1 line" for one.
std::string KnownCallsSummary();

// The known calls that contain `text` and are none of `exclude`, at most
// `limit` of them into `found`: those beginning with the text first, then
// the rest, each group in file order. Their number.
int FindKnownCalls(std::string_view text, std::span<const std::string_view> exclude, std::string_view* found,
                   int limit);
