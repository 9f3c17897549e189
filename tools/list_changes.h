// What a new prefix list changes against the one it replaces: every call of a sample scored
// through both, as the log would score it. A country file that lost a line of prefixes is still
// well-formed, and only the calls that then score nothing (or another entity) show it.

#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "prefix_list.h"

namespace zovida {

struct Change {
  std::string Call;
  Score Old;
  Score New;
};

struct Changes {
  std::size_t Calls = 0;
  std::size_t Mult = 0;    // another multiplier, or none
  std::size_t Points = 0;  // the same multiplier, other points
  std::vector<Change> Examples;  // the first met, a few of each way of changing
};

inline Changes Compare(const List& old, const List& updated, const std::vector<std::string>& calls,
                       std::size_t examples) {
  Changes changes;
  constexpr int PerWay = 3;
  std::map<std::tuple<std::string, std::string, int, int>, int> ways;
  for (const std::string& call : calls) {
    if (call.find('/') != std::string::npos) continue;
    ++changes.Calls;
    const Score before = old.Find(call);
    const Score after = updated.Find(call);
    if (before == after) continue;
    ++(before.Mult != after.Mult ? changes.Mult : changes.Points);
    if (changes.Examples.size() < examples &&
        ++ways[{before.Mult, after.Mult, before.Points, after.Points}] <= PerWay) {
      changes.Examples.push_back({call, before, after});
    }
  }
  return changes;
}

inline std::string Describe(const Changes& changes, const std::string& sample) {
  const auto score = [](const Score& s) {
    char text[16];
    std::snprintf(text, sizeof text, "%-5s %d", s.Mult.empty() ? "none" : s.Mult.c_str(), s.Points);
    return std::string(text);
  };
  std::string out = std::to_string(changes.Mult + changes.Points) + " of " + std::to_string(changes.Calls) +
                    " " + sample + " score otherwise than by the old list (" + std::to_string(changes.Mult) +
                    " another multiplier, " + std::to_string(changes.Points) + " other points only)";
  if (changes.Examples.empty()) return out + "\n";
  out += ", e.g.:\n";
  for (const Change& change : changes.Examples) {
    char line[64];
    std::snprintf(line, sizeof line, "  %-13s %s -> %s\n", change.Call.c_str(), score(change.Old).c_str(),
                  score(change.New).c_str());
    out += line;
  }
  return out;
}

}  // namespace zovida
