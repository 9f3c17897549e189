// Runs build/cty2zovida on small country files and checks the prefix lists it writes, and
// checks the shipped data/ZOVIDA.DAT by the rules the log loads it with.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs two command-line programs, the converter and the refresh script, on country files and
// judges them by exit code, messages and the list they write. Most tests damage or vary the small
// fixture, put it in a folder of their own, run the program there and read the result back as the
// log would, so that a call can be looked up and its score compared. RAVN_BINARY_DIR and
// RAVN_SOURCE_DIR must be string literals, as they are joined to the text beside them, and the
// paths must hold no single quote, as the shell commands put them between such quotes.
const std::string Converter = RAVN_BINARY_DIR "/cty2zovida";
const std::string MiniCty = RAVN_SOURCE_DIR "/tests/tools/fixtures/mini_cty.dat";
const std::string FoldedCty = RAVN_SOURCE_DIR "/tests/tools/fixtures/folded_cty.dat";
const std::string FoldedCalls = RAVN_SOURCE_DIR "/tests/tools/fixtures/folded_calls.txt";
const std::string ShippedList = RAVN_SOURCE_DIR "/data/ZOVIDA.DAT";
const std::string DebianCty = "/usr/share/hamradio-files/cty.dat";
const std::string DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";
const std::string RefreshScript = RAVN_SOURCE_DIR "/tools/refresh-prefix-list.sh";

// One item of a prefix list with the head of the line it stood on, so items of the same line share
// Name and Points. Name is compared as it stands, blanks too: look for "SP" as Padded("SP").
struct Entry {
  std::string Prefix;
  std::string Name;  // as the log holds it: five characters, blanks included
  int Points = 0;
};

// The score of one call. The default value, an empty name with 0 points, means that no prefix
// matched; a home call also has 0 points but the name "SP   ", so the two never compare equal.
struct Found {
  std::string Name;
  int Points = 0;
  bool operator==(const Found&) const = default;
};

// Lets a failed EXPECT_EQ print both scores. The quotes show the blanks that pad a name, which
// would otherwise hide a difference.
std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << "'" << found.Name << "' " << found.Points;
}

// Binary mode, so that CR LF arrives as it is in the file. A file that cannot be opened gives an
// empty string and no error, which is why callers check the contents or the exit code.
std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed when the
// statement ends and a program started next reads all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives a name the five columns it has in a data line: "SP" becomes "SP   " and "3D2/c" stays. A
// longer name would be cut to five.
std::string Padded(std::string name) {
  name.resize(5, ' ');
  return name;
}

// A folder for one test, removed with all its contents when the object goes. Pass it by reference:
// the destructor of a copy would delete the folder while the original still uses it. The random
// number in the name keeps test processes running side by side apart.
struct TempDir {
  fs::path Path;
  TempDir() {
    Path = fs::temp_directory_path() / ("cty2zovida-" + std::to_string(std::random_device{}()));
    fs::create_directories(Path);
  }
  ~TempDir() { fs::remove_all(Path); }
};

// What one run left behind, already read into memory, so it stays valid after the next run or
// after the folder is gone. Code stays -1 when the program did not end by an exit of its own, for
// example by a signal.
struct ConverterRun {
  bool Ok = false;
  int Code = -1;
  std::string Out;
  std::string Err;
};

// Runs the converter through the shell, with its two outputs sent to out.dat and err.txt in dir.
// The args go into the command as they are, so the caller quotes each path. Every run overwrites
// both files, and they stay in the folder: tests that list the folder count them.
ConverterRun RunConverter(const TempDir& dir, const std::string& args) {
  const fs::path out = dir.Path / "out.dat";
  const fs::path err = dir.Path / "err.txt";
  const std::string command = "'" + Converter + "' " + args + " >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  ConverterRun run;
  // system() returns a wait status and not the exit code: on Linux an exit with 3 comes back as
  // 768 (3 * 256). Hence the WIFEXITED and WEXITSTATUS macros below; only a status of 0 can be
  // read directly.
  const int status = std::system(command.c_str());
  run.Ok = status == 0;
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadBytes(out);
  run.Err = ReadBytes(err);
  return run;
}

// Writes the text to a file and converts it to the standard output. The name matters because the
// first heading of the list contains it: to compare bytes with the list made from the fixture, the
// copy must be called mini_cty.dat as well.
ConverterRun ConvertText(const TempDir& dir, const std::string& cty, const std::string& name = "cty.dat") {
  WriteBytes(dir.Path / name, cty);
  return RunConverter(dir, "'" + (dir.Path / name).string() + "'");
}

// Cuts at CR LF only. The pair at the end of the text adds no empty last line, so "a\r\nb\r\n"
// gives two lines, and a last line without it is still returned. A lone CR or LF stays inside its
// line, where ExpectWellFormed looks for it.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A list after loading: heading lines whole, and the items of all data lines in file order. The
// order counts, as Lookup takes the first entry among equal prefixes.
struct PrefixList {
  std::vector<std::string> Headings;
  std::vector<Entry> Entries;
};

// The log's reading of ZOVIDA.DAT: lines cut at 255 characters, "#" second echoes, a digit
// 0-3 first makes a data line whose items follow its first comma, each ended by a comma.
PrefixList LoadLikeTheLog(const std::string& bytes) {
  PrefixList list;
  // Declared outside the loop on purpose: text after the last comma of a line is not dropped but
  // runs on into the first item of the next data line. "1 DL   ,DL,DK" before "3 K    ,K," would
  // give DKK under K, hence the rule that every data line ends with a comma.
  std::string item;
  for (std::string line : SplitCrLf(bytes)) {
    line.resize(std::min<std::size_t>(line.size(), 255));
    // No continue here: a heading is kept out of the data by its first character, the "*" of "*#",
    // which fails the digit test on the next line.
    if (line.size() >= 2 && line[1] == '#') list.Headings.push_back(line);
    if (line.empty() || line[0] < '0' || line[0] > '3') continue;
    // Columns 3 to 7 with their blanks. A short line gives a shorter name, or an empty one.
    const std::string name = line.size() > 2 ? line.substr(2, 5) : "";
    const std::size_t comma = line.find(',');
    // Without a comma the whole line, head included, is read as item text.
    for (std::size_t i = comma == std::string::npos ? 0 : comma + 1; i < line.size(); ++i) {
      if (line[i] == ' ') continue;
      if (line[i] != ',') {
        // Characters past the ninth are dropped, not refused: 4U2STAYHOME in a list would be held
        // as 4U2STAYHO.
        if (item.size() < 9) item += line[i];
        continue;
      }
      // Pushed even when empty, so ",," would make an entry with no prefix. ExpectWellFormed and
      // ExpectEachPrefixOnce both look for that.
      list.Entries.push_back({item, name, line[0] - '0'});
      item.clear();
    }
  }
  return list;
}

// Longest prefix wins: the call is tried whole, then with one character less each time. With R, R9
// and R9A in the table, R9ABC fails as R9ABC and R9AB and stops at R9A, while R9BC goes down to
// R9. Among equal prefixes the earlier entry wins; an empty call, or one that runs out of
// characters, gives the default Found.
Found Lookup(const std::vector<Entry>& table, std::string call) {
  for (; !call.empty(); call.pop_back()) {
    for (const Entry& entry : table) {
      if (entry.Prefix == call) return {entry.Name, entry.Points};
    }
  }
  return {};
}

