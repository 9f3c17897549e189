// The prefix list ZOVIDA.DAT: loading it, cutting portable calls and finding
// the multiplier and points of a heard call.
#include "scoring/prefix_table.h"

#include <algorithm>

#include "log/log_table.h"
#include "platform/dos.h"
#include "platform/state_resets.h"

PrefixTableState Prefixes;

namespace {

constexpr std::size_t LineWidth = 255;
constexpr std::size_t ItemWidth = 9;
constexpr std::size_t CallWidth = 14;

// Stations at sea and in the air score one point and bring no multiplier.
constexpr std::string_view MobileSuffixes[] = {"MM", "AM"};

bool IsDataLine(std::string_view line) { return !line.empty() && line[0] >= '0' && line[0] <= '3'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Prefix text -> first entry in file order, built once the file is read.
void IndexPrefixTable() {
    for (int i = 0; i < Prefixes.PrefixCount; ++i) {
        const std::string_view prefix = Prefixes.PrefixTable[i].Prefix.view();
        // An empty prefix is never searched for: the shortening stops before it.
        if (prefix.empty()) continue;
        Prefixes.FirstEntry.try_emplace(std::string(prefix), i);
        Prefixes.LongestPrefix = std::max(Prefixes.LongestPrefix, prefix.size());
    }
}

} // namespace

void ResetPrefixTable() { Prefixes = PrefixTableState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetPrefixTable);
} // namespace

PrefixTableLoad LoadPrefixTable(const std::string& path) {
    ResetPrefixTable();
    Prefixes.PrefixTable.reserve(MaxPrefixes);
    PrefixTableLoad load;
    // An item runs on over the end of a data line into the next one.
    std::string item;
    TextReader file = OpenTextFile(path, "LoadPrefixTable");
    while (!TextEof(file)) {
        const std::string line = ReadTextLine(file, LineWidth);
        if (line.size() >= 2 && line[1] == '#') load.Headings.push_back(line);
        if (!IsDataLine(line)) continue;
        const std::size_t comma = line.find(',');
        const std::size_t start = comma == std::string::npos ? 0 : comma + 1;
        const std::string multName = line.size() > 2 ? line.substr(2, 5) : std::string();
        for (std::size_t i = start; i < line.size(); ++i) {
            const char c = line[i];
            if (c == ' ') continue;
            if (c != ',') {
                if (item.size() < ItemWidth) item.push_back(c);
                continue;
            }
            if (Prefixes.PrefixTable.size() < static_cast<std::size_t>(MaxPrefixes)) {
                PrefixEntry entry{};
                entry.PointsCode = line[0];
                entry.MultName = multName;
                entry.Prefix = item;
                Prefixes.PrefixTable.push_back(entry);
            } else {
                ++load.Dropped;
            }
            item.clear();
        }
    }
    Prefixes.PrefixCount = static_cast<int>(Prefixes.PrefixTable.size());
    IndexPrefixTable();
    load.Installed = Prefixes.PrefixCount;
    return load;
}

bool CutPortableCall(std::string_view call, std::string& text) {
    call = call.substr(0, CallWidth);
    const std::size_t slash = call.find('/');
    const std::string_view left = call.substr(0, slash);
    const std::string_view right = slash == std::string_view::npos ? std::string_view() : call.substr(slash + 1);
    // Nothing after the slash (G3ABC/) reads as the call before it.
    if (left.size() <= right.size() || right.empty() || right == "QRP") {
        text = left;
        return true;
    }
    if (std::find(std::begin(MobileSuffixes), std::end(MobileSuffixes), right) != std::end(MobileSuffixes))
        return false;
    if (right.size() >= 2) {
        text = right;
        return true;
    }
    text = left;
    if (IsDigit(right[0])) {
        // The call area moves: G3ABC/2 is looked up as G2ABC.
        std::size_t at = text.size() - 1;
        for (std::size_t i = 1; i < text.size(); ++i)
            if (IsDigit(text[i])) {
                at = i;
                break;
            }
        text[at] = right[0];
    }
    return true;
}

int FindPrefixEntry(std::string_view text) {
    for (std::size_t length = std::min(text.size(), Prefixes.LongestPrefix); length > 0; --length) {
        const auto found = Prefixes.FirstEntry.find(text.substr(0, length));
        if (found != Prefixes.FirstEntry.end()) return found->second;
    }
    return -1;
}

PrefixScore ScoreByPrefix(std::string_view call) {
    std::string text(call);
    if (text.find('/') != std::string::npos) {
        std::string cut;
        if (!CutPortableCall(text, cut)) return {{}, 1};
        text = cut;
    }
    const int found = FindPrefixEntry(text);
    if (found < 0) return {};
    const PrefixEntry& match = Prefixes.PrefixTable[found];
    return {match.MultName.str(), static_cast<uint8_t>(match.PointsCode - '0')};
}

void LookupPrefix(int index) {
    QsoRecord& entry = LogEntry(index);
    const PrefixScore score = ScoreByPrefix(entry.Call.view());
    entry.Mult = score.Mult;
    entry.Points = score.Points;
}
