// The prefix table read from ZOVIDA.DAT: prefix -> multiplier name, points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "log/short_string.h"

struct PrefixEntry {
    char PointsCode;          // '0'..'3'
    ShortString<5> MultName;  // columns 3-7 of its line
    ShortString<9> Prefix;
};

constexpr int MaxPrefixes = 3500;

struct PrefixTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct PrefixTableState {
    std::vector<PrefixEntry> PrefixTable; // in file order
    int PrefixCount = 0;
    // Prefix text -> position (0-based) of its first entry in file order, so
    // that a lookup finds what a scan of the table from the top would find.
    std::unordered_map<std::string, int, PrefixTextHash, std::equal_to<>> FirstEntry;
    std::size_t LongestPrefix = 0;
};
extern PrefixTableState Prefixes;

// The list's name in the contest folder.
constexpr const char* PrefixFileName = "ZOVIDA.DAT";

// What a load found, for the start-up lines: the heading lines (those whose
// second character is "#"), the entries taken and those the full table had
// no room for.
struct PrefixTableLoad {
    std::vector<std::string> Headings;
    int Installed = 0;
    long Dropped = 0;
};
// Reads the list from `path` (the folder's own ZOVIDA.DAT, or an installed one).
PrefixTableLoad LoadPrefixTable(const std::string& path = PrefixFileName);
// The multiplier name and points of a call by the list: a mobile suffix
// gives 1 point and no multiplier, a call of no known prefix nothing.
struct PrefixScore {
    std::string Mult;
    uint8_t Points = 0;
};
PrefixScore ScoreByPrefix(std::string_view call);
// Sets Mult and Points of log entry index from its Call.
void LookupPrefix(int index);
// The text to look up for a call holding "/"; false for a mobile suffix
// (the entry then gets 1 point and no multiplier).
bool CutPortableCall(std::string_view call, std::string& text);
// The entry (0-based) whose prefix is the longest leading part of text, -1
// when none is; what LookupPrefix uses once the call is cut.
int FindPrefixEntry(std::string_view text);
void ResetPrefixTable();