// The whole prefix list a country file stands for, in file order: every plain prefix, and
// the exact calls without "/" of an entity that has no plain prefix. Points follow the
// continent of each entity, the multiplier is the DXCC parent's.
std::vector<Entry> FullListOf(const std::string& cty) {
  // The parent of each entity that the small fixture marks with "*". A mark not named here makes
  // at() throw below, so a new marked entity in that fixture needs a line in this map.
  const std::map<std::string, std::string> wae = {{"GM/s", "GM"}, {"TA1", "TA"}};
  struct Block {
    std::string Continent, Main;
    std::vector<std::string> Items;
  };
  std::vector<Block> blocks;
  std::stringstream entities(cty);
  std::string text;
  while (std::getline(entities, text, ';')) {
    // When only blanks and line ends are left after the last ";", find_first_not_of gives npos and
    // the erase empties the text, which is then skipped.
    text.erase(0, text.find_first_not_of(" \r\n"));
    if (text.empty()) continue;
    const std::size_t headerEnd = text.find('\n');
    std::vector<std::string> fields;
    std::stringstream header(text.substr(0, headerEnd));
    for (std::string field; std::getline(header, field, ':');) {
      // Blanks are cut from each field, so the continent (field 3) and the main prefix (field 7),
      // both counted from 0, can be compared directly.
      fields.push_back(std::regex_replace(field, std::regex("\\s"), ""));
    }
    Block block{fields[3], fields[7], {}};
    std::stringstream items(std::regex_replace(text.substr(headerEnd), std::regex("\\s"), ""));
    for (std::string item; std::getline(items, item, ',');) {
      // Cuts an item at its first override: K(5)[8] becomes K, W<40.0/75.0> becomes W and TC1{EU}
      // becomes TC1. Points therefore follow the entity's continent and never an override of a
      // single prefix.
      block.Items.push_back(std::regex_replace(item, std::regex("[(\\[<{~].*"), ""));
    }
    // Folds a marked entity into its parent: "*TA1" becomes TA. The block keeps its own continent,
    // so its prefixes can earn other points than the parent's. It has to happen before the home
    // set is built, as that set holds multipliers after folding.
    if (block.Main[0] == '*') block.Main = wae.at(block.Main.substr(1));
    blocks.push_back(block);
  }
  // Home is whichever multiplier lists SP itself as a plain prefix; every block under that
  // multiplier then scores 0.
  std::set<std::string> home;
  for (const Block& block : blocks) {
    if (std::count(block.Items.begin(), block.Items.end(), "SP") > 0) home.insert(block.Main);
  }
  std::vector<Entry> full;
  for (const Block& block : blocks) {
    // One plain prefix is enough to shut out all exact calls of the entity. Only a block whose
    // items all begin with "=" lets them stand as prefixes.
    const bool plain = std::any_of(block.Items.begin(), block.Items.end(),
                                   [](const std::string& item) { return item[0] != '='; });
    // Home comes before the continent; otherwise home, being in Europe, would score 1. After that
    // Europe gives 1 and every other continent 3.
    const int points = home.contains(block.Main) ? 0 : block.Continent == "EU" ? 1 : 3;
    for (std::string item : block.Items) {
      if (item[0] == '=') {
        if (plain || item.find('/') != std::string::npos || item.starts_with("=VER")) continue;
        item.erase(0, 1);
      }
      full.push_back({item, Padded(block.Main), points});
    }
  }
  return full;
}

// The prefixes of one multiplier in list order, whatever their points. A multiplier with two lines
// gives the items of both, one line after the other.
std::vector<std::string> PrefixesOf(const PrefixList& list, const std::string& name) {
  std::vector<std::string> prefixes;
  for (const Entry& entry : list.Entries) {
    if (entry.Name == Padded(name)) prefixes.push_back(entry.Prefix);
  }
  return prefixes;
}

// Line shape every data line must have, so that the log reads exactly the intended items.
void ExpectWellFormed(const std::string& bytes) {
  // An ASSERT leaves only this function. The calling test goes on, so it must not take a return
  // from here as proof that the list has lines.
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  bool inHeadings = true;
  int headings = 0;
  for (const std::string& line : SplitCrLf(bytes)) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "line end other than CR LF";
    // Stays below the 255 characters at which the log cuts a line; an item beyond the cut would be
    // lost.
    EXPECT_LE(line.size(), 250u) << line;
    if (line.size() >= 2 && line[1] == '#') {
      EXPECT_TRUE(inHeadings) << "heading after data: " << line;
      EXPECT_LE(line.size(), 79u) << "heading wider than the screen: " << line;
      ++headings;
      continue;
    }
    inHeadings = false;
    // The shortest useful line is ten characters: the digit, a blank, five for the name, a comma,
    // one character of prefix and its comma. As an ASSERT it also guards the fixed positions read
    // below.
    ASSERT_GE(line.size(), 10u) << line;
    EXPECT_TRUE(line[0] >= '0' && line[0] <= '3') << line;
    EXPECT_EQ(line[1], ' ') << line;
    // With the first comma at index 7 the name field is exactly five wide, the width that
    // LoadLikeTheLog and Padded use.
    EXPECT_EQ(line.find(','), 7u) << line;
    EXPECT_EQ(line.back(), ',') << line;
    EXPECT_EQ(line.find(",,"), std::string::npos) << line;
    EXPECT_EQ(line.find(' ', 8), std::string::npos) << line;
  }
  EXPECT_GE(headings, 2);
  EXPECT_LE(headings, 4);
}

// A multiplier may have two lines, one per points value, when its entities lie on two
// continents; a prefix stands once.
void ExpectEachPrefixOnce(const PrefixList& list) {
  std::set<std::string> seen;
  for (const Entry& entry : list.Entries) {
    // insert() reports false in second when the prefix was there before. Lookup stops at the first
    // of two equal prefixes, so the later one would never score.
    EXPECT_TRUE(seen.insert(entry.Prefix).second) << "prefix twice: " << entry.Prefix;
    EXPECT_FALSE(entry.Prefix.empty());
    // Nine characters is all the log keeps of an item; a longer prefix would be held cut and match
    // more calls than meant.
    EXPECT_LE(entry.Prefix.size(), 9u) << entry.Prefix;
  }
}

// Converts the small fixture once and shares the result among the tests of this suite, which only
// read it. Cty is the source text, Output the bytes written and List the same bytes as the log
// reads them. All three are in memory, so the folder of the run may go when the set-up ends.
class MiniCountryFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Cty = ReadBytes(MiniCty);
    TempDir dir;
    const ConverterRun run = RunConverter(dir, "'" + MiniCty + "'");
    ASSERT_TRUE(run.Ok) << run.Err;
    Output = run.Out;
    List = LoadLikeTheLog(Output);
  }
  static inline std::string Cty;
  static inline std::string Output;
  static inline PrefixList List;
};

TEST_F(MiniCountryFile, WritesWellFormedLinesAndHeadingsNamingTheSource) {
  ExpectWellFormed(Output);
  ExpectEachPrefixOnce(List);
  // Must stop the test on failure, since the headings are indexed right after it.
  ASSERT_EQ(List.Headings.size(), 3u);
  EXPECT_NE(List.Headings[0].find("mini_cty.dat"), std::string::npos) << List.Headings[0];
  EXPECT_NE(List.Headings[0].find("VER20230101"), std::string::npos) << List.Headings[0];
  EXPECT_NE(List.Headings[1].find("AD1C"), std::string::npos) << List.Headings[1];
  EXPECT_NE(List.Headings[1].find("MIT"), std::string::npos) << List.Headings[1];
  EXPECT_EQ(List.Headings[2], "*# Exact calls kept as prefixes were checked against no call list");
  EXPECT_TRUE(Output.starts_with("*#"));
}

// The names in the list must be exactly these twelve. Entities marked as part of another do not
// appear: GM/s is under GM, and TA1 under TA. Other tests rely on the same count in their
// messages, such as "multipliers 340 -> 12", so an entity added to the fixture changes them too.
TEST_F(MiniCountryFile, OneMultiplierPerDxccEntityWithWaeEntitiesFolded) {
  std::set<std::string> names;
  for (const Entry& entry : List.Entries) names.insert(entry.Name);
  const std::set<std::string> expected = {Padded("SP"),  Padded("3D2"),  Padded("3D2/c"),
                                          Padded("DL"),  Padded("GM"),   Padded("TA"),
                                          Padded("UA"),  Padded("UA9"),  Padded("R1FJ"),
                                          Padded("K"),   Padded("KH6"),  Padded("VE")};
  EXPECT_EQ(names, expected);
  // The first three come from the Asian entity and the other four from the European one folded
  // into it, each group in its own order on its own line.
  EXPECT_EQ(PrefixesOf(List, "TA"), (std::vector<std::string>{"TA", "TB", "TC", "TA1", "TB1", "TC1", "YM1"}));
}

