// The contest country file (CTY.DAT format), read strictly, and what it gives a call.
//
// A damaged file (cut short, a ';' lost, stray bytes, a web page saved in its place) must not
// turn into a plausible prefix list, so every line is checked against the format and the first
// fault stops the reading with its line number. Shared by the converter and the comparison.

#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cty {

struct Item {
  std::string Text;       // the prefix or call, without '=' and overrides
  bool Exact = false;     // "=CALL": this call only
  std::string Continent;  // a {XX} override, else empty
  int Line = 0;
};

struct Entity {
  std::string Name;
  std::string Continent;
  std::string MainPrefix;  // without the '*' of a WAE-only entity
  bool WaeOnly = false;
  int Line = 0;
  std::vector<Item> Items;
};

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void FailAt(int line, const std::string& message) {
  throw FormatError("line " + std::to_string(line) + ": " + message);
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

inline bool IsContinent(const std::string& text) {
  static const char* const Continents[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
  return std::find(std::begin(Continents), std::end(Continents), text) != std::end(Continents);
}

// An optional sign, up to `digits` digits, and an optional fraction, within +-limit.
inline bool IsNumber(const std::string& text, std::size_t digits, double limit, bool fraction) {
  std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  const std::size_t whole = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  if (at == whole || at - whole > digits) return false;
  if (at < text.size() && text[at] == '.' && fraction) {
    const std::size_t dot = ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == dot) return false;
  }
  if (at != text.size()) return false;
  const double value = std::stod(text);
  return value >= -limit && value <= limit;
}

inline bool IsZone(const std::string& text, int highest) {
  return IsNumber(text, 2, highest, false) && IsDigit(text[0]) && std::stoi(text) >= 1;
}

// A main prefix labels the entity: capitals and digits, maybe "/" and a lower-case tag
// (3D2/c, JW/b), at most five characters, as the log keeps multiplier names.
inline bool IsMainPrefix(const std::string& text) {
  const std::size_t slash = text.find('/');
  const std::string head = text.substr(0, slash);
  if (head.empty() || text.size() > 5) return false;
  if (!std::all_of(head.begin(), head.end(), [](char c) { return IsUpper(c) || IsDigit(c); })) {
    return false;
  }
  if (slash == std::string::npos) return true;
  const std::string tag = text.substr(slash + 1);
  return !tag.empty() && std::all_of(tag.begin(), tag.end(), IsLower);
}

// "name: cq: itu: continent: lat: long: utc: prefix:" — eight fields each ended by ':',
// each value right before its ':', nothing but blanks after the last.
inline Entity ReadHeader(const std::string& line, int number) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t colon; (colon = line.find(':', start)) != std::string::npos; start = colon + 1) {
    fields.push_back(line.substr(start, colon - start));
  }
  if (fields.size() != 8 || line.find_first_not_of(" \t", start) != std::string::npos) {
    FailAt(number, "an entity line needs eight fields, each ended by ':'");
  }
  static const char* const Names[] = {"name",      "CQ zone",   "ITU zone",   "continent",
                                      "latitude",  "longitude", "UTC offset", "main prefix"};
  for (std::size_t f = 0; f < fields.size(); ++f) {
    std::string& field = fields[f];
    field.erase(0, field.find_first_not_of(" \t"));
    if (field.empty() || IsBlank(field.back())) {
      FailAt(number, std::string("the ") + Names[f] + " field is empty or not right before its ':'");
    }
  }
  if (fields[0].find(';') != std::string::npos) FailAt(number, "';' in the entity name");
  const auto check = [&](bool good, int f) {
    if (!good) FailAt(number, std::string("bad ") + Names[f] + " '" + fields[f] + "'");
  };
  check(IsZone(fields[1], 40), 1);
  check(IsZone(fields[2], 90), 2);
  check(IsContinent(fields[3]), 3);
  check(IsNumber(fields[4], 2, 90, true), 4);
  check(IsNumber(fields[5], 3, 180, true), 5);
  check(IsNumber(fields[6], 2, 15, true), 6);
  Entity entity;
  entity.Name = fields[0];
  entity.Continent = fields[3];
  entity.MainPrefix = fields[7];
  entity.Line = number;
  if (entity.MainPrefix[0] == '*') {
    entity.WaeOnly = true;
    entity.MainPrefix.erase(0, 1);
  }
  check(IsMainPrefix(entity.MainPrefix), 7);
  return entity;
}

