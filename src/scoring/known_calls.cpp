// The known-calls database: MASTER.SCP read and checked, and the index of
// its calls by trigram, built in two passes over the calls (count, fill).
#include "scoring/known_calls.h"

#include <algorithm>
#include <array>
#include <strings.h>

#include "platform/data_files.h"
#include "platform/state_resets.h"

KnownCallsState KnownCalls;

namespace {

constexpr int NoCode = -1;
constexpr int MaxFound = 32; // more than the panel's 28 cells

// Character -> code (A-Z 0-25, 0-9 26-35, / 36), a small letter as its
// capital, NoCode for the rest: a table, for the characters of a file come
// in no order a branch could guess.
constexpr std::array<int8_t, 256> Codes = [] {
    std::array<int8_t, 256> codes{};
    codes.fill(NoCode);
    for (int c = 'A'; c <= 'Z'; ++c) codes[c] = codes[c - 'A' + 'a'] = static_cast<int8_t>(c - 'A');
    for (int c = '0'; c <= '9'; ++c) codes[c] = static_cast<int8_t>(26 + c - '0');
    codes['/'] = 36;
    return codes;
}();

int CodeOf(char c) { return Codes[static_cast<uint8_t>(c)]; }

// The trigram at the start of `at`, whose three characters are all codes.
uint32_t TrigramAt(const char* at) {
    return static_cast<uint32_t>((CodeOf(at[0]) * 37 + CodeOf(at[1])) * 37 + CodeOf(at[2]));
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// "1 call", "2 calls".
std::string Counted(long count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The calls kept so far, for dropping a line that repeats one: an open table
// of their offsets + 1 (0 a free slot), never more than half full. Not an
// unordered_set: its nodes would more than double the database's peak
// memory at start-up.
struct SeenCalls {
    std::vector<uint32_t> slots;
    std::size_t mask = 0;
};

SeenCalls SeenTableFor(std::size_t lines) {
    std::size_t size = 1;
    while (size < 2 * lines) size <<= 1;
    return {std::vector<uint32_t>(size, 0), size - 1};
}

// True, and `call` (at `offset` of `calls`, ended by '\n') noted, when no
// call kept before is the same.
bool FirstTime(SeenCalls& seen, const std::string& calls, std::size_t offset, std::string_view call) {
    for (std::size_t slot = std::hash<std::string_view>{}(call) & seen.mask;; slot = (slot + 1) & seen.mask) {
        const uint32_t entry = seen.slots[slot];
        if (entry == 0) {
            seen.slots[slot] = static_cast<uint32_t>(offset + 1);
            return true;
        }
        const std::size_t other = entry - 1;
        if (calls.compare(other, call.size(), call) == 0 && calls[other + call.size()] == '\n') return false;
    }
}

// The lines of `content` made calls in place: the kept calls, each ended by
// '\n' and each once, stand at its start afterwards (a call never grows, so
// writing stays behind reading). Counts the calls and the skipped lines;
// false when there are more lines than allowed.
bool KeepCalls(std::string& content, long& calls, long& skipped) {
    // Every line ended, the last one too, so that no call outgrows its line.
    if (!content.empty() && content.back() != '\n') content.push_back('\n');
    const auto lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
    if (lines > static_cast<std::size_t>(KnownCallsMaxLines)) return false;
    SeenCalls seen = SeenTableFor(lines);
    std::size_t write = 0;
    for (std::size_t read = 0; read < content.size();) {
        const std::size_t end = content.find('\n', read);
        std::size_t first = read;
        std::size_t last = end;
        while (first < last && Blank(content[first])) ++first;
        while (last > first && Blank(content[last - 1])) --last;
        read = end + 1;
        if (first == last || content[first] == '#') continue;
        bool good = last - first <= KnownCallMaxLength;
        for (std::size_t i = first; good && i < last; ++i) good = CodeOf(content[i]) != NoCode;
        if (!good) {
            ++skipped;
            continue;
        }
        const std::size_t start = write;
        for (std::size_t i = first; i < last; ++i) content[write++] = Upper(content[i]);
        content[write++] = '\n';
        if (!FirstTime(seen, content, start, std::string_view(content).substr(start, last - first))) {
            write = start;
            continue;
        }
        ++calls;
    }
    content.resize(write);
    return true;
}

// Calls `visit` with each distinct trigram of each call and the call's
// offset, the trigram rolled on from character to character.
template <typename Visit>
void ForEachTrigram(const std::string& calls, Visit visit) {
    std::array<uint32_t, KnownCallMaxLength> seen{};
    std::size_t count = 0;
    std::size_t callStart = 0;
    std::size_t length = 0;
    uint32_t trigram = 0;
    for (std::size_t at = 0; at < calls.size(); ++at) {
        if (calls[at] == '\n') {
            callStart = at + 1;
            length = count = 0;
            continue;
        }
        trigram = trigram % (37 * 37) * 37 + static_cast<uint32_t>(CodeOf(calls[at]));
        if (++length < 3) continue;
        if (std::find(seen.begin(), seen.begin() + count, trigram) != seen.begin() + count) continue;
        seen[count++] = trigram;
        visit(trigram, callStart);
    }
}

void BuildIndex() {
    const std::string& calls = KnownCalls.Calls;
    std::vector<uint32_t>& start = KnownCalls.ListStart;
    start.assign(TrigramCount + 1, 0);
    ForEachTrigram(calls, [&](uint32_t trigram, std::size_t) { ++start[trigram + 1]; });
    for (std::size_t t = 1; t <= TrigramCount; ++t) start[t] += start[t - 1];
    KnownCalls.Postings.resize(start[TrigramCount]);
    // Filling moves each list's start to its end, that is to the next
    // list's start; one shift puts them back.
    ForEachTrigram(calls, [&](uint32_t trigram, std::size_t offset) {
        KnownCalls.Postings[start[trigram]++] = static_cast<uint32_t>(offset);
    });
    std::copy_backward(start.begin(), start.end() - 1, start.end());
    start[0] = 0;
}

// A call is a few characters: a look at each costs less than a call of
// memchr.
std::string_view CallAt(uint32_t offset) {
    const char* const start = KnownCalls.Calls.data() + offset;
    const char* end = start;
    while (*end != '\n') ++end;
    return {start, static_cast<std::size_t>(end - start)};
}

} // namespace

void ResetKnownCalls() { KnownCalls = KnownCallsState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetKnownCalls);
} // namespace

std::string BuildKnownCalls(std::string content, const std::string& source) {
    ResetKnownCalls();
    if (content.size() > KnownCallsMaxBytes)
        return "is larger than " + std::to_string(KnownCallsMaxBytes >> 20) + " MiB";
    // The byte order mark a Windows editor writes would spoil the first call.
    if (content.starts_with(ByteOrderMark)) content.erase(0, ByteOrderMark.size());
    long calls = 0;
    long skipped = 0;
    if (!KeepCalls(content, calls, skipped))
        return "has more than " + std::to_string(KnownCallsMaxLines) + " lines";
    // Without a call the panel would show nothing but take the band/mode
    // panel's place: no database is the same, and says so.
    if (calls == 0) return skipped == 0 ? "holds no call" : "holds no call (" + Counted(skipped, "line") + " skipped)";
    KnownCalls.Calls = std::move(content);
    KnownCalls.CallCount = calls;
    KnownCalls.SkippedLines = skipped;
    KnownCalls.Source = source;
    BuildIndex();
    KnownCalls.Loaded = true;
    return {};
}

std::string ReadKnownCalls(const std::string& path) {
    std::string content;
    std::string problem;
    if (!ReadDataFile(path, KnownCallsMaxBytes, content, problem)) {
        ResetKnownCalls();
        return problem;
    }
    return BuildKnownCalls(std::move(content), path);
}

std::string KnownCallsSummary() {
    std::string line = std::string(KnownCallsFileName) + ": " + Counted(KnownCalls.CallCount, "call") + " (" +
                       Counted(KnownCalls.SkippedLines, "line") + " skipped)";
    if (strcasecmp(KnownCalls.Source.c_str(), KnownCallsFileName) != 0) line += ", from " + KnownCalls.Source;
    return line;
}

int FindKnownCalls(std::string_view text, std::span<const std::string_view> exclude, std::string_view* found,
                   int limit) {
    limit = std::min(limit, MaxFound);
    if (!KnownCalls.Loaded || text.size() < 3 || limit <= 0) return 0;
    if (std::any_of(text.begin(), text.end(), [](char c) { return CodeOf(c) == NoCode; })) return 0;
    // Every call holding the text holds each of its trigrams: the calls in
    // both of the two shortest lists are the ones to look at, found by
    // going through the shortest and keeping step in the other (both are in
    // file order), which reads far fewer calls than the shortest alone.
    struct List {
        uint32_t trigram = UINT32_MAX;
        const uint32_t* begin = nullptr;
        const uint32_t* end = nullptr;
        std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    };
    List shortest, second;
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        const uint32_t trigram = TrigramAt(text.data() + at);
        const List list{trigram, KnownCalls.Postings.data() + KnownCalls.ListStart[trigram],
                        KnownCalls.Postings.data() + KnownCalls.ListStart[trigram + 1]};
        if (trigram == shortest.trigram || trigram == second.trigram) continue; // the same one again
        if (shortest.begin == nullptr || list.size() < shortest.size()) {
            second = shortest;
            shortest = list;
        } else if (second.begin == nullptr || list.size() < second.size()) {
            second = list;
        }
    }
    const uint32_t* other = second.begin;
    int beginning = 0;
    std::array<std::string_view, MaxFound> rest; // the calls holding it further in
    int further = 0;
    for (const uint32_t* posting = shortest.begin; posting != shortest.end && beginning < limit; ++posting) {
        if (other != nullptr) {
            while (other != second.end && *other < *posting) ++other;
            if (other == second.end) break;
            if (*other != *posting) continue;
        }
        const std::string_view call = CallAt(*posting);
        const std::size_t at = call.find(text);
        if (at == std::string_view::npos) continue;
        if (std::find(exclude.begin(), exclude.end(), call) != exclude.end()) continue;
        if (at == 0) found[beginning++] = call;
        else if (further < limit) rest[further++] = call;
    }
    const int taken = std::min(further, limit - beginning);
    std::copy_n(rest.begin(), taken, found + beginning);
    return beginning + taken;
}