// A call and the score it must get. Name is written without padding. An empty Name stands for "no
// prefix matches" only in the test right below; the other tests pad it at once, which would turn
// it into five blanks.
struct CallCase {
  const char* Call;
  const char* Name;
  int Points;
};

TEST_F(MiniCountryFile, CallsFindTheirMultiplierAndPoints) {
  const CallCase cases[] = {
      {"SP5ABC", "SP", 0},      {"3Z0X", "SP", 0},       {"HF1A", "SP", 0},
      {"DL1ABC", "DL", 1},      {"DR5X", "DL", 1},       {"Y21AB", "DL", 1},
      {"GM4XYZ", "GM", 1},      {"GM0AVR", "GM", 1},     {"2M0ZET", "GM", 1},
      {"YM1ABC", "TA", 1},      {"TA1AB", "TA", 1},      {"TC2X", "TA", 3},
      {"R9ABC", "UA", 1},       {"R9BC", "UA9", 3},      {"RA9AA", "UA9", 3},
      {"UA9XX", "UA9", 3},      {"UA3A", "UA", 1},       {"RI1FJ", "R1FJ", 1},
      {"3D2AB", "3D2", 3},      {"3D2CR", "3D2/c", 3},   {"3D20CR", "3D2/c", 3},
      {"3D2CI", "3D2/c", 3},    {"W1AW", "K", 3},        {"KH6ABC", "KH6", 3},
      {"VE3ABC", "VE", 3},      {"3D5X", "", 0},         {"QQ1AB", "", 0},
  };
  for (const CallCase& c : cases) {
    // Padded("") would be five blanks and never equal the empty name of a failed lookup, so that
    // case is made as a plain Found{}.
    const Found expected = *c.Name ? Found{Padded(c.Name), c.Points} : Found{};
    EXPECT_EQ(Lookup(List.Entries, c.Call), expected) << c.Call;
  }
}

TEST_F(MiniCountryFile, ExactCallsOnlyWhereAnEntityHasNoPlainPrefix) {
  // The fixture gives this entity =3D20CR, =3D2C and =3D2CR. 3D2CR is pruned because 3D2C already
  // takes it; 3D20CR has to stay, or it would fall to 3D2 of another entity.
  EXPECT_EQ(PrefixesOf(List, "3D2/c"), (std::vector<std::string>{"3D20CR", "3D2C"}));
  std::set<std::string> prefixes;
  for (const Entry& entry : List.Entries) prefixes.insert(entry.Prefix);
  for (const char* dropped : {"3D5X", "SP0RAVN", "DL0XYZ", "GB0XXX", "2M0ZET", "GM0AVR",
                              "R9ABC", "R9XYZ", "KH6ABC", "VER20230101"}) {
    EXPECT_FALSE(prefixes.contains(dropped)) << dropped;
  }
  // No mark of the country file's notation, neither the "=" nor a bracket of an override, may be
  // left in a prefix.
  for (const Entry& entry : List.Entries) {
    EXPECT_EQ(entry.Prefix.find_first_of("/=()[]<>{}~"), std::string::npos) << entry.Prefix;
  }
}

TEST_F(MiniCountryFile, PruningDropsOnlyPrefixesThatChangeNoLookup) {
  // The unpruned list, worked out here without the converter, is the yardstick: pruning is right
  // when both tables score every call alike.
  const std::vector<Entry> full = FullListOf(Cty);
  std::set<std::string> calls;
  for (const Entry& entry : full) {
    // Each prefix is tried at every shorter length, which shows one that was shortened too far and
    // now takes foreign calls, and with a few endings, which shows one that was dropped although a
    // longer or shorter neighbour belongs to someone else.
    for (std::size_t n = 1; n <= entry.Prefix.size(); ++n) calls.insert(entry.Prefix.substr(0, n));
    for (const char* tail : {"A", "0", "1AB", "9Z", "FA"}) calls.insert(entry.Prefix + tail);
  }
  for (const std::string& call : calls) {
    EXPECT_EQ(Lookup(List.Entries, call), Lookup(full, call)) << call;
  }
  // A prefix under a shorter one of the same entity goes; one that returns to its entity
  // below a prefix of another entity stays.
  EXPECT_EQ(PrefixesOf(List, "UA"), (std::vector<std::string>{"R", "U", "R9A"}));
  // R9 belongs here although R is UA's, and R9A above goes back to UA: R9ABC scores UA with 1
  // point, R9BC scores UA9 with 3.
  EXPECT_EQ(PrefixesOf(List, "UA9"), (std::vector<std::string>{"R0", "R8", "R9", "RA9", "UA0", "UA9"}));
  // DA to DR make 18, and Y2 and Y3 make 20. DA0 goes because DA gives the same answer.
  EXPECT_EQ(PrefixesOf(List, "DL").size(), 20u) << "DA0 is the one redundant German prefix";
}

// As a Windows editor saves it: CR LF, maybe a byte order mark first.
TEST_F(MiniCountryFile, CrLfInputAByteOrderMarkAndRepeatedRunsGiveTheSameBytes) {
  std::string crlf;
  for (char c : Cty) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TempDir dir;
  for (const std::string& text : {crlf, "\xEF\xBB\xBF" + Cty, "\xEF\xBB\xBF" + crlf}) {
    // The name of the fixture is used again because the heading repeats it; under another name the
    // bytes could not be equal.
    const ConverterRun run = ConvertText(dir, text, "mini_cty.dat");
    ASSERT_TRUE(run.Ok) << run.Err;
    EXPECT_EQ(run.Out, Output);
  }
  // Only at the start: anywhere else it is no text of a country file.
  const ConverterRun inside = ConvertText(dir, Cty.substr(0, 10) + "\xEF\xBB\xBF" + Cty.substr(10));
  EXPECT_FALSE(inside.Ok);
  // 239 is EFh, the first byte of the mark. Ten characters into the text is still the first line.
  EXPECT_NE(inside.Err.find("line 1: byte 239"), std::string::npos) << inside.Err;
}

// One Asian entity with the given number of plain prefixes, Q10000 onwards; the count must be at
// least 1, as the last prefix brings the closing ";". All are six characters long, so none is the
// beginning of another, pruning drops none and the entry count equals the argument.
std::string GeneratedCty(int prefixes) {
  std::string cty = "Testland:  1:  1:  AS:  0.00:  0.00:  0.0:  QQ:\n   =VER20230101,\n   ";
  for (int i = 0; i < prefixes; ++i) {
    cty += "Q" + std::to_string(10000 + i) + (i + 1 < prefixes ? ",\n   " : ";\n");
  }
  return cty;
}

TEST(Cty2Zovida, LongListsContinueOnLinesWithTheSameHead) {
  TempDir dir;
  const ConverterRun run = ConvertText(dir, GeneratedCty(300));
  ASSERT_TRUE(run.Ok) << run.Err;
  ExpectWellFormed(run.Out);
  const std::vector<std::string> lines = SplitCrLf(run.Out);
  ASSERT_GT(lines.size(), 2u + 5u);
  // Data starts at index 3, after the three headings. Each item takes 7 characters with its comma
  // and the head takes 8, so a line of at most 250 holds no more than 34 items, and 300 prefixes
  // need at least nine lines, each repeating the head.
  for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with("3 QQ   ,Q"));
  const PrefixList list = LoadLikeTheLog(run.Out);
  ASSERT_EQ(list.Entries.size(), 300u);
  EXPECT_EQ(list.Entries.front().Prefix, "Q10000");
  EXPECT_EQ(list.Entries.back().Prefix, "Q10299");
}