// "DR(14)[28]", "=W1AW/KH6", "TC1{EU}": a prefix of capitals and digits, or '=' and a call
// that may also hold '/', then overrides (cq) [itu] <lat/lon> {continent} ~utc~.
inline Item ReadItem(const std::string& text, int number) {
  Item item;
  item.Line = number;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '=') {
    item.Exact = true;
    ++at;
  }
  const auto isCallChar = [&](char c) { return IsUpper(c) || IsDigit(c) || (item.Exact && c == '/'); };
  const std::size_t start = at;
  while (at < text.size() && isCallChar(text[at])) ++at;
  item.Text = text.substr(start, at - start);
  const bool slashAtEnd = !item.Text.empty() && (item.Text.front() == '/' || item.Text.back() == '/');
  if (item.Text.empty() || slashAtEnd) FailAt(number, "bad prefix or call '" + text + "'");
  static const std::string Opening = "([<{~";
  static const std::string Closing = ")]>}~";
  while (at < text.size()) {
    const std::size_t kind = Opening.find(text[at]);
    const std::size_t close = kind == std::string::npos ? kind : text.find(Closing[kind], at + 1);
    if (close == std::string::npos) FailAt(number, "bad character in '" + text + "'");
    const std::string value = text.substr(at + 1, close - at - 1);
    const std::size_t slash = value.find('/');
    const bool good = kind == 0   ? IsZone(value, 40)
                      : kind == 1 ? IsZone(value, 90)
                      : kind == 2 ? slash != std::string::npos &&
                                        IsNumber(value.substr(0, slash), 2, 90, true) &&
                                        IsNumber(value.substr(slash + 1), 3, 180, true)
                      : kind == 3 ? IsContinent(value)
                                  : IsNumber(value, 2, 15, true);
    if (!good) FailAt(number, "bad override in '" + text + "'");
    if (kind == 3) item.Continent = value;
    at = close + 1;
  }
  return item;
}

// The lines of a text, each without its '\n'; a last '\n' starts no further line.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The whole file: entity lines at the left margin, each followed by indented lines of items
// separated by ',', the last item ended by ';'. LF or CR LF; a Ctrl-Z may end the file, and
// the byte order mark a Windows editor writes may start it.
inline std::vector<Entity> ReadCountryFile(std::string bytes) {
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  std::vector<Entity> entities;
  bool inList = false;
  int number = 0;
  for (std::string line : Lines(bytes)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && c != '\t') || byte > 0x7E) {
        FailAt(number, "byte " + std::to_string(byte) + " is not text of a country file");
      }
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
      if (inList) FailAt(number, "empty line in the prefix list of " + entities.back().MainPrefix);
      continue;
    }
    if (!inList) {
      if (first != 0) FailAt(number, "an entity line was expected, not an indented line");
      entities.push_back(ReadHeader(line, number));
      inList = true;
      continue;
    }
    if (first == 0) {
      FailAt(number, "the prefix list of " + entities.back().MainPrefix + " (line " +
                         std::to_string(entities.back().Line) + ") is not ended by ';'");
    }
    std::string list = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    const char last = list.back();
    if (last != ',' && last != ';') FailAt(number, "a line of prefixes must end with ',' or ';'");
    if (list.find(';') < list.size() - 1) FailAt(number, "';' before the end of the line");
    list.pop_back();
    std::size_t itemStart = 0;
    while (itemStart <= list.size()) {
      std::size_t comma = list.find(',', itemStart);
      if (comma == std::string::npos) comma = list.size();
      entities.back().Items.push_back(ReadItem(list.substr(itemStart, comma - itemStart), number));
      itemStart = comma + 1;
    }
    if (last == ';') inList = false;
  }
  if (inList) {
    FailAt(entities.back().Line, "the file ends inside the prefix list of " + entities.back().MainPrefix);
  }
  if (entities.empty()) throw FormatError("no entities found");
  return entities;
}

// The file's version is the fake exact call =VERyyyymmdd.
inline bool IsVersionMarker(const Item& item) {
  return item.Exact && item.Text.size() == 11 && item.Text.starts_with("VER") &&
         std::all_of(item.Text.begin() + 3, item.Text.end(), IsDigit);
}

// Entities of the WAE list only, scored under the DXCC entity they lie in.
inline const std::map<std::string, std::string>& WaeParents() {
  static const std::map<std::string, std::string> parents = {
      {"4U1V", "OE"}, {"GM/s", "GM"}, {"IG9", "I"}, {"IT9", "I"}, {"JW/b", "JW"}, {"TA1", "TA"},
  };
  return parents;
}

