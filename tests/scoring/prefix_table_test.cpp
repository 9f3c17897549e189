// The prefix list: loading ZOVIDA.DAT, cutting portable calls, and the
// longest-prefix lookup against a plain scan of the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "entry/startup.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "scoring/prefix_table.h"
#include "support/harness.h"

namespace {

// The two sample data lines and a few more around them.
const char* const SampleList =
    "*# sample heading, echoed at start-up\r\n"
    "2 ABC  ,AB,AC,AD1,\r\n"
    "0 XY   ,XY, X Z ,\r\n"
    "1 DL   ,DL,\r\n"
    "1 G    ,G,\r\n"
    "3 G2   ,G2,\r\n"
    "1 TWICE,QQ7,\r\n"
    "3 LATER,QQ7,\r\n"
    "3 LAST ,ZZ9,\r\n";

// Each test gets a reset log state, an empty prefix table and a newly allocated log, since the
// lookups below write into log entry 1. Load writes a list under the name the loader reads,
// installs it and shows its lines.
struct PrefixTableTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetLogState();
        ResetPrefixTable();
        AllocateLog();
    }
    void TearDown() override {
        ReleaseLog();
        ResetPrefixTable();
    }
    // Holds the result of the last Load, so that a test can compare the counts and headings
    // returned with those on the screen.
    PrefixTableLoad load;
    // The list loaded and its lines shown, as start-up shows them.
    void Load(const std::string& list) {
        WriteFileBytes("ZOVIDA.DAT", list);
        load = LoadPrefixTable();
        ShowPrefixTableLoad(load);
    }
    std::string TrimmedRow(int row) {
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
        // is erased and "" comes back.
        std::string text = ScreenRow(row);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    // The at() throws on an index past the table, so a list that installed too few entries fails
    // the test instead of reading stray memory.
    std::string PrefixAt(int i) { return Prefixes.PrefixTable.at(i).Prefix.str(); }
};

// Serves both as the expected row and as the result read back. The multiplier keeps its padding to
// five characters, and "" stands for no multiplier.
struct Lookup {
    std::string call;
    std::string mult;
    int points;
};

// Mult and Points that LookupPrefix gives the call on log entry 1.
Lookup Looked(const std::string& call) {
    QsoRecord& entry = LogEntry(1);
    entry.Call = call;
    // Mult and Points start with values the tests never expect, so a lookup that finds nothing
    // must clear them itself to pass.
    entry.Mult = "JUNK";
    entry.Points = 9;
    LookupPrefix(1);
    return {call, entry.Mult.str(), entry.Points};
}

// G3ABC/2 is looked up as G2ABC and finds G2 with 3 points, while G3ABC has no G3 in the list and
// is shortened to G with 1. QQ7 stands on two lines and the first wins. ZZ is shorter than the
// listed ZZ9, which therefore does not match. The blanks inside "X Z" are dropped, so XZ1A finds
// XY.
TEST_F(PrefixTableTest, SampleCallsFindTheirLongestPrefix) {
    Load(SampleList);
    const Lookup cases[] = {
        {"AD1XYZ", "ABC  ", 2},   {"AB9QQ", "ABC  ", 2},   {"XZ1A", "XY   ", 0},   {"QQ1AB", "", 0},
        {"AD5K/1", "ABC  ", 2},   {"ABC/XY1Z", "ABC  ", 2}, {"G3ABC/MM", "", 1},  {"G3ABC/AM", "", 1},
        {"DL/G3ABC", "DL   ", 1}, {"G3ABC/DL", "DL   ", 1}, {"G3ABC/QRP", "G    ", 1},
        {"G3ABC/P", "G    ", 1},  {"G3ABC/2", "G2   ", 3}, {"G3ABC", "G    ", 1},
        {"QQ7ABC", "TWICE", 1},   {"ZZ9A", "LAST ", 3},    {"ZZ", "", 0},        {"", "", 0},
    };
    for (const Lookup& want : cases) {
        const Lookup got = Looked(want.call);
        EXPECT_EQ(got.mult, want.mult) << want.call;
        EXPECT_EQ(got.points, want.points) << want.call;
    }
    EXPECT_EQ(LogEntry(1).Call, "");
}