// The table limit from both sides: 3500 entries pass and 3501 are refused. The refusal must leave
// the standard output empty, since half a list sent to a file would still load.
TEST(Cty2Zovida, RefusesMoreEntriesThanTheLogHolds) {
  TempDir dir;
  const ConverterRun full = ConvertText(dir, GeneratedCty(3500));
  ASSERT_TRUE(full.Ok) << full.Err;
  EXPECT_EQ(LoadLikeTheLog(full.Out).Entries.size(), 3500u);
  const ConverterRun over = ConvertText(dir, GeneratedCty(3501));
  EXPECT_FALSE(over.Ok);
  EXPECT_TRUE(over.Out.empty());
  EXPECT_NE(over.Err.find("3501"), std::string::npos) << over.Err;
}

TEST(Cty2Zovida, FailsWithAMessageOnBadInput) {
  TempDir dir;
  // Seven of the eight fields. Each case adds its own main prefix, so that only the detail under
  // test differs.
  const std::string header = "Testland:  1:  1:  EU:  0.00:  0.00:  0.0:  ";
  const struct {
    const char* What;
    std::string Args;
  } cases[] = {
      {"no argument", ""},
      {"two arguments", "a b"},
      {"missing file", "'" + (dir.Path / "none.dat").string() + "'"},
      {"directory", "'" + dir.Path.string() + "'"},
  };
  for (const auto& c : cases) {
    const ConverterRun run = RunConverter(dir, c.Args);
    EXPECT_FALSE(run.Ok) << c.What;
    EXPECT_FALSE(run.Err.empty()) << c.What;
  }
  // Files that can be read but not used. QQ/abc is refused because its six characters do not fit
  // the five columns of a name; *QQ/x is marked as part of another entity, but of none the
  // converter knows.
  const struct {
    const char* What;
    std::string Cty;
  } files[] = {
      {"empty file", ""},
      {"no closing semicolon", header + "QQ:\n    QQ,QR,\n"},
      {"short entity line", "Testland: 1: 1: EU: QQ:\n    QQ;\n"},
      {"main prefix too long", header + "QQ/abc:\n    QQ;\n"},
      {"unknown WAE entity", header + "QQ:\n    QQ;\n" + header + "*QQ/x:\n    QQ1;\n"},
  };
  for (const auto& f : files) {
    const ConverterRun run = ConvertText(dir, f.Cty);
    EXPECT_FALSE(run.Ok) << f.What;
    EXPECT_TRUE(run.Out.empty()) << f.What;
    EXPECT_FALSE(run.Err.empty()) << f.What;
  }
}

// Entities folded into a DXCC parent keep their own continent's points under the parent's
// multiplier; the exact calls of an entity without prefixes stand as prefixes unless they would
// score another known call wrongly (SY2A would take SY2APF, TX9 every TX9 call).
TEST(FoldedEntities, TakeTheParentsMultiplierAndTheirOwnPoints) {
  TempDir dir;
  const ConverterRun run = RunConverter(dir, "--calls '" + FoldedCalls + "' '" + FoldedCty + "'");
  ASSERT_TRUE(run.Ok) << run.Err;
  const std::vector<std::string> lines = SplitCrLf(run.Out);
  EXPECT_EQ(lines[2], "*# Exact calls kept as prefixes were checked against folded_calls.txt");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"1 OE   ,OE,4U1A,4U1VIC,C7A,4U2STAYHO,", "1 HB   ,HB,", "1 I    ,4U,I,",
                                      "3 I    ,IG9,IH9,", "1 SV   ,SV,SY,", "1 SV/a ,SV2ASP,", "1 F    ,F,TX,",
                                      "3 FK/c ,TX0AT,", "3 TA   ,TA,TB,TC,", "1 TA   ,TC0,"}));
  ExpectWellFormed(run.Out);
  const PrefixList list = LoadLikeTheLog(run.Out);
  ExpectEachPrefixOnce(list);
  // Calls that show which prefix wins. 4U1AIDS is taken by 4U1A and scores OE, while 4U5X falls to
  // 4U and scores I. 4U2STAYHOME is found after two characters are taken off, as the list holds
  // only nine. SY2A and TX9 are not in the list, so those calls fall to SY and TX.
  const CallCase cases[] = {
      {"IG9ABC", "I", 3},   {"IH9X", "I", 3},   {"I1ABC", "I", 1},      {"IT9ABC", "I", 1},
      {"IO9Y", "I", 1},     {"4U1VIC", "OE", 1}, {"C7A", "OE", 1},      {"4U1A", "OE", 1},
      {"4U2STAYHOME", "OE", 1}, {"4U1AIDS", "OE", 1}, {"4U5X", "I", 1}, {"SV2ASP", "SV/a", 1},
      {"SY2A", "SV", 1},    {"SY2APF", "SV", 1}, {"TX0AT", "FK/c", 3},  {"TX9", "F", 1},
      {"TX9ABC", "F", 1},   {"TA2X", "TA", 3},  {"TC0A", "TA", 1},
  };
  for (const CallCase& c : cases) {
    EXPECT_EQ(Lookup(list.Entries, c.Call), (Found{Padded(c.Name), c.Points})) << c.Call;
  }
  EXPECT_EQ(run.Err.find("warning"), std::string::npos) << run.Err;
  // Without calls to check against, nothing shows that SY2A takes other stations: the heading
  // and a warning say so.
  const ConverterRun alone = RunConverter(dir, "'" + FoldedCty + "'");
  ASSERT_TRUE(alone.Ok) << alone.Err;
  EXPECT_NE(alone.Out.find("\r\n1 SV/a ,SV2ASP,SY2A,\r\n"), std::string::npos) << alone.Out;
  EXPECT_EQ(SplitCrLf(alone.Out)[2], "*# Exact calls kept as prefixes were checked against no call list");
  EXPECT_NE(alone.Err.find("warning: no call list"), std::string::npos) << alone.Err;
}

