// compare-prefix-list: how far the log's scoring from a prefix list strays from the country
// file it was made from, call by call.
//
//   build/compare-prefix-list [--list] CTY.DAT ZOVIDA.DAT [CALLS]
//
// Every call of CALLS (one a line, '#' remarks, e.g. MASTER.SCP) and every exact call of the
// country file is scored twice: by the log itself (its loader and LookupPrefix on ZOVIDA.DAT)
// and as a logger reading the whole country file would (the exact call first; else the call
// cut as the log cuts portable calls, and its longest plain prefix). The figures go to
// standard output, with --list every call that differs too. The exit code is 1 when a call
// that the country file does not list by call differs: that is a fault of the list.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cty_file.h"
#include "log/log_table.h"
#include "scoring/prefix_table.h"

namespace {

namespace fs = std::filesystem;

struct Tally {
  std::size_t Calls = 0;
  std::size_t Mult = 0;        // another multiplier (or none)
  std::size_t Points = 0;      // the same multiplier, other points
  std::size_t ByExact = 0;     // of these: the country file lists the call by itself
  std::size_t ByPrefix = 0;    // of these: the list answers otherwise than the prefixes
};

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ReadCalls(const std::string& path) {
  std::vector<std::string> calls;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    line.erase(0, line.find_first_not_of(" \t\r"));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty() && line[0] != '#') calls.push_back(line);
  }
  return calls;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct Result {
  std::string Mult;
  int Points = 0;
};

// The country file's answer, with the log's own cut of a portable call.
Result ByCountryFile(const cty::Country& country, const cty::FullLookup& full, const std::string& call,
                     bool& listedByCall) {
  std::optional<cty::Score> score = full.ExactScore(call);
  listedByCall = score.has_value();
  if (!score) {
    std::string text = call;
    if (call.find('/') != std::string::npos && !CutPortableCall(call, text)) return {"", 1};
    score = full.PrefixScore(text);
  }
  if (score->Mult < 0) return {};
  return {country.Mults[score->Mult], score->Points - '0'};
}

Result ByTheLog(const std::string& call) {
  QsoRecord& entry = LogEntry(1);
  entry.Call = call;
  LookupPrefix(1);
  return {Trimmed(entry.Mult.str()), entry.Points};
}

void Compare(const std::vector<std::string>& calls, const cty::Country& country, const cty::FullLookup& full,
             bool list, Tally& tally) {
  for (const std::string& call : calls) {
    ++tally.Calls;
    bool listedByCall = false;
    const Result want = ByCountryFile(country, full, call, listedByCall);
    const Result got = ByTheLog(call);
    if (got.Mult == want.Mult && got.Points == want.Points) continue;
    ++(got.Mult != want.Mult ? tally.Mult : tally.Points);
    ++(listedByCall ? tally.ByExact : tally.ByPrefix);
    if (list) {
      std::printf("%-14s log %-5s %d  country file %-5s %d%s\n", call.c_str(), got.Mult.c_str(), got.Points,
                  want.Mult.c_str(), want.Points, listedByCall ? "  (listed by call)" : "");
    }
  }
}

void Report(const char* what, const Tally& tally) {
  const std::size_t differ = tally.Mult + tally.Points;
  std::printf("%s: %zu calls, %zu scored as by the country file (%.2f %%); %zu differ: %zu in the "
              "multiplier, %zu in points only; %zu of them listed by call in the country file, %zu not\n",
              what, tally.Calls, tally.Calls - differ,
              tally.Calls ? 100.0 * static_cast<double>(tally.Calls - differ) / static_cast<double>(tally.Calls) : 100.0,
              differ, tally.Mult, tally.Points, tally.ByExact, tally.ByPrefix);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool list = !args.empty() && args[0] == "--list";
  if (list) args.erase(args.begin());
  if (args.size() < 2 || args.size() > 3) {
    std::fputs("usage: compare-prefix-list [--list] CTY.DAT ZOVIDA.DAT [CALLS]\n", stderr);
    return 2;
  }
  try {
    const cty::Country country = cty::Fold(cty::ReadCountryFile(ReadWhole(args[0])));
    const cty::FullLookup full(country);
    std::vector<std::string> exact;
    for (const cty::Entity& entity : country.Entities) {
      for (const cty::Item& item : entity.Items) {
        if (item.Exact && !cty::IsVersionMarker(item)) exact.push_back(item.Text);
      }
    }
    const std::vector<std::string> calls = args.size() == 3 ? ReadCalls(args[2]) : std::vector<std::string>();

    // The log reads ZOVIDA.DAT from its working folder; its headings go to the unseen screen.
    const std::string listBytes = ReadWhole(args[1]);
    const fs::path folder = fs::temp_directory_path() / ("compare-prefix-list-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "ZOVIDA.DAT", std::ios::binary) << listBytes;
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    LoadPrefixTable();
    fs::current_path(back);
    fs::remove_all(folder);
    AllocateLogSlots(1);

    Tally master;
    Tally listed;
    if (!calls.empty()) Compare(calls, country, full, list, master);
    Compare(exact, country, full, list, listed);
    std::printf("prefix list %s: %d entries; country file %s, version %s\n", args[1].c_str(), Prefixes.PrefixCount,
                args[0].c_str(), country.Version.c_str());
    if (!calls.empty()) Report(args[2].c_str(), master);
    Report("exact calls of the country file", listed);
    return master.ByPrefix + listed.ByPrefix == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "compare-prefix-list: %s\n", e.what());
    return 2;
  }
}