// The lookup works on the cut text AD1K, but the entry must keep the call as it was typed.
TEST_F(PrefixTableTest, LookupLeavesTheCallAsItIs) {
    Load(SampleList);
    Looked("AD5K/1");
    EXPECT_EQ(LogEntry(1).Call, "AD5K/1");
}

// Where two parts remain, the shorter one names the place: ABC/XY1Z gives ABC. A single digit
// replaces the call's own, so AD5K/1 gives AD1K. /MM and /AM report no text at all, but just as
// endings: MM/G3ABC still gives MM.
TEST(PrefixTableCut, PortableCallsGiveTheTextToLookUp) {
    struct Cut {
        const char* call;
        bool found;
        const char* text;
    };
    const Cut cases[] = {
        {"DL/G3ABC", true, "DL"},      {"G3ABC/DL", true, "DL"},     {"G3ABC/P", true, "G3ABC"},
        {"G3ABC/QRP", true, "G3ABC"},  {"G3ABC/2", true, "G2ABC"},   {"G3ABC/MM", false, ""},
        {"G3ABC/AM", false, ""},       {"AD5K/1", true, "AD1K"},     {"ABC/XY1Z", true, "ABC"},
        {"DL/G3ABC/P", true, "DL"},    {"W1AW/4/P", true, "4/P"},    {"AB/1", true, "A1"},
        {"K/1", true, "K"},            {"/G3ABC", true, ""},         {"G3ABC/", true, "G3ABC"},
        {"MM/G3ABC", true, "MM"},      {"G3ABC/MMX", true, "MMX"},   {"G3ABC/A", true, "G3ABC"},
    };
    for (const Cut& want : cases) {
        // The filler shows up if the cut returns true without setting the text.
        std::string text = "unchanged";
        EXPECT_EQ(CutPortableCall(want.call, text), want.found) << want.call;
        if (want.found) {
            EXPECT_EQ(text, want.text) << want.call;
        }
    }
}

// A '#' in the second place makes a line a heading. "3#HASH ,H1," is a heading and a data line at
// once: it is echoed, and it also installs H1 with points code 3 and the name in characters 3 to
// 7.
TEST_F(PrefixTableTest, HeadingsAreEchoedAndTheCountFollows) {
    Load("*# first heading\r\n"
         "2 ABC  ,AB,\r\n"
         "x# second heading, no data\r\n"
         "3#HASH ,H1,\r\n"
         "# not a heading\r\n"
         "remark line\r\n");
    EXPECT_EQ(TrimmedRow(1), "*# first heading");
    EXPECT_EQ(TrimmedRow(2), "x# second heading, no data");
    EXPECT_EQ(TrimmedRow(3), "3#HASH ,H1,");
    EXPECT_EQ(TrimmedRow(4), "2 prefixes installed.");
    EXPECT_EQ(TrimmedRow(5), "");
    EXPECT_EQ(load.Headings, (std::vector<std::string>{"*# first heading", "x# second heading, no data", "3#HASH ,H1,"}));
    EXPECT_EQ(load.Installed, 2);
    EXPECT_EQ(load.Dropped, 0);
    ASSERT_EQ(Prefixes.PrefixCount, 2);
    EXPECT_EQ(Prefixes.PrefixTable[1].PointsCode, '3');
    EXPECT_EQ(Prefixes.PrefixTable[1].MultName, "HASH ");
    EXPECT_EQ(Console.cursorY, 4);
}

TEST_F(PrefixTableTest, AnEmptyFileInstallsNothing) {
    Load("");
    EXPECT_EQ(TrimmedRow(1), "0 prefixes installed.");
    EXPECT_EQ(Prefixes.PrefixCount, 0);
    // A lookup in an empty table must still replace the 9 that Looked put into Points.
    EXPECT_EQ(Looked("DL1ABC").points, 0);
}