// The country file with one change; each must be refused, naming the line at fault.
TEST(DamagedCountryFile, IsRefusedWithTheLineAndNothingWritten) {
  const std::string good = ReadBytes(MiniCty);
  // Changes the first place where the text occurs. The check is an EXPECT because an ASSERT
  // returns without a value, which this lambda cannot do; it names the text when the fixture no
  // longer holds it.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    const std::size_t at = good.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return good.substr(0, at) + to + good.substr(at + from.size());
  };
  // The first count lines with their line ends. Do not ask for more lines than the fixture has:
  // past the last one find() gives npos, npos + 1 is 0, and the count starts again from the top.
  const auto lines = [&](int count) {
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) end = good.find('\n', end) + 1;
    return good.substr(0, end);
  };
  // Each case damages one spot, and Line is the text the message must hold. A cut between two
  // entities leaves no faulty line, so there the message must name the missing VER instead. The
  // case with a NUL passes its length, as a plain literal would end there; the one with \x07 is
  // split in two literals, or the A after it would be read as a hex digit.
  const struct {
    const char* What;
    std::string Cty;
    const char* Line;  // what the message must name
  } cases[] = {
      {"';' of the first entity lost", replaced("=SP0RAVN;", "=SP0RAVN"), "line 2:"},
      {"';' lost before the end", replaced("VA,VE,=VER20230101;", "VA,VE,=VER20230101,"), "line 29:"},
      {"cut after an entity line", lines(1), "line 1:"},
      {"cut after the first entity", lines(2), "VER"},
      {"cut after nine entities", lines(19), "VER"},
      {"cut inside a line of prefixes", good.substr(0, good.find("DL0XYZ")), "line 9:"},
      {"cut inside an entity line", good.substr(0, good.find("EU:   60.50")), "line 12:"},
      {"NUL in a prefix", replaced("DA0,", std::string("D\0A0,", 5)), "line 8:"},
      {"control byte in a prefix", replaced("DA0,", "D\x07" "A0,"), "line 8:"},
      {"byte above 7Eh in a call", replaced("=GB0XXX", "=GB0X\xC3\x9C"), "line 11:"},
      {"lower case in a prefix", replaced("DB,", "Db,"), "line 8:"},
      {"lower case in an exact call", replaced("=DL0XYZ", "=DL0xYZ"), "line 9:"},
      {"blank inside a prefix", replaced("DB,", "D B,"), "line 8:"},
      {"empty item", replaced("DB,", ","), "line 8:"},
      {"stray HTML line between entities", replaced("Fiji:", "<html><body>\nFiji:"), "line 3:"},
      {"stray HTML line in a list", replaced("    Y2<51.0", "<br>\n    Y2<51.0"), "line 9:"},
      {"HTML in a list", replaced("    Y2<51.0", "    <p>Y2<51.0"), "line 9:"},
      {"bad continent", replaced("EU:   51.00", "EX:   51.00"), "line 7:"},
      {"continent in lower case", replaced("EU:   51.00", "eu:   51.00"), "line 7:"},
      {"bad continent override", replaced("TC1{EU}", "TC1{XX}"), "line 17:"},
      {"CQ zone out of range", replaced("14:  28:  EU:   51.00", "55:  28:  EU:   51.00"), "line 7:"},
      {"ITU zone missing", replaced("14:  28:  EU:   51.00", "14:    :  EU:   51.00"), "line 7:"},
      {"latitude out of range", replaced("51.00:   -10.00", "151.0:   -10.00"), "line 7:"},
      {"longitude not a number", replaced("51.00:   -10.00", "51.00:   -1O.00"), "line 7:"},
      {"UTC offset not a number", replaced("-1.0:  DL:", "-1.x:  DL:"), "line 7:"},
      {"main prefix in lower case", replaced("  DL:\n", "  Dl:\n"), "line 7:"},
      {"main prefix not right before its ':'", replaced("  DL:\n", "  D :\n"), "line 7:"},
      {"nine fields", replaced("Fed. Rep. of Germany:", "Fed. Rep.: of Germany:"), "line 7:"},
      {"seven fields", replaced("   -1.0:  DL:", "  DL:"), "line 7:"},
      {"text after ';'", replaced("=SP0RAVN;", "=SP0RAVN;3D2"), "line 2:"},
      {"empty line in a list", replaced("    Y2<51.0", "\n    Y2<51.0"), "line 9:"},
      {"CR alone", replaced("DB,", "DB\r,"), "line 8:"},
      {"override not closed", replaced("DR(14)[28]", "DR(14[28]"), "line 8:"},
      {"entity line indented", replaced("Fiji:", " Fiji:"), "line 3:"},
  };
  TempDir dir;
  const fs::path out = dir.Path / "ZOVIDA.DAT";
  WriteBytes(out, "old list\r\n");
  for (const auto& c : cases) {
    WriteBytes(dir.Path / "cty.dat", c.Cty);
    const ConverterRun run = RunConverter(dir, "-o '" + out.string() + "' '" + (dir.Path / "cty.dat").string() + "'");
    EXPECT_FALSE(run.Ok) << c.What;
    EXPECT_NE(run.Err.find(c.Line), std::string::npos) << c.What << ": " << run.Err;
    // The refused run was told to write over this file, so the old bytes prove that nothing was
    // written before the whole input had been checked.
    EXPECT_EQ(ReadBytes(out), "old list\r\n") << c.What;
    // The same text once more to the standard output, where no old file could hide a partly
    // written list.
    const ConverterRun piped = ConvertText(dir, c.Cty);
    EXPECT_FALSE(piped.Ok) << c.What;
    EXPECT_TRUE(piped.Out.empty()) << c.What;
  }
  // Nothing but the country file, the old list and the test's own files is left behind.
  std::set<std::string> names;
  for (const auto& file : fs::directory_iterator(dir.Path)) names.insert(file.path().filename().string());
  // out.dat and err.txt come from RunConverter. Any further name would be a work file that a
  // refused run had left behind.
  EXPECT_EQ(names, (std::set<std::string>{"ZOVIDA.DAT", "cty.dat", "err.txt", "out.dat"}));
}

// A byte of the small country file replaced by one that is never part of an item or of a
// number: every run is refused, or (in a name, in blanks) gives the very same list.
TEST(DamagedCountryFile, OneByteCorruptionsFailOrChangeNothing) {
  const std::string good = ReadBytes(MiniCty);
  TempDir dir;
  const ConverterRun reference = ConvertText(dir, good);
  ASSERT_TRUE(reference.Ok) << reference.Err;
  // The length is passed because the string begins with a NUL, at which a plain literal would end.
  const std::string bad = std::string("\x00\x01\x08\x09\x0A\x0D\x1A\x1B\x7F\x80\xE1\xFF :;()[]<>{}~.\"&#!", 28);
  // A fixed seed, and the remainder taken directly instead of a library distribution: the
  // generator's sequence is set by the C++ standard, so the same bytes are damaged on every
  // platform and a failure can be repeated.
  std::mt19937 random(20230502);
  int refused = 0;
  for (int run = 0; run < 250; ++run) {
    std::string cty = good;
    const std::size_t at = random() % cty.size();
    cty[at] = bad[random() % bad.size()];
    const ConverterRun result = ConvertText(dir, cty);
    if (result.Ok) {
      // EXPECT_TRUE on the comparison, so that a failure prints the place and the byte and not two
      // whole lists.
      EXPECT_TRUE(result.Out == reference.Out) << "byte " << at << " made " << int(static_cast<unsigned char>(cty[at]));
    } else {
      EXPECT_TRUE(result.Out.empty()) << at;
      ++refused;
    }
  }
  // Guards the test itself: if nearly every run were accepted, the loop would say little about how
  // damage is refused.
  EXPECT_GT(refused, 100);
}

// The small country file with one change.
std::string MiniWith(const std::string& from, const std::string& to) {
  const std::string good = ReadBytes(MiniCty);
  // Only the first occurrence is changed, so a text that stands more than once needs enough around
  // it to hit the right entity.
  const std::size_t at = good.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return good.substr(0, at) + to + good.substr(at + from.size());
}

// Well-formed files that would give a list scoring whole countries wrongly: a prefix of two
// entities (the first would win silently) or an entity that no call could reach.
TEST(IncompleteCountryFile, IsRefusedWithTheLineAndNothingWritten) {
  // Calls, when not empty, becomes the file given with --calls. When two entities share a prefix,
  // the message is about the one further down and names the line of the earlier one. In the last
  // case 3D2C as a prefix would also take the known call 3D2CX, so it is dropped and the entity
  // has nothing left.
  const struct {
    const char* What;
    std::string Cty;
    std::string Calls;     // a call list for --calls, when not empty
    const char* Message;
  } cases[] = {
      {"SP under Germany too", MiniWith("DA,DA0,", "SP,DA,DA0,"), "",
       "line 8: prefix SP of DL is listed under SP too, on line 2"},
      {"VE under the USA too", MiniWith("AA,K(5)[8],", "AA,VE,K(5)[8],"), "",
       "line 30: prefix VE of VE is listed under K too, on line 26"},
      {"Germany's prefix lines lost", MiniWith("DA,DA0,DB,DC,DD,DE,DF,DG,DH,DI,DJ,DK,DL,DM,DN,DO,DP,DQ,DR(14)[28],\n"
                                               "    Y2<51.0/-10.0>,Y3[28],=DL0XYZ,", ""), "",
       "line 7: DL (Fed. Rep. of Germany) is left with no prefix"},
      {"only a portable exact call", MiniWith("=3D20CR,=3D2C,=3D2CR(32)[56],", ""), "",
       "line 5: 3D2/c (Conway Reef) is left with no prefix"},
      {"only an exact call that catches other calls", MiniWith("=3D20CR,=3D2C,=3D2CR(32)[56],", "=3D2C,"),
       "3D2CX\n", "line 5: 3D2/c (Conway Reef) is left with no prefix"},
  };
  TempDir dir;
  const fs::path out = dir.Path / "ZOVIDA.DAT";
  WriteBytes(out, "old list\r\n");
  WriteBytes(dir.Path / "calls.txt", "");
  for (const auto& c : cases) {
    WriteBytes(dir.Path / "cty.dat", c.Cty);
    const std::string calls = c.Calls.empty() ? "" : "--calls '" + (dir.Path / "calls.txt").string() + "' ";
    WriteBytes(dir.Path / "calls.txt", c.Calls);
    const ConverterRun run =
        RunConverter(dir, calls + "-o '" + out.string() + "' '" + (dir.Path / "cty.dat").string() + "'");
    // The exit codes are told apart: 1 for a country file that is refused, 2 for wrong options and
    // 3 for more changed calls than allowed.
    EXPECT_EQ(run.Code, 1) << c.What;
    EXPECT_NE(run.Err.find(std::string("cty.dat: ") + c.Message), std::string::npos) << c.What << ": " << run.Err;
    EXPECT_EQ(ReadBytes(out), "old list\r\n") << c.What;
  }
  // A prefix repeated within one entity, and an exact call under two entities, are no fault.
  const ConverterRun repeated = ConvertText(dir, MiniWith("DB,", "DB,DB,=3D2C,"), "mini_cty.dat");
  EXPECT_TRUE(repeated.Ok) << repeated.Err;
  // Equal to the last byte: the second DB adds no entry, and =3D2C under Germany counts for
  // nothing, as Germany has plain prefixes. The name mini_cty.dat keeps the heading equal too.
  EXPECT_EQ(repeated.Out, RunConverter(dir, "'" + MiniCty + "'").Out);
}

