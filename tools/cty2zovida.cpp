// cty2zovida: turns a contest country file (CTY.DAT format) into the prefix list ZOVIDA.DAT.
//
//   build/cty2zovida [--calls MASTER.SCP] [--old ZOVIDA.DAT [--max-changed N]] [-o ZOVIDA.DAT] CTY.DAT
//
// The log looks a call up by its longest leading part that stands in ZOVIDA.DAT, the first
// entry winning among equal texts; it knows no exact calls and holds at most 3500 entries.
// The list written here gives every call the multiplier and points of the country file's
// prefixes, with the entries that cannot change a result left out. An entity without plain
// prefixes is reached through its exact calls, taken as prefixes where no other known call
// (the file's exact calls, and the calls of --calls) would then be scored otherwise; the
// list's heading says which call list that was.
// A file that breaks the format is refused with the line at fault, and so is an entity left
// with no prefix at all; nothing is written then.
// With --old, every call of --calls, every prefix of the old list and every exact call of the
// country file is scored through the old list and the new one, and the calls that change are
// counted and shown; more than N of them (--max-changed) refuse the new list (exit 3).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cty_file.h"
#include "list_changes.h"
#include "prefix_list.h"

namespace {

constexpr std::size_t MaxEntries = 3500;    // room in the log's prefix table
constexpr std::size_t MaxPrefixLength = 9;  // the log keeps 9 characters of an item
constexpr std::size_t MaxNameLength = 5;    // columns 3-7 of a data line
constexpr std::size_t MaxLineLength = 250;  // the log reads 255 characters of a line

struct Candidate {
  std::string Text;
  cty::Score Score;
  bool Exact = false;
  std::size_t Entity = 0;
};

struct Conversion {
  std::vector<Candidate> Kept;  // in file order
  const cty::Country* Country = nullptr;
  std::size_t PlainPrefixes = 0;
  std::size_t ExactCallsUsed = 0;
  std::size_t ExactCallsDropped = 0;
  std::size_t ExactCallsUnsafe = 0;
  std::size_t Duplicates = 0;
  std::size_t Pruned = 0;
};

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

// Longest leading part of a text among the candidates, one left out if asked.
struct PrefixIndex {
  std::unordered_map<std::string, cty::Score> Scores;
  std::size_t Longest = 0;

  void Add(const Candidate& candidate) {
    Scores.emplace(candidate.Text, candidate.Score);
    Longest = std::max(Longest, candidate.Text.size());
  }

  std::optional<cty::Score> Find(const std::string& text, const std::string* without = nullptr) const {
    for (std::size_t length = std::min(text.size(), Longest); length > 0; --length) {
      const std::string part = text.substr(0, length);
      if (without && part == *without) continue;
      const auto hit = Scores.find(part);
      if (hit != Scores.end()) return hit->second;
    }
    return std::nullopt;
  }
};

// An exact call taken as a prefix also catches every longer call that starts with it. It is
// unsafe when a known call that the list scores as the country file does would then be scored
// otherwise (the exact call SY2A would send SY2APF to Mount Athos). A call ending in a digit
// (TX9) has no suffix: as a prefix it would take a whole call series.
bool IsUnsafe(const std::string& prefix, const PrefixIndex& index, const std::vector<std::string>& known,
              const cty::FullLookup& full) {
  if (cty::IsDigit(prefix.back())) return true;
  for (auto call = std::upper_bound(known.begin(), known.end(), prefix);
       call != known.end() && call->starts_with(prefix); ++call) {
    const cty::Score with = index.Find(*call).value_or(cty::Score{});
    const cty::Score without = index.Find(*call, &prefix).value_or(cty::Score{});
    const cty::Score right = full.Find(*call);
    if (without == right && with != right) return true;
  }
  return false;
}

Conversion Convert(const cty::Country& country, std::vector<std::string> known) {
  Conversion result;
  result.Country = &country;
  for (const cty::Entity& entity : country.Entities) {
    for (const cty::Item& item : entity.Items) {
      if (item.Exact && !cty::IsVersionMarker(item)) known.push_back(item.Text);
    }
  }
  // The log cuts a call with '/' before it looks it up, so such calls never meet a prefix whole.
  std::erase_if(known, [](const std::string& call) { return call.find('/') != std::string::npos; });
  std::sort(known.begin(), known.end());
  known.erase(std::unique(known.begin(), known.end()), known.end());

  // Candidates in file order; an entity without plain prefixes brings its exact calls.
  std::vector<Candidate> candidates;
  std::unordered_set<std::string> seen;
  for (std::size_t e = 0; e < country.Entities.size(); ++e) {
    const cty::Entity& entity = country.Entities[e];
    const bool hasPlain = std::any_of(entity.Items.begin(), entity.Items.end(),
                                      [](const cty::Item& item) { return !item.Exact; });
    for (const cty::Item& item : entity.Items) {
      if (cty::IsVersionMarker(item)) continue;
      if (!item.Exact) {
        ++result.PlainPrefixes;
      } else if (hasPlain || item.Text.find('/') != std::string::npos) {
        ++result.ExactCallsDropped;
        continue;
      }
      Candidate candidate{item.Text.substr(0, MaxPrefixLength), country.ScoreOf(e, item), item.Exact, e};
      if (!seen.insert(candidate.Text).second) {
        ++result.Duplicates;
        continue;
      }
      candidates.push_back(candidate);
    }
  }

  // Exact calls found unsafe go, until the rest are all safe: each going can change what the
  // others catch.
  const cty::FullLookup full(country);
  for (bool changed = true; changed;) {
    changed = false;
    PrefixIndex index;
    for (const Candidate& candidate : candidates) index.Add(candidate);
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
      if (candidate->Exact && IsUnsafe(candidate->Text, index, known, full)) {
        ++result.ExactCallsUnsafe;
        candidate = candidates.erase(candidate);
        changed = true;
      } else {
        ++candidate;
      }
    }
  }
  for (const Candidate& candidate : candidates) result.ExactCallsUsed += candidate.Exact;
  std::vector<bool> reached(country.Entities.size(), false);
  for (const Candidate& candidate : candidates) reached[candidate.Entity] = true;
  for (std::size_t e = 0; e < country.Entities.size(); ++e) {
    const cty::Entity& entity = country.Entities[e];
    if (!reached[e]) {
      cty::FailAt(entity.Line, entity.MainPrefix + " (" + entity.Name +
                                   ") is left with no prefix: no plain one, and no exact call that can stand as one");
    }
  }