TEST_F(PrefixTableTest, ItemsRunOnOverLineEndsAndKeepNineCharacters) {
    Load("1 CAR  ,CA,R\r\n"          // R runs on into the next data line
         "# remark between them\r\n"
         "2 NEXT ,IO,\r\n"
         "3 NOCOM\r\n"               // no comma: the whole line is collected
         "0 AFTER,Y,,A B,\r\n"       // an empty item makes an entry too
         "1 LONG ,ABCDEFGHIJKL,\r\n"
         "2 AB\r\n"                  // short: MultName is what there is
         ",\r\n");                   // not a data line: AB stays collected
    // Text not yet ended by a comma is carried into the next data line and takes that line's name
    // and points: R and IO become RIO under NEXT, and 3NOCOM and Y become 3NOCOMY under AFTER. The
    // final AB gets no comma on a data line, so it makes no seventh entry.
    const std::vector<std::string> prefixes = {"CA", "RIO", "3NOCOMY", "", "AB", "ABCDEFGHI"};
    ASSERT_EQ(Prefixes.PrefixCount, static_cast<int>(prefixes.size()));
    for (std::size_t i = 0; i < prefixes.size(); ++i) EXPECT_EQ(PrefixAt(i), prefixes[i]) << i;
    EXPECT_EQ(Prefixes.PrefixTable[1].MultName, "NEXT ");
    EXPECT_EQ(Prefixes.PrefixTable[1].PointsCode, '2');
    EXPECT_EQ(Prefixes.PrefixTable[2].MultName, "AFTER");
    EXPECT_EQ(Prefixes.PrefixTable[5].MultName, "LONG ");
    EXPECT_EQ(TrimmedRow(1), "6 prefixes installed.");
    EXPECT_EQ(Looked("ABCDEFGHIJ").mult, "LONG ");
    // The empty prefix is never a match, not even for an empty call.
    EXPECT_EQ(Looked("").mult, "");
}

TEST_F(PrefixTableTest, LongLinesAreCutAt255Characters) {
    // Characters 254 and 255 are "," and "A"; what follows is not read.
    std::string line = "1 CUT  ," + std::string(245, 'X') + ",A";
    // The sum is 8 + 245 + 2 = 255, so the "B" appended below is the first character cut off. The
    // A left over then runs on into the next line's N and gives AN.
    ASSERT_EQ(line.size(), 255u);
    Load(line + "B,TOOFAR,\r\n2 NEXT ,N,\r\n");
    ASSERT_EQ(Prefixes.PrefixCount, 2);
    EXPECT_EQ(PrefixAt(0), "XXXXXXXXX");
    EXPECT_EQ(PrefixAt(1), "AN");
    EXPECT_EQ(Prefixes.PrefixTable[1].MultName, "NEXT ");
    EXPECT_EQ(Looked("TOOFAR").points, 0);
}

TEST_F(PrefixTableTest, TheTableKeepsItsFirst3500Entries) {
    // 120 lines of 30 prefixes each: P0 .. P3599, line n named Mn.
    std::string list;
    for (int line = 0; line < 120; ++line) {
        std::string name = "M" + std::to_string(line);
        // The name fills five fixed columns before the comma, so shorter names are padded.
        name.resize(5, ' ');
        list += "1 " + name + ",";
        for (int item = 0; item < 30; ++item) list += "P" + std::to_string(line * 30 + item) + ",";
        list += "\r\n";
    }
    Load(list);
    EXPECT_EQ(Prefixes.PrefixCount, MaxPrefixes);
    EXPECT_EQ(Prefixes.PrefixTable.size(), static_cast<std::size_t>(MaxPrefixes));
    EXPECT_EQ(TrimmedRow(1), "3500 prefixes installed, 100 dropped (table full).");
    EXPECT_EQ(load.Installed, MaxPrefixes);
    EXPECT_EQ(load.Dropped, 100);
    EXPECT_EQ(Looked("P3499").mult, "M116 ");
    // P3500 was dropped; its shortening P350 stands on line 11.
    EXPECT_EQ(Looked("P3500").mult, "M11  ");
    EXPECT_EQ(Looked("P3599X").mult, "M11  ");
}