// The old list against the new one, call by call, as the log would score them: the count, a
// few examples of each way of changing, and the limit above which nothing is written.
TEST(ChangedCalls, AreCountedShownAndRefusedAboveTheLimit) {
  TempDir dir;
  const fs::path old = dir.Path / "old.dat";
  const fs::path out = dir.Path / "ZOVIDA.DAT";
  const fs::path calls = dir.Path / "calls.txt";
  WriteBytes(calls, "W1AW\nK1ABC\nAA1A\nN2XX\nW2XX\nDL1ABC\nVE3ABC\nG3ABC/P\n");
  // The old list is made from the unchanged fixture with the same call list, so each difference
  // counted below comes from the change in its case.
  const ConverterRun reference = RunConverter(dir, "--calls '" + calls.string() + "' '" + MiniCty + "'");
  ASSERT_TRUE(reference.Ok) << reference.Err;
  WriteBytes(old, reference.Out);
  const std::string noUsa = MiniWith("AA,K(5)[8],N,W<40.0/75.0>,", "");
  const std::string dlInAsia = MiniWith("EU:   51.00", "AS:   51.00");
  // The counts can be followed by hand. Without a call list 71 calls are compared; the list adds
  // seven, as G3ABC/P is not counted, which makes 78. Losing the USA's prefixes changes W1AW,
  // K1ABC, AA1A, N2XX and W2XX, the old prefixes AA, K, N and W, and the exact call KH6ABC: 10.
  // Germany in Asia changes 22: its 20 prefixes, DL1ABC and DL0XYZ. A count equal to the limit
  // still passes.
  const struct {
    const char* What;
    std::string Cty;
    std::string Options;
    int Code;
    std::vector<std::string> Said;
  } cases[] = {
      {"the same file", ReadBytes(MiniCty), "--calls '" + calls.string() + "' --max-changed 0", 0,
       {"cty2zovida: 0 of 78 calls of calls.txt, prefixes of the old list and exact calls of the country file "
        "score otherwise than by the old list (0 another multiplier, 0 other points only)\n"}},
      {"the USA's prefixes lost", noUsa, "--calls '" + calls.string() + "' --max-changed 9", 3,
       {"cty2zovida: 10 of 78 calls of calls.txt, prefixes of the old list and exact calls of the country file "
        "score otherwise than by the old list (10 another multiplier, 0 other points only), e.g.:\n"
        "  W1AW          K     3 -> none  0\n  K1ABC         K     3 -> none  0\n"
        "  AA1A          K     3 -> none  0\n  KH6ABC        KH6   3 -> K     3\n"
        "cty2zovida: more than 9 calls would change; nothing written\n"}},
      {"within the limit", noUsa, "--calls '" + calls.string() + "' --max-changed 10", 0,
       {"cty2zovida: 10 of 78 calls of calls.txt, prefixes"}},
      {"no limit", noUsa, "--calls '" + calls.string() + "'", 0, {"cty2zovida: 10 of 78 calls of calls.txt, prefixes"}},
      {"Germany moved to Asia", dlInAsia, "--calls '" + calls.string() + "' --max-changed 0", 3,
       {"(0 another multiplier, 22 other points only), e.g.:\n  DL1ABC        DL    1 -> DL    3\n"}},
      // The call list holds no call of it: the old list's own prefix shows the loss.
      {"a prefix no listed call has lost", MiniWith("AH6,", ""), "--calls '" + calls.string() + "' --max-changed 0",
       3, {"cty2zovida: 1 of 78 calls of calls.txt, prefixes", "e.g.:\n  AH6           KH6   3 -> none  0\n"}},
      {"no call list: the old prefixes and the exact calls", noUsa, "--max-changed 3", 3,
       {"cty2zovida: 5 of 71 prefixes of the old list and exact calls of the country file score otherwise",
        "  AA            K     3 -> none  0\n  K             K     3 -> none  0\n"}},
  };
  for (const auto& c : cases) {
    // Put back for each case, because the cases within the limit replace it.
    WriteBytes(out, "old list\r\n");
    WriteBytes(dir.Path / "cty.dat", c.Cty);
    const ConverterRun run = RunConverter(dir, c.Options + " --old '" + old.string() + "' -o '" + out.string() +
                                                   "' '" + (dir.Path / "cty.dat").string() + "'");
    EXPECT_EQ(run.Code, c.Code) << c.What << ": " << run.Err;
    for (const std::string& said : c.Said) EXPECT_NE(run.Err.find(said), std::string::npos) << c.What << ": " << run.Err;
    // Both directions at once: a failing run must leave the old list, and a successful one must
    // have replaced it.
    EXPECT_EQ(ReadBytes(out) == "old list\r\n", c.Code != 0) << c.What;
  }
  // The limit needs the old list and a number; an empty one is no number, not "no limit".
  for (const std::string& options : {std::string("--max-changed 3"), "--old '" + old.string() + "' --max-changed x",
                                     "--old '" + old.string() + "' --max-changed -1",
                                     "--old '" + old.string() + "' --max-changed ''"}) {
    const ConverterRun run = RunConverter(dir, options + " '" + MiniCty + "'");
    EXPECT_EQ(run.Code, 2) << options;
    EXPECT_TRUE(run.Out.empty()) << options;
    // The first set of options has no old list to compare with and fails for that reason, so only
    // the others must complain about the number.
    if (options.find("--old") != std::string::npos) {
      EXPECT_NE(run.Err.find("is not a number of 0 or more"), std::string::npos) << options << ": " << run.Err;
    }
  }
}

TEST(Cty2Zovida, WritesTheNamedFileWholeInsteadOfTheStandardOutput) {
  TempDir dir;
  const fs::path out = dir.Path / "ZOVIDA.DAT";
  WriteBytes(out, "old list\r\n");
  const ConverterRun piped = RunConverter(dir, "'" + MiniCty + "'");
  // Here -o follows the country file, while other tests put it first; both orders have to work.
  const ConverterRun named = RunConverter(dir, "'" + MiniCty + "' -o '" + out.string() + "'");
  ASSERT_TRUE(named.Ok) << named.Err;
  EXPECT_TRUE(named.Out.empty());
  EXPECT_EQ(ReadBytes(out), piped.Out);
  // Exactly rw-r--r--. A list written to a private work file and moved into place with that file's
  // mode could not be read by other users.
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(named.Err.find("prefixes of 12 multipliers written"), std::string::npos) << named.Err;
}

