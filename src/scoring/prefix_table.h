// The prefix table read from ZOVIDA.DAT: prefix -> multiplier name, points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/short_string.h"

struct PrefixEntry {
    char PointsCode;          // '0'..'3'
    ShortString<5> MultName;  // columns 3-7 of its line
    ShortString<9> Prefix;
};

constexpr int MaxPrefixes = 3500;

struct PrefixTableState {
    std::vector<PrefixEntry> PrefixTable; // in file order
    int PrefixCount = 0;
};
extern PrefixTableState Prefixes;

void LoadPrefixTable();
// Sets Mult and Points of log entry index from its Call.
void LookupPrefix(int index);
// The text to look up for a call holding "/"; false for a mobile suffix
// (the entry then gets 1 point and no multiplier).
bool CutPortableCall(std::string_view call, std::string& text);
void ResetPrefixTable();