// The lookup as the list has always been searched: the whole table from the
// top, for every shortening of the text.
int PlainScan(std::string text) {
    while (!text.empty()) {
        // Going from the top makes the first of two equal prefixes win, and stopping at an empty
        // text keeps an empty prefix from matching. The index must keep both rules.
        for (int i = 0; i < Prefixes.PrefixCount; ++i)
            if (Prefixes.PrefixTable[i].Prefix == text) return i;
        text.pop_back();
    }
    return -1;
}

const std::string ShippedList = RAVN_SOURCE_DIR "/data/ZOVIDA.DAT";

void LoadShippedList() {
    WriteFileBytes("ZOVIDA.DAT", ReadFileBytes(ShippedList));
    LoadPrefixTable();
}

TEST_F(PrefixTableTest, IndexedLookupEqualsAPlainScanOnTheShippedList) {
    if (!std::filesystem::exists(ShippedList)) GTEST_SKIP() << ShippedList << " is not there yet";
    LoadShippedList();
    // Besides showing that the list was read, this keeps the remainder by PrefixCount below from
    // dividing by zero.
    ASSERT_GT(Prefixes.PrefixCount, 1000);
    std::mt19937 random(20240601);
    const std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::string> calls;
    for (int i = 0; i < 20000; ++i) {
        std::string call;
        // Kind 0 is a listed prefix, sometimes one character short, with a tail of 0 to 4
        // characters. Kind 1 is 0 to 4 random characters, so empty calls occur too, and kind 2 is
        // 1 to 4.
        const int kind = i % 3;
        if (kind == 0) {
            // A prefix of the list with a random tail, or a part of one.
            call = Prefixes.PrefixTable[random() % Prefixes.PrefixCount].Prefix.str();
            if (random() % 4 == 0 && call.size() > 1) call.pop_back();
        }
        const std::size_t length = kind == 2 ? 1 + random() % 4 : random() % 5;
        for (std::size_t c = 0; c < length; ++c) call += characters[random() % characters.size()];
        calls.push_back(call.substr(0, 14));
    }
    // The entry numbers are compared, not the names, so the choice between equal prefixes and the
    // -1 for no match are checked as well.
    for (const std::string& call : calls) ASSERT_EQ(FindPrefixEntry(call), PlainScan(call)) << call;
}

// Several calls have a shorter prefix that would give another answer: UA2FAA must stop at UA2 with
// 1 point, and KH6XX at KH6 and not at the K of W1AW.
TEST_F(PrefixTableTest, TheShippedListNamesTheEntities) {
    if (!std::filesystem::exists(ShippedList)) GTEST_SKIP() << ShippedList << " is not there yet";
    LoadShippedList();
    const Lookup cases[] = {
        {"DL1ABC", "DL   ", 1}, {"G3ABC", "G    ", 1},  {"GM4XYZ", "GM   ", 1}, {"W1AW", "K    ", 3},
        {"VE3ABC", "VE   ", 3}, {"JA1XYZ", "JA   ", 3}, {"UA9ABC", "UA9  ", 3}, {"UA2FAA", "UA2  ", 1},
        {"EA8XX", "EA8  ", 3},  {"4X1AB", "4X   ", 3},  {"KH6XX", "KH6  ", 3}, {"VP2EXX", "VP2E ", 3},
        {"9A1A", "9A   ", 1},   {"OH0X", "OH0  ", 1},   {"SV9ABC", "SV9  ", 1}, {"ZS1AB", "ZS   ", 3},
    };
    for (const Lookup& want : cases) {
        const Lookup got = Looked(want.call);
        EXPECT_EQ(got.mult, want.mult) << want.call;
        EXPECT_EQ(got.points, want.points) << want.call;
    }
    // The count is kept apart from the table's own size, and the two must agree.
    EXPECT_EQ(Prefixes.PrefixCount, static_cast<int>(Prefixes.PrefixTable.size()));
}

} // namespace