// Out holds both outputs of the script in one text, its own lines and the converter's messages, as
// a user would see them.
struct ScriptRun {
  int Code = -1;
  std::string Out;
};

// tools/refresh-prefix-list.sh on a country file in dir, rewriting dir/ZOVIDA.DAT; settings are
// NAME=VALUE words put before it.
ScriptRun Refresh(const TempDir& dir, const std::string& options, const std::string& settings = "") {
  const fs::path out = dir.Path / "script.txt";
  // The settings stand before the command as shell assignments and so reach the script as
  // environment variables. Options are not quoted, so one string may hold several words or none.
  const std::string command = settings + " BUILD_DIR='" RAVN_BINARY_DIR "' bash '" + RefreshScript + "' " + options + " '" +
                              (dir.Path / "cty.dat").string() + "' '" + (dir.Path / "ZOVIDA.DAT").string() +
                              "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out)};
}

TEST(RefreshPrefixList, ShowsTheChangesAndRefusesAListThatLosesManyMultipliers) {
  TempDir dir;
  const std::string mini = ReadBytes(MiniCty);
  const std::string shipped = ReadBytes(ShippedList);
  WriteBytes(dir.Path / "cty.dat", mini);
  WriteBytes(dir.Path / "ZOVIDA.DAT", shipped);
  // From 340 multipliers to 12: refused, the old list kept (the changed calls let through).
  const ScriptRun many = Refresh(dir, "", "MAX_CHANGED=100000");
  EXPECT_EQ(many.Code, 1) << many.Out;
  // 340 - 12 = 328, the number removed below: all twelve multipliers of the small file are in the
  // shipped list, and nothing is added.
  EXPECT_NE(many.Out.find("multipliers 340 -> 12"), std::string::npos) << many.Out;
  EXPECT_NE(many.Out.find("removed (328): 1A 1S 3A"), std::string::npos) << many.Out;
  EXPECT_NE(many.Out.find("--force"), std::string::npos) << many.Out;
  EXPECT_EQ(ReadBytes(dir.Path / "ZOVIDA.DAT"), shipped);
  // Told to go on, it writes the converter's list.
  const ScriptRun forced = Refresh(dir, "--force");
  EXPECT_EQ(forced.Code, 0) << forced.Out;
  const std::string mini12 = ReadBytes(dir.Path / "ZOVIDA.DAT");
  // ConvertText writes the same text under the same name, cty.dat, so the headings agree as well.
  // No MASTER.SCP is in the folder, so both lists are made without known calls.
  EXPECT_EQ(mini12, ConvertText(dir, mini, "cty.dat").Out);
  // One entity gone and one come: shown, and written.
  WriteBytes(dir.Path / "cty.dat",
             mini.substr(0, mini.find("Hawaii:")) +
                 "Testland:  1:  1:  AS:  0.00:  0.00:  0.0:  QQ:\n    QQ;\n" + mini.substr(mini.find("Canada:")));
  // One multiplier gone is accepted without --force, unlike the 328 above. The limit for changed
  // calls is raised so that only the multiplier check decides.
  const ScriptRun one = Refresh(dir, "", "MAX_CHANGED=100");
  EXPECT_EQ(one.Code, 0) << one.Out;
  EXPECT_NE(one.Out.find("multipliers 12 -> 12, entries"), std::string::npos) << one.Out;
  EXPECT_NE(one.Out.find("added (1): QQ\n"), std::string::npos) << one.Out;
  EXPECT_NE(one.Out.find("removed (1): KH6\n"), std::string::npos) << one.Out;
  EXPECT_NE(ReadBytes(dir.Path / "ZOVIDA.DAT"), mini12);
  // A damaged file leaves the list as it was.
  const std::string before = ReadBytes(dir.Path / "ZOVIDA.DAT");
  WriteBytes(dir.Path / "cty.dat", mini.substr(0, mini.size() - 2));
  // --force overrides the limits on lost multipliers and changed calls, but not the converter's
  // refusal of a damaged file.
  const ScriptRun damaged = Refresh(dir, "--force");
  EXPECT_EQ(damaged.Code, 1) << damaged.Out;
  EXPECT_NE(damaged.Out.find("left as it was"), std::string::npos) << damaged.Out;
  EXPECT_EQ(ReadBytes(dir.Path / "ZOVIDA.DAT"), before);
  std::set<std::string> names;
  for (const auto& file : fs::directory_iterator(dir.Path)) names.insert(file.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"ZOVIDA.DAT", "cty.dat", "err.txt", "out.dat", "script.txt"}));
}

// Each run starts from the list made from the small country file with MASTER.SCP beside it.
TEST(RefreshPrefixList, CountsTheChangedCallsAndRefusesWhatTheGuardsDoNotAllow) {
  TempDir dir;
  const std::string calls = "W1AW\nK1ABC\nAA1A\nN2XX\nW2XX\nK2ABC\nN3ABC\nW3ABC\nAA4AB\nK5XY\nN6QQ\nDL1ABC\nVE3ABC\n";
  WriteBytes(dir.Path / "cty.dat", ReadBytes(MiniCty));
  WriteBytes(dir.Path / "MASTER.SCP", calls);
  // There is no ZOVIDA.DAT in the folder yet; this run makes the list that all cases start from.
  ASSERT_EQ(Refresh(dir, "--force").Code, 0);
  const std::string old = ReadBytes(dir.Path / "ZOVIDA.DAT");
  EXPECT_NE(old.find("\r\n*# Exact calls kept as prefixes were checked against MASTER.SCP\r\n"), std::string::npos);
  const std::string noUsa = MiniWith("AA,K(5)[8],N,W<40.0/75.0>,", "");
  // The paths are known only at run time, so the text carries marks such as ${cty}, which expand()
  // below replaces before the search.
  const char* const refused = "is ${cty} complete? ${list} left as it was (--force writes it anyway)";
  // 84 is the 71 prefixes and exact calls of the fixture plus the 13 calls of MASTER.SCP. Without
  // the USA's prefixes its 11 listed calls change, and with them AA, K, N, W and KH6ABC: 16. So
  // MAX_CHANGED=16 lets the list through and 15 does not. A setting that is no number ends with
  // code 2, even with --force.
  const struct {
    const char* What;
    std::string Cty;
    bool Calls;  // MASTER.SCP beside the country file
    const char* Settings;
    const char* Options;
    int Code;
    std::vector<std::string> Said;
  } cases[] = {
      {"the USA's prefixes lost", noUsa, true, "", "", 1,
       {"cty2zovida: 16 of 84 calls of MASTER.SCP, prefixes of the old list and exact calls of the country file "
        "score otherwise", "  W1AW          K     3 -> none  0\n", refused}},
      {"the same, forced", noUsa, true, "", "--force", 0,
       {"cty2zovida: 16 of 84 calls of MASTER.SCP, prefixes", "refresh-prefix-list: wrote"}},
      {"the same, within MAX_CHANGED", noUsa, true, "MAX_CHANGED=16", "", 0, {"refresh-prefix-list: wrote"}},
      {"the same, above MAX_CHANGED", noUsa, true, "MAX_CHANGED=15", "", 1, {refused}},
      {"a prefix MASTER.SCP holds no call of", MiniWith("AH6,", ""), true, "MAX_CHANGED=0", "", 1,
       {"cty2zovida: 1 of 84 calls of MASTER.SCP, prefixes", "  AH6           KH6   3 -> none  0\n", refused}},
      {"MAX_CHANGED=0 and nothing changes", ReadBytes(MiniCty), true, "MAX_CHANGED=0", "", 0,
       {"cty2zovida: 0 of 84 calls", "refresh-prefix-list: wrote"}},
      {"MAX_LOST not a number", ReadBytes(MiniCty), true, "MAX_LOST=abc", "", 2,
       {"refresh-prefix-list: MAX_LOST=abc is not a number"}},
      {"MAX_CHANGED below 0", ReadBytes(MiniCty), true, "MAX_CHANGED=-1", "--force", 2,
       {"refresh-prefix-list: MAX_CHANGED=-1 is not a number"}},
      {"a byte order mark", "\xEF\xBB\xBF" + ReadBytes(MiniCty), true, "", "", 0,
       {"cty2zovida: 0 of 84 calls", "refresh-prefix-list: wrote"}},
      {"SP under Germany too", MiniWith("DA,DA0,", "SP,DA,DA0,"), true, "", "--force", 1,
       {"line 8: prefix SP of DL is listed under SP too, on line 2", "left as it was"}},
      {"no MASTER.SCP", ReadBytes(MiniCty), false, "", "", 0,
       {"refresh-prefix-list: warning: no call list ${dir}/MASTER.SCP (CALLS names one)", "refresh-prefix-list: wrote"}},
  };
  // Replaces the first occurrence of each mark, which is enough as no expected text uses one
  // twice.
  const auto expand = [&](std::string text) {
    for (const auto& [name, value] : {std::pair<std::string, fs::path>{"${cty}", dir.Path / "cty.dat"},
                                      {"${list}", dir.Path / "ZOVIDA.DAT"}, {"${dir}", dir.Path}}) {
      if (const std::size_t at = text.find(name); at != std::string::npos) text.replace(at, name.size(), value.string());
    }
    return text;
  };
  for (const auto& c : cases) {
    WriteBytes(dir.Path / "ZOVIDA.DAT", old);
    WriteBytes(dir.Path / "cty.dat", c.Cty);
    if (c.Calls) {
      WriteBytes(dir.Path / "MASTER.SCP", calls);
    } else {
      fs::remove(dir.Path / "MASTER.SCP");
    }
    const ScriptRun run = Refresh(dir, c.Options, c.Settings);
    EXPECT_EQ(run.Code, c.Code) << c.What << ": " << run.Out;
    for (const std::string& said : c.Said) {
      EXPECT_NE(run.Out.find(expand(said)), std::string::npos) << c.What << ": " << run.Out;
    }
    const std::string now = ReadBytes(dir.Path / "ZOVIDA.DAT");
    // The heading has to say which call list the run really had, so a missing MASTER.SCP shows in
    // the list itself and not only in a warning.
    const char* const heading = c.Calls ? "*# Exact calls kept as prefixes were checked against MASTER.SCP\r\n"
                                        : "*# Exact calls kept as prefixes were checked against no call list\r\n";
    if (c.Code != 0) {
      EXPECT_EQ(now, old) << c.What;
    } else {
      EXPECT_NE(now.find(heading), std::string::npos) << c.What;
    }
  }
}