  // Short to long: a prefix whose longest kept leading part already gives the same multiplier
  // and points changes no lookup, so every call still finds what the whole list would give it.
  std::vector<std::size_t> byLength(candidates.size());
  for (std::size_t c = 0; c < candidates.size(); ++c) byLength[c] = c;
  std::stable_sort(byLength.begin(), byLength.end(), [&](std::size_t a, std::size_t b) {
    return candidates[a].Text.size() < candidates[b].Text.size();
  });
  PrefixIndex kept;
  std::vector<bool> keep(candidates.size(), false);
  for (std::size_t c : byLength) {
    if (kept.Find(candidates[c].Text) == std::optional<cty::Score>(candidates[c].Score)) {
      ++result.Pruned;
    } else {
      kept.Add(candidates[c]);
      keep[c] = true;
    }
  }
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (keep[c]) result.Kept.push_back(candidates[c]);
  }
  if (result.Kept.size() > MaxEntries) {
    Fail(std::to_string(result.Kept.size()) + " prefixes are needed, the log holds only " +
         std::to_string(MaxEntries));
  }
  return result;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Headings are echoed by the log at start-up, so they stay few and within one screen line.
// A multiplier whose entities lie on two continents has a line for each points value.
std::string FormatList(const Conversion& conv, const std::string& sourceName, const std::string& callsName) {
  const cty::Country& country = *conv.Country;
  std::string out;
  out += "*# Prefixes from country file " + sourceName + ", version " + country.Version + "\r\n";
  out += "*# Country file (c) 1994- Jim Reisert AD1C, MIT licence; see ZOVIDA.LICENSE\r\n";
  std::string checked = "*# Exact calls kept as prefixes were checked against ";
  checked += callsName.empty() ? "no call list" : callsName.substr(0, 79 - checked.size());
  out += checked + "\r\n";
  for (int mult = 0; mult < static_cast<int>(country.Mults.size()); ++mult) {
    std::vector<char> pointsSeen;
    for (const Candidate& candidate : conv.Kept) {
      const char points = candidate.Score.Points;
      if (candidate.Score.Mult != mult || std::count(pointsSeen.begin(), pointsSeen.end(), points)) continue;
      pointsSeen.push_back(points);
      std::string head(1, points);
      head += ' ';
      head += country.Mults[mult];
      head.resize(2 + MaxNameLength, ' ');
      head += ',';
      std::string line = head;
      for (const Candidate& item : conv.Kept) {
        if (item.Score != candidate.Score) continue;
        if (line.size() + item.Text.size() + 1 > MaxLineLength) {
          out += line + "\r\n";
          line = head;
        }
        line += item.Text + ',';
      }
      out += line + "\r\n";
    }
  }
  return out;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || !file) Fail("cannot read " + path);
  std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) Fail("cannot read " + path);
  return contents;
}

// One call a line; '#' starts a remark line (as in MASTER.SCP).
std::vector<std::string> ReadCalls(const std::string& path) {
  std::vector<std::string> calls;
  for (std::string line : cty::Lines(ReadWhole(path))) {
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty() && line[0] != '#') calls.push_back(line);
  }
  return calls;
}