// What a call scores: the multiplier (a DXCC main prefix) and the points code.
struct Score {
  int Mult = -1;  // index into Country::Mults, -1 for none
  char Points = '0';
  bool operator==(const Score&) const = default;
};

// The file folded for the contest: one multiplier per DXCC entity; points by the continent of
// the entity (or of the item, where the file says so): 1 in Europe, 3 elsewhere, 0 at home.
struct Country {
  std::vector<Entity> Entities;
  std::vector<std::string> Mults;  // main prefixes of the DXCC entities, in file order
  std::vector<int> MultOf;         // per entity
  std::vector<bool> Home;          // per multiplier: the contest's home country (lists SP)
  std::string Version;

  Score ScoreOf(std::size_t entity, const Item& item) const {
    const int mult = MultOf[entity];
    const std::string& continent = item.Continent.empty() ? Entities[entity].Continent : item.Continent;
    return {mult, Home[mult] ? '0' : continent == "EU" ? '1' : '3'};
  }
};

inline Country Fold(std::vector<Entity> entities) {
  Country country;
  std::map<std::string, int> index;
  for (const Entity& entity : entities) {
    if (entity.WaeOnly) continue;
    if (!index.emplace(entity.MainPrefix, static_cast<int>(country.Mults.size())).second) {
      FailAt(entity.Line, "main prefix " + entity.MainPrefix + " twice");
    }
    country.Mults.push_back(entity.MainPrefix);
    country.Home.push_back(std::any_of(entity.Items.begin(), entity.Items.end(), [](const Item& item) {
      return !item.Exact && item.Text == "SP";
    }));
  }
  for (const Entity& entity : entities) {
    std::string name = entity.MainPrefix;
    if (entity.WaeOnly) {
      const auto parent = WaeParents().find(name);
      if (parent == WaeParents().end()) {
        FailAt(entity.Line, "WAE entity " + name + " has no known DXCC parent");
      }
      name = parent->second;
    }
    const auto found = index.find(name);
    if (found == index.end()) FailAt(entity.Line, "DXCC entity " + name + " is missing");
    country.MultOf.push_back(found->second);
    for (const Item& item : entity.Items) {
      if (IsVersionMarker(item)) country.Version = item.Text;
    }
  }
  // A plain prefix of two entities would silently score all its calls as the first one.
  std::unordered_map<std::string, std::pair<const Entity*, int>> owners;
  for (const Entity& entity : entities) {
    for (const Item& item : entity.Items) {
      if (item.Exact) continue;
      const auto [owner, line] = owners.try_emplace(item.Text, &entity, item.Line).first->second;
      if (owner != &entity) {
        FailAt(item.Line, "prefix " + item.Text + " of " + entity.MainPrefix + " is listed under " +
                              owner->MainPrefix + " too, on line " + std::to_string(line));
      }
    }
  }
  // A cut file loses the entity that carries the version before anything else shows it.
  if (country.Version.empty()) throw FormatError("no version entry =VERyyyymmdd: the file is not complete");
  country.Entities = std::move(entities);
  return country;
}

// The country file as a logger that reads it whole scores a call: the exact call first, then
// the longest plain prefix.
struct FullLookup {
  std::unordered_map<std::string, Score> Exact;
  std::unordered_map<std::string, Score> Plain;
  std::size_t Longest = 0;

  explicit FullLookup(const Country& country) {
    for (std::size_t e = 0; e < country.Entities.size(); ++e) {
      for (const Item& item : country.Entities[e].Items) {
        if (IsVersionMarker(item)) continue;
        (item.Exact ? Exact : Plain).try_emplace(item.Text, country.ScoreOf(e, item));
        if (!item.Exact) Longest = std::max(Longest, item.Text.size());
      }
    }
  }

  std::optional<Score> ExactScore(const std::string& call) const {
    const auto hit = Exact.find(call);
    return hit == Exact.end() ? std::nullopt : std::optional<Score>(hit->second);
  }

  Score PrefixScore(const std::string& text) const {
    for (std::size_t length = std::min(text.size(), Longest); length > 0; --length) {
      const auto hit = Plain.find(text.substr(0, length));
      if (hit != Plain.end()) return hit->second;
    }
    return {};
  }

  Score Find(const std::string& call) const { return ExactScore(call).value_or(PrefixScore(call)); }
};

}  // namespace cty
