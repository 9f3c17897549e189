// A prefix list (ZOVIDA.DAT) read as the log reads it, and what it gives a call; so that the
// converter can score calls through the list it replaces and through the one it made.

#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "cty_file.h"

namespace zovida {

struct Score {
  std::string Mult;  // as the log holds it, trailing blanks cut; empty for none
  int Points = 0;
  bool operator==(const Score&) const = default;
};

struct List {
  std::vector<std::string> Prefixes;  // in file order
  std::unordered_map<std::string, Score> First;  // the first entry of each text wins
  std::size_t Longest = 0;

  // The longest leading part of the call that the list holds; the log cuts a call with '/'
  // first, so those are not asked for here.
  Score Find(const std::string& call) const {
    for (std::size_t length = std::min(call.size(), Longest); length > 0; --length) {
      const auto hit = First.find(call.substr(0, length));
      if (hit != First.end()) return hit->second;
    }
    return {};
  }
};

// Lines of at most 255 characters; a line starting with 0-3 holds the points, the multiplier
// name in columns 3-7 and, after its first comma, items each ended by a comma (an item runs on
// into the next line); an item keeps 9 characters; the table holds 3500 entries.
inline List ReadList(const std::string& bytes) {
  constexpr std::size_t LineWidth = 255;
  constexpr std::size_t ItemWidth = 9;
  constexpr std::size_t Room = 3500;
  List list;
  std::string item;
  for (std::string line : cty::Lines(bytes)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(std::min(line.size(), LineWidth));
    if (line.empty() || line[0] < '0' || line[0] > '3') continue;
    std::string mult = line.size() > 2 ? line.substr(2, 5) : std::string();
    mult.erase(mult.find_last_not_of(' ') + 1);
    const std::size_t comma = line.find(',');
    for (std::size_t at = comma == std::string::npos ? 0 : comma + 1; at < line.size(); ++at) {
      const char c = line[at];
      if (c == ' ') continue;
      if (c != ',') {
        if (item.size() < ItemWidth) item += c;
        continue;
      }
      if (list.Prefixes.size() < Room) {
        list.Prefixes.push_back(item);
        if (!item.empty() && list.First.try_emplace(item, Score{mult, line[0] - '0'}).second) {
          list.Longest = std::max(list.Longest, item.size());
        }
      }
      item.clear();
    }
  }
  return list;
}

}  // namespace zovida