// The new list appears whole or not at all: written beside its place, synced, renamed over it.
void WriteAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) Fail("cannot create a file beside " + path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  const bool ok = done == bytes.size() && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
  if (close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    Fail("cannot write " + path);
  }
}

// The calls to score through the old list and the new one, each once: the call list's, and
// always what the old list and the country file name, so that a prefix lost from the country
// file counts even where the call list holds no call of it; a call list adds to the sample and
// never takes from it.
std::vector<std::string> Sample(const std::vector<std::string>& calls, const std::string& callsName,
                                const zovida::List& old, const cty::Country& country, std::string& what) {
  what = (calls.empty() ? "" : "calls of " + callsName + ", ") +
         "prefixes of the old list and exact calls of the country file";
  std::vector<std::string> sample;
  std::unordered_set<std::string> seen;
  const auto add = [&](const std::string& call) {
    if (seen.insert(call).second) sample.push_back(call);
  };
  for (const std::string& call : calls) add(call);
  for (const std::string& prefix : old.Prefixes) add(prefix);
  for (const cty::Entity& entity : country.Entities) {
    for (const cty::Item& item : entity.Items) {
      if (item.Exact && !cty::IsVersionMarker(item)) add(item.Text);
    }
  }
  return sample;
}

constexpr const char* Usage =
    "usage: cty2zovida [--calls MASTER.SCP] [--old ZOVIDA.DAT [--max-changed N]] [-o ZOVIDA.DAT] CTY.DAT\n";

}  // namespace

int main(int argc, char** argv) {
  std::string calls;
  std::string output;
  std::string old;
  std::string maxChanged;
  bool limited = false;
  std::vector<std::string> inputs;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    std::string* value = arg == "--calls" ? &calls : arg == "-o" ? &output : arg == "--old" ? &old
                         : arg == "--max-changed" ? &maxChanged : nullptr;
    if (value && a + 1 < argc) {
      *value = argv[++a];
      limited = limited || value == &maxChanged;
    } else {
      inputs.push_back(arg);
    }
  }
  // A limit that is no number would switch the guard off.
  const bool number = !maxChanged.empty() && maxChanged.size() < 10 &&
                      std::all_of(maxChanged.begin(), maxChanged.end(), cty::IsDigit);
  if (limited && !number) {
    std::cerr << "cty2zovida: --max-changed '" << maxChanged << "' is not a number of 0 or more\n";
    return 2;
  }
  if (inputs.size() != 1 || inputs[0].starts_with("-") || (limited && old.empty())) {
    std::cerr << Usage;
    return 2;
  }
  const std::string& path = inputs[0];
  try {
    std::string contents = ReadWhole(path);
    const std::vector<std::string> known = calls.empty() ? std::vector<std::string>() : ReadCalls(calls);
    const zovida::List oldList = old.empty() ? zovida::List() : zovida::ReadList(ReadWhole(old));
    cty::Country country;
    Conversion conv;
    try {
      country = cty::Fold(cty::ReadCountryFile(std::move(contents)));
      conv = Convert(country, known);
    } catch (const cty::FormatError& e) {
      Fail(path + ": " + e.what());
    }
    if (calls.empty()) {
      std::cerr << "cty2zovida: warning: no call list (--calls MASTER.SCP), so an exact call kept as a prefix "
                   "may catch other stations' calls that start with it\n";
    }
    const std::string list = FormatList(conv, BaseName(path), BaseName(calls));
    if (!old.empty()) {
      std::string what;
      const zovida::Changes changes =
          zovida::Compare(oldList, zovida::ReadList(list), Sample(known, BaseName(calls), oldList, country, what), 8);
      std::cerr << "cty2zovida: " << zovida::Describe(changes, what);
      if (limited && changes.Mult + changes.Points > std::stoul(maxChanged)) {
        std::cerr << "cty2zovida: more than " << maxChanged << " calls would change; nothing written\n";
        return 3;
      }
    }
    if (!output.empty()) {
      WriteAtomically(output, list);
    } else if (std::fwrite(list.data(), 1, list.size(), stdout) != list.size() || std::fflush(stdout) != 0) {
      Fail("cannot write the prefix list");
    }
    std::set<int> mults;
    for (const Candidate& candidate : conv.Kept) mults.insert(candidate.Score.Mult);
    std::cerr << "cty2zovida: " << conv.Kept.size() << " prefixes of " << mults.size()
              << " multipliers written; of " << conv.PlainPrefixes << " plain prefixes and "
              << conv.ExactCallsUsed + conv.ExactCallsUnsafe << " exact calls taken, "
              << conv.Duplicates << " repeated, " << conv.Pruned << " redundant and "
              << conv.ExactCallsUnsafe << " unsafe ones dropped; " << conv.ExactCallsDropped
              << " exact calls of entities with prefixes left out\n";
  } catch (const std::exception& e) {
    std::cerr << "cty2zovida: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
