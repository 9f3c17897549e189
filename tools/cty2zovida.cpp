// cty2zovida: turns a contest country file (CTY.DAT format) into the prefix list ZOVIDA.DAT.
//
//   build/cty2zovida CTY.DAT > ZOVIDA.DAT
//
// The log looks a call up by its longest leading part that stands in ZOVIDA.DAT, the first
// entry winning among equal texts; it knows no exact calls and holds at most 3500 entries.
// The list written here gives every call the same multiplier and points as the whole prefix
// list of the country file would, with the entries that cannot change a result left out.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::size_t MaxEntries = 3500;    // room in the log's prefix table
constexpr std::size_t MaxPrefixLength = 9;  // the log keeps 9 characters of an item
constexpr std::size_t MaxNameLength = 5;    // columns 3-7 of a data line
constexpr std::size_t MaxLineLength = 250;  // the log reads 255 characters of a line

// Entities of the WAE list only, scored as the DXCC entity they lie in.
const std::map<std::string, std::string> WaeParents = {
    {"4U1V", "OE"}, {"GM/s", "GM"}, {"IG9", "I"}, {"IT9", "I"}, {"JW/b", "JW"}, {"TA1", "TA"},
};

struct CtyItem {
  std::string Text;  // overrides stripped, the leading '=' of an exact call too
  bool Exact = false;
};

struct CtyEntity {
  std::string Continent;
  std::string MainPrefix;  // without the '*' of a WAE-only entity
  bool WaeOnly = false;
  std::vector<CtyItem> Items;
};

struct Multiplier {
  std::string Name;
  char Points = '3';
  std::vector<std::string> Kept;  // prefixes written for it, in file order
};

struct Conversion {
  std::vector<Multiplier> Mults;
  std::string Version;
  std::size_t PlainPrefixes = 0;
  std::size_t ExactCallsUsed = 0;
  std::size_t ExactCallsDropped = 0;
  std::size_t Duplicates = 0;
  std::size_t Pruned = 0;
  std::size_t KeptTotal = 0;
  std::size_t MultsByExactCalls = 0;
};

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