// Debian's country file without the line of Spratly's prefixes (9M0, BM9S ...): MASTER.SCP
// holds no call of them, and the old list's own prefixes show them lost.
TEST(RefreshPrefixList, RefusesDebiansFileThatLostPrefixesNoKnownCallHolds) {
  if (!fs::exists(DebianCty) || !fs::exists(DebianCalls)) GTEST_SKIP() << "hamradio-files is not installed";
  const std::string cty = ReadBytes(DebianCty);
  const std::string shipped = ReadBytes(ShippedList);
  // The 11 characters after the "=" are VER and eight digits, the form of VER20230101. If the
  // shipped heading names another version, the two files differ for good reason and the test is
  // skipped.
  const std::size_t version = cty.find("=VER");
  if (version == std::string::npos ||
      shipped.find("version " + cty.substr(version + 1, 11) + "\r\n") == std::string::npos) {
    GTEST_SKIP() << "installed country file is another version than the shipped list";
  }
  const std::size_t line = cty.find("\n    9M0,BM9S,");
  ASSERT_NE(line, std::string::npos);
  TempDir dir;
  // line points at the line end before the wanted line. Everything up to and including it is kept,
  // and the text goes on after the next line end, so exactly one line drops out and the entity
  // stays well formed.
  WriteBytes(dir.Path / "cty.dat", cty.substr(0, line + 1) + cty.substr(cty.find('\n', line + 1) + 1));
  fs::copy_file(DebianCalls, dir.Path / "MASTER.SCP");
  WriteBytes(dir.Path / "ZOVIDA.DAT", shipped);
  const ScriptRun run = Refresh(dir, "");
  EXPECT_EQ(run.Code, 1) << run.Out;
  // These calls do not end up with no score: they fall to a shorter prefix of another entity and
  // keep their 3 points, so only the multiplier gives the loss away.
  EXPECT_NE(run.Out.find("  9M0           1S    3 -> 9M2   3\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("  BM9S          1S    3 -> BV    3\n"), std::string::npos) << run.Out;
  // No MAX_CHANGED is set here, so this is the script's own limit.
  EXPECT_NE(run.Out.find("more than 10 calls would change"), std::string::npos) << run.Out;
  EXPECT_EQ(ReadBytes(dir.Path / "ZOVIDA.DAT"), shipped);
}

TEST(ShippedPrefixList, LoadsWithinTheTableAndScoresWellKnownCalls) {
  const std::string bytes = ReadBytes(ShippedList);
  ExpectWellFormed(bytes);
  const PrefixList list = LoadLikeTheLog(bytes);
  // The same 3500 that the converter accepts at most.
  EXPECT_LE(list.Entries.size(), 3500u);
  ExpectEachPrefixOnce(list);
  const CallCase cases[] = {
      {"DL1ABC", "DL", 1},  {"G3ABC", "G", 1},     {"GM4XYZ", "GM", 1},  {"W1AW", "K", 3},
      {"VE3ABC", "VE", 3},  {"JA1XYZ", "JA", 3},   {"UA9ABC", "UA9", 3}, {"UA2FAA", "UA2", 1},
      {"EA8XX", "EA8", 3},  {"4X1AB", "4X", 3},    {"KH6XX", "KH6", 3},  {"VP2EXX", "VP2E", 3},
      {"9A1A", "9A", 1},    {"OH0X", "OH0", 1},    {"SV9ABC", "SV9", 1}, {"ZS1AB", "ZS", 3},
      {"SP5ABC", "SP", 0},  {"IT9ABC", "I", 1},    {"TA1AB", "TA", 1},   {"GM0AVR", "GM", 1},
      {"TA2AB", "TA", 3},   {"YM1X", "TA", 1},     {"IG9ABC", "I", 3},   {"IH9X", "I", 3},
      {"4U1VIC", "OE", 1},  {"C7A", "OE", 1},      {"4U1A", "OE", 1},    {"4Y1A", "OE", 1},
      {"SY2APF", "SV", 1},  {"SY2A", "SV", 1},     {"TX9A", "F", 1},     {"G0FBJ", "GM", 1},
  };
  for (const CallCase& c : cases) {
    // Names are padded at once, so each case here must expect a real multiplier.
    EXPECT_EQ(Lookup(list.Entries, c.Call), (Found{Padded(c.Name), c.Points})) << c.Call;
  }
}

TEST(ShippedPrefixList, IsTheConverterOutputForDebiansCountryFile) {
  if (!fs::exists(DebianCty)) GTEST_SKIP() << DebianCty << " is not installed";
  TempDir dir;
  // As tools/refresh-prefix-list.sh makes it: exact calls checked against MASTER.SCP.
  const std::string calls = fs::exists(DebianCalls) ? "--calls '" + DebianCalls + "' " : "";
  const ConverterRun run = RunConverter(dir, calls + "'" + DebianCty + "'");
  ASSERT_TRUE(run.Ok) << run.Err;
  const std::string shipped = ReadBytes(ShippedList);
  // The first heading names the source and its version. If it differs, another version is
  // installed and the test is skipped; if it agrees but the bytes do not, the check below fails.
  if (run.Out != shipped && SplitCrLf(run.Out)[0] != SplitCrLf(shipped)[0]) {
    GTEST_SKIP() << "installed country file is another version than the shipped list";
  }
  EXPECT_TRUE(run.Out == shipped) << "data/ZOVIDA.DAT is not what tools/refresh-prefix-list.sh makes";
}

}  // namespace