[[noreturn]] void FailAt(int line, const std::string& message) {
  Fail("line " + std::to_string(line) + ": " + message);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// An item is a prefix or "=CALL", maybe followed by (cq) [itu] <lat/lon> {cont} ~utc~.
std::optional<CtyItem> ParseItem(const std::string& raw) {
  std::string text;
  for (char c : raw) {
    if (c == '(' || c == '[' || c == '<' || c == '{' || c == '~') break;
    if (!IsBlank(c)) text += c;
  }
  CtyItem item;
  if (!text.empty() && text[0] == '=') {
    item.Exact = true;
    text.erase(0, 1);
  }
  if (text.empty()) return std::nullopt;
  item.Text = text;
  return item;
}

// Parsed by the separators alone: eight fields each ended by ':', then items split by ','
// up to the ';' that ends the entity. Line ends count as blanks, so LF and CR LF both do.
std::vector<CtyEntity> ParseCountryFile(const std::string& text) {
  std::vector<CtyEntity> entities;
  std::size_t pos = 0;
  int line = 1;
  auto advance = [&](char c) {
    if (c == '\n') ++line;
    ++pos;
  };
  while (true) {
    while (pos < text.size() && (IsBlank(text[pos]) || text[pos] == '\x1A')) advance(text[pos]);
    if (pos >= text.size()) break;
    const int headerLine = line;
    std::vector<std::string> fields;
    std::string field;
    while (fields.size() < 8) {
      if (pos >= text.size() || text[pos] == ';' || text[pos] == '\n') {
        FailAt(headerLine, "entity line needs eight fields ended by ':'");
      }
      if (text[pos] == ':') {
        fields.push_back(Trim(field));
        field.clear();
      } else {
        field += text[pos];
      }
      advance(text[pos]);
    }
    CtyEntity entity;
    entity.Continent = fields[3];
    entity.MainPrefix = fields[7];
    if (!entity.MainPrefix.empty() && entity.MainPrefix[0] == '*') {
      entity.WaeOnly = true;
      entity.MainPrefix.erase(0, 1);
    }
    if (entity.MainPrefix.empty()) FailAt(headerLine, "no main prefix");
    if (entity.MainPrefix.size() > MaxNameLength) {
      FailAt(headerLine, "main prefix " + entity.MainPrefix + " is longer than 5 characters");
    }
    std::string raw;
    while (true) {
      if (pos >= text.size()) {
        FailAt(headerLine, "prefix list of " + entity.MainPrefix + " has no closing ';'");
      }
      const char c = text[pos];
      advance(c);
      if (c == ',' || c == ';') {
        if (auto item = ParseItem(raw)) entity.Items.push_back(*item);
        raw.clear();
        if (c == ';') break;
      } else {
        raw += c;
      }
    }
    entities.push_back(std::move(entity));
  }
  if (entities.empty()) Fail("no entities found");
  return entities;
}

// The file's version is the fake exact call =VERyyyymmdd.
bool IsVersionMarker(const CtyItem& item) {
  return item.Exact && item.Text.size() == 11 && item.Text.starts_with("VER") &&
         std::all_of(item.Text.begin() + 3, item.Text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool ListsPrefix(const CtyEntity& entity, const std::string& prefix) {
  return std::any_of(entity.Items.begin(), entity.Items.end(),
                     [&](const CtyItem& item) { return !item.Exact && item.Text == prefix; });
}

Conversion Convert(const std::vector<CtyEntity>& entities) {
  Conversion result;
  std::map<std::string, std::size_t> multIndex;
  for (const CtyEntity& entity : entities) {
    if (entity.WaeOnly) continue;
    if (multIndex.contains(entity.MainPrefix)) Fail("main prefix " + entity.MainPrefix + " twice");
    multIndex[entity.MainPrefix] = result.Mults.size();
    Multiplier mult;
    mult.Name = entity.MainPrefix;
    mult.Points = ListsPrefix(entity, "SP") ? '0' : entity.Continent == "EU" ? '1' : '3';
    result.Mults.push_back(mult);
  }

  std::vector<std::size_t> owner(entities.size());
  std::vector<bool> hasPlainPrefix(result.Mults.size(), false);
  for (std::size_t e = 0; e < entities.size(); ++e) {
    const CtyEntity& entity = entities[e];
    std::string name = entity.MainPrefix;
    if (entity.WaeOnly) {
      const auto parent = WaeParents.find(name);
      if (parent == WaeParents.end()) Fail("WAE entity " + name + " has no known DXCC parent");
      name = parent->second;
    }
    const auto found = multIndex.find(name);
    if (found == multIndex.end()) Fail("DXCC entity " + name + " is missing");
    owner[e] = found->second;
    for (const CtyItem& item : entity.Items) {
      if (!item.Exact) hasPlainPrefix[owner[e]] = true;
    }
  }

  // Candidates in file order; a multiplier without a plain prefix is reached by its exact
  // calls, used as prefixes. Calls with a '/' never reach the lookup, which cuts them first.
  struct Candidate {
    std::string Text;
    std::size_t Mult;
  };
  std::vector<Candidate> candidates;
  for (std::size_t e = 0; e < entities.size(); ++e) {
    const std::size_t m = owner[e];
    for (const CtyItem& item : entities[e].Items) {
      if (IsVersionMarker(item)) {
        result.Version = item.Text;
        continue;
      }
      if (!item.Exact) {
        ++result.PlainPrefixes;
      } else if (hasPlainPrefix[m] || item.Text.find('/') != std::string::npos) {
        ++result.ExactCallsDropped;
        continue;
      } else {
        ++result.ExactCallsUsed;
      }
      candidates.push_back({item.Text.substr(0, MaxPrefixLength), m});
    }
  }
  for (std::size_t m = 0; m < result.Mults.size(); ++m) {
    if (!hasPlainPrefix[m]) ++result.MultsByExactCalls;
  }

  std::vector<std::size_t> unique;
  std::unordered_set<std::string> seen;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (seen.insert(candidates[c].Text).second) {
      unique.push_back(c);
    } else {
      ++result.Duplicates;
    }
  }

  // Short to long: a prefix whose longest kept leading part already gives the same multiplier
  // changes no lookup, so every call still finds what the whole list would give it. Main
  // prefixes are unique, so the same multiplier means the same name and points.
  std::vector<std::size_t> byLength = unique;
  std::stable_sort(byLength.begin(), byLength.end(), [&](std::size_t a, std::size_t b) {
    return candidates[a].Text.size() < candidates[b].Text.size();
  });
  std::unordered_map<std::string, std::size_t> kept;
  for (std::size_t c : byLength) {
    const std::string& text = candidates[c].Text;
    std::optional<std::size_t> shorter;
    for (std::size_t length = text.size() - 1; length > 0 && !shorter; --length) {
      const auto hit = kept.find(text.substr(0, length));
      if (hit != kept.end()) shorter = hit->second;
    }
    if (shorter == candidates[c].Mult) {
      ++result.Pruned;
    } else {
      kept.emplace(text, candidates[c].Mult);
    }
  }
  for (std::size_t c : unique) {
    if (kept.contains(candidates[c].Text)) {
      result.Mults[candidates[c].Mult].Kept.push_back(candidates[c].Text);
    }
  }
  result.KeptTotal = kept.size();
  if (result.KeptTotal > MaxEntries) {
    Fail(std::to_string(result.KeptTotal) + " prefixes are needed, the log holds only " +
         std::to_string(MaxEntries));
  }
  return result;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Headings are echoed by the log at start-up, so they stay few and within one screen line.
std::string FormatList(const Conversion& conv, const std::string& sourceName) {
  std::string out;
  out += "*# Prefixes from country file " + sourceName + ", version " +
         (conv.Version.empty() ? std::string("unknown") : conv.Version) + "\r\n";
  out += "*# Country file (c) 1994- Jim Reisert AD1C, MIT licence; see ZOVIDA.LICENSE\r\n";
  for (const Multiplier& mult : conv.Mults) {
    if (mult.Kept.empty()) continue;
    std::string head(1, mult.Points);
    head += ' ';
    head += mult.Name;
    head.resize(2 + MaxNameLength, ' ');
    head += ',';
    std::string line = head;
    for (const std::string& prefix : mult.Kept) {
      if (line.size() + prefix.size() + 1 > MaxLineLength) {
        out += line + "\r\n";
        line = head;
      }
      line += prefix + ',';
    }
    out += line + "\r\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cty2zovida CTY.DAT > ZOVIDA.DAT\n";
    return 2;
  }
  const std::string path = argv[1];
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || !file) {
    std::cerr << "cty2zovida: cannot read " << path << "\n";
    return 1;
  }
  const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    std::cerr << "cty2zovida: cannot read " << path << "\n";
    return 1;
  }
  try {
    const Conversion conv = Convert(ParseCountryFile(contents));
    const std::string list = FormatList(conv, BaseName(path));
    if (std::fwrite(list.data(), 1, list.size(), stdout) != list.size() || std::fflush(stdout) != 0) {
      std::cerr << "cty2zovida: cannot write the prefix list\n";
      return 1;
    }
    std::cerr << "cty2zovida: " << conv.KeptTotal << " prefixes written; of "
              << conv.PlainPrefixes << " plain prefixes and " << conv.ExactCallsUsed
              << " exact calls taken, " << conv.Duplicates << " repeated and " << conv.Pruned
              << " redundant ones dropped; " << conv.ExactCallsDropped
              << " exact calls dropped; " << conv.MultsByExactCalls
              << " multipliers reached by exact calls\n";
  } catch (const std::exception& e) {
    std::cerr << "cty2zovida: " << path << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
