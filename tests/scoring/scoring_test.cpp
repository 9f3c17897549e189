// Scoring of log entries: home provinces, prefix multipliers, points,
// duplicates, the counters rebuilt from the log, the statistics panel and
// the two charts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/log_window.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "scoring/call_checks.h"
#include "scoring/charts.h"
#include "scoring/prefix_table.h"
#include "scoring/statistics.h"
#include "support/harness.h"

namespace {

constexpr uint8_t LogAttr = 0x2F;   // white on green
constexpr uint8_t DupeAttr = 0x2C;  // light red on green
constexpr uint8_t PanelAttr = 0x3F; // white on cyan

// Every drawing elsewhere ends with the log window current, white on green.
void ExpectLogWindowCurrent() {
    EXPECT_EQ(Console.windMinX, 1);
    EXPECT_EQ(Console.windMinY, 5);
    EXPECT_EQ(Console.windMaxX, 59);
    EXPECT_EQ(Console.windMaxY, 16);
    EXPECT_EQ(Console.textAttr, LogAttr);
}

struct ScoringTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        ResetLogState();
        ResetLogWindowState();
        ResetScoring();
        ResetStatistics();
        ResetStationParams();
        ResetPrefixTable();
        AllocateLog();
        LoadList(SmallPrefixList());
        MakeLogWindowCurrent();
        ClrScr();
    }
    void TearDown() override {
        ReleaseLog();
        ResetPrefixTable();
    }
    void LoadList(const std::string& list) {
        WriteFileBytes("ZOVIDA.DAT", list);
        LoadPrefixTable();
    }
    // A new entry completed as the entry loop completes it.
    QsoRecord& Complete(const std::string& call, const std::string& ctrl, int band = 4, int mode = 1) {
        const int index = Log.NextIndex;
        Log.CursorIndex = index;
        Log.CurrentBand = band;
        Log.CurrentMode = mode;
        QsoRecord& entry = LogEntry(index);
        entry.Call = call;
        entry.Ctrl = ctrl;
        entry.Band = BandLabels[band];
        entry.Mode = ModeLetters[mode];
        ScoreNewEntry(index);
        ++Scoring.ModeQsoCount[mode];
        Log.CursorIndex = ++Log.NextIndex;
        return entry;
    }
    // An entry as a .LOG file holds it, not scored again.
    QsoRecord& Store(const std::string& call, const std::string& ctrl, const std::string& band,
                     const std::string& mode, const std::string& mult, int points,
                     const std::string& utc = "1200") {
        const int index = Log.NextIndex;
        LogEntry(index) = MakeRecord(index, "010624", utc, band, call, "", ctrl, mode, mult, points);
        Log.CursorIndex = ++Log.NextIndex;
        return LogEntry(index);
    }
    void CountWholeLog() {
        ClearScoring();
        for (int i = 1; i < Log.NextIndex; ++i) CountEntry(i);
    }
    std::vector<std::string> Slots(int band) {
        std::vector<std::string> slots;
        for (int s = 1; s <= MultSlots && !Scoring.WorkedMults[band][s].empty(); ++s)
            slots.push_back(Scoring.WorkedMults[band][s].str());
        return slots;
    }
};

TEST_F(ScoringTest, AProvinceCountsOncePerBand) {
    const QsoRecord& first = Complete("SP9ABC", "B", 4);
    const QsoRecord& second = Complete("SQ2XY", "B", 4);
    const QsoRecord& other = Complete("SP3Q", "B", 3);
    EXPECT_EQ(first.Mult, "B");
    EXPECT_EQ(first.Points, 3);
    EXPECT_EQ(second.Mult, "");
    EXPECT_EQ(second.Points, 0);
    EXPECT_EQ(other.Mult, "B");
    EXPECT_EQ(other.Points, 3);
    EXPECT_EQ(Scoring.BandMultCount[4], 1);
    EXPECT_EQ(Scoring.BandMultCount[3], 1);
    EXPECT_EQ(Scoring.BandQsoCount[4], 2);
    EXPECT_EQ(Scoring.BandPoints[4], 3);
    EXPECT_EQ(Scoring.BandPoints[3], 3);
    EXPECT_EQ(Slots(4), std::vector<std::string>{"B"});
}

TEST_F(ScoringTest, AForeignStationScoresItsPrefixPointsEveryTime) {
    struct Case {
        const char* call;
        const char* mult;
        int points;
    };
    const Case cases[] = {
        {"EA8AA", "EA8  ", 2}, {"EA8BB", "", 2},    // worked before: points all the same
        {"W1AW", "K    ", 3},  {"XX1XX", "", 0},    // no prefix: nothing
        {"G3ABC/MM", "", 1},   {"DL/G3ABC", "DL   ", 1},
        {"OH0X", "OH0  ", 1},  {"OH2X", "OH   ", 1},
    };
    long points = 0;
    for (const Case& want : cases) {
        const QsoRecord& entry = Complete(want.call, "001", 4);
        EXPECT_EQ(entry.Mult, want.mult) << want.call;
        EXPECT_EQ(entry.Points, want.points) << want.call;
        points += want.points;
    }
    EXPECT_EQ(Scoring.BandPoints[4], points);
    EXPECT_EQ(Scoring.BandQsoCount[4], 8);
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"EA8  ", "K    ", "DL   ", "OH0  ", "OH   "}));
    EXPECT_EQ(Scoring.BandMultCount[4], 5);
}

// A multiplier whose entities lie on two continents stands on two lines of the list with one
// name: the points follow the call's own entity, the multiplier counts once by its name, also
// when the counters are rebuilt from the log.
TEST_F(ScoringTest, FoldedEntitiesScoreTheirOwnPointsUnderTheParentsMultiplier) {
    LoadList(ReadFileBytes(RAVN_SOURCE_DIR "/data/ZOVIDA.DAT"));
    struct Case {
        const char* call;
        int band;
        const char* mult;
        int points;
    };
    const Case cases[] = {
        {"TA1ABC", 4, "TA   ", 1}, {"TA2XX", 4, "", 3},     // European, then Asiatic Turkey
        {"YM3A", 3, "TA   ", 3},   {"TC1A", 3, "", 1},
        {"IH9ABC", 4, "I    ", 3}, {"I1ABC", 4, "", 1},     // African Italy, then Italy
        {"IT9XYZ", 3, "I    ", 1}, {"IG9A", 3, "", 3},
        {"4U1VIC", 4, "OE   ", 1}, {"OE1ABC", 4, "", 1},    // the Vienna centre under Austria
        {"C7A", 3, "OE   ", 1},
    };
    long points[7] = {};
    for (const Case& want : cases) {
        const QsoRecord& entry = Complete(want.call, "001", want.band);
        EXPECT_EQ(entry.Mult, want.mult) << want.call;
        EXPECT_EQ(entry.Points, want.points) << want.call;
        points[want.band] += want.points;
    }
    const auto expectCounts = [&] {
        EXPECT_EQ(Slots(4), (std::vector<std::string>{"TA   ", "I    ", "OE   "}));
        EXPECT_EQ(Slots(3), (std::vector<std::string>{"TA   ", "I    ", "OE   "}));
        EXPECT_EQ(Scoring.BandMultCount[4], 3);
        EXPECT_EQ(Scoring.BandMultCount[3], 3);
        EXPECT_EQ(Scoring.BandPoints[4], points[4]);
        EXPECT_EQ(Scoring.BandPoints[3], points[3]);
    };
    expectCounts();
    EXPECT_EQ(points[4], 1 + 3 + 3 + 1 + 1 + 1);
    CountWholeLog();
    expectCounts();
}

TEST_F(ScoringTest, ANewMultiplierIsShownInTheMultColumnOfItsRow) {
    LogView.LogRow = 3;
    Complete("EA8AA", "001");
    EXPECT_EQ(ScreenText(54, 8, 5), "EA8  ");
    EXPECT_EQ(ScreenAttr(54, 8), LogAttr);
    LogView.LogRow = 4;
    Complete("EA8BB", "002");
    Complete("SP9ABC", "K", 4);
    EXPECT_EQ(ScreenText(54, 9, 5), "K    "); // the province, on the same row
    LogView.LogRow = 5;
    Complete("SP9ABD", "K", 4);
    EXPECT_EQ(ScreenText(54, 10, 5), "     ");
}

TEST(ScoringRules, HomeCallsProvincesBandsAndModes) {
    for (const char* call : {"SP9ABC", "SQ1A", "SR", "SN2X", "SO/DL1ABC", "3Z0X", "HF1A", "SP5ABC/P"})
        EXPECT_TRUE(IsHomeCall(call)) << call;
    for (const char* call : {"DL/SP5ABC", "S", "", "sp9abc", "SA1A", "3A2X", "H"})
        EXPECT_FALSE(IsHomeCall(call)) << call;

    for (const char* text : {"B", "C", "D", "F", "G", "J", "K", "L", "M", "O", "P", "R", "S", "U", "W", "Z"})
        EXPECT_TRUE(IsProvinceLetter(text)) << text;
    for (const char* text : {"b", "B ", " B", "BB", "", "A", "E", "001", "X"})
        EXPECT_FALSE(IsProvinceLetter(text)) << '"' << text << '"';

    struct Index {
        const char* text;
        int index;
    };
    const Index bands[] = {{"160", 1}, {"80 ", 2}, {"40 ", 3}, {"20 ", 4}, {"15 ", 5}, {"10 ", 6},
                           {"80", 0},  {"50 ", 0}, {"", 0},    {"20 m", 4}, {"1600", 1}};
    for (const Index& band : bands) EXPECT_EQ(BandIndexOf(band.text), band.index) << band.text;
    const Index modes[] = {{"S", 1}, {"C", 2}, {"SSB", 1}, {"CW", 2}, {"s", 0}, {"", 0}, {"F", 0}};
    for (const Index& mode : modes) EXPECT_EQ(ModeIndexOf(mode.text), mode.index) << mode.text;
}

TEST(ScoringRules, DupeKeysJoinShortPrefixesAndDropSuffixes) {
    struct Key {
        const char* call;
        const char* key;
    };
    const Key cases[] = {
        {"G3ABC/P", "G3ABC"},     {"DL/G3ABC", "DLG3ABC"}, {"DL/G3ABC/P", "DLG3ABC"},
        {"G3A/P", "G3AP"},        {"/G3ABC", "/G3ABC"},    {"G3ABC", "G3ABC"},
        {"G3ABC/", "G3ABC"},      {"PA/G3ABC/MM", "PAG3ABC"}, {"VE3ABCD/QRP", "VE3ABCD"},
        {"", ""},                 {"SP9ABCDEFGHIJ/P", "SP9ABCDEFGHIJ"},
    };
    for (const Key& want : cases) EXPECT_EQ(DupeKey(want.call), want.key) << want.call;
}

// The check compares the key as it forms it; it must say what comparing
// the two keys says, for slashes at every place.
TEST(ScoringRules, HasDupeKeyAgreesWithComparingTheKeys) {
    std::vector<std::string> calls = {""};
    for (std::size_t k = 0; k < calls.size() && calls.size() < 3000; ++k)
        if (calls[k].size() < 7)
            for (const char c : {'A', '1', '/'}) calls.push_back(calls[k] + c);
    std::mt19937 random(22);
    for (int i = 0; i < 2000; ++i) {
        std::string call;
        for (int k = 1 + static_cast<int>(random() % 16); k > 0; --k) call += "AB1/"[random() % 4];
        calls.push_back(call);
    }
    int dupes = 0;
    for (const std::string& call : calls) {
        const std::string key = DupeKey(call);
        for (const std::string& other :
             {key, key + "A", key.substr(0, key.size() / 2), DupeKey(calls[random() % calls.size()])}) {
            const bool expected = DupeKey(call) == other;
            dupes += expected;
            ASSERT_EQ(HasDupeKey(call, other), expected) << '"' << call << "\" \"" << other << '"';
        }
    }
    EXPECT_GT(dupes, static_cast<int>(calls.size()));
}

TEST_F(ScoringTest, TheDupeCheckDrawsTheBandModePanel) {
    Log.CursorIndex = 1;
    LogEntry(1).Call = "G3ABC";
    EXPECT_FALSE(CheckDupeCall("G3ABC"));
    EXPECT_EQ(ScreenText(1, 19, 61), std::string(14, ' ') + "CW" + std::string(31, ' ') + "SSB" + std::string(11, ' '));
    const char* const labels[] = {"160", " 80", " 40", " 20", " 15", " 10"};
    for (int row = 20; row <= 25; ++row) EXPECT_EQ(ScreenText(1, row, 61), labels[row - 20] + std::string(58, ' '));
    for (int row = 19; row <= 25; ++row) {
        EXPECT_EQ(ScreenAttr(1, row), 0x1F) << row;
        EXPECT_EQ(ScreenAttr(61, row), 0x1F) << row;
    }
    EXPECT_EQ(ScreenAttr(62, 19), 0x07); // the panel stops at column 61
    ExpectLogWindowCurrent();
}

TEST_F(ScoringTest, ADupeOnAnotherBandIsMarkedButScoredNormally) {
    Complete("G3ABC", "001", 4);
    LogView.LogRow = 2;
    QsoRecord& entry = LogEntry(Log.NextIndex);
    entry.Call = "G3ABC";
    EXPECT_TRUE(CheckDupeCall("G3ABC"));
    for (int column = 15; column <= 19; ++column) EXPECT_EQ(ScreenAttr(column, 7), DupeAttr) << column;
    EXPECT_EQ(ScreenText(15, 7, 5), "G3ABC");
    EXPECT_EQ(ScreenAttr(20, 7), LogAttr); // only the call's own cells
    ExpectLogWindowCurrent();
    const QsoRecord& scored = Complete("G3ABC", "002", 3);
    EXPECT_EQ(scored.Mult, "G    ");
    EXPECT_EQ(scored.Points, 1);
}

TEST_F(ScoringTest, PortableCallsAreDupesOfTheHomeCallButNotOfAnotherCountry) {
    Complete("G3ABC/P", "001");
    struct Case {
        const char* call;
        bool dupe;
    };
    for (const Case& want : {Case{"G3ABC", true}, Case{"DL/G3ABC", false}, Case{"G3ABC/QRP", true},
                             Case{"G3AB", false}, Case{"g3abc", false}}) {
        LogEntry(Log.NextIndex).Call = want.call;
        EXPECT_EQ(CheckDupeCall(want.call), want.dupe) << want.call;
    }
    // The partner's call is compared with the partners' calls only.
    LogEntry(1).Call2 = "DL1AA";
    EXPECT_FALSE(CheckDupeCall2("G3ABC"));
    LogView.LogRow = 2;
    LogEntry(Log.NextIndex).Call2 = "DL1AA/P";
    EXPECT_TRUE(CheckDupeCall2("DL1AA/P"));
    EXPECT_EQ(ScreenText(30, 7, 7), "DL1AA/P");
    EXPECT_EQ(ScreenAttr(30, 7), DupeAttr);
    EXPECT_FALSE(CheckDupeCall("DL1AA"));
}

TEST_F(ScoringTest, OnlyEarlierEntriesAreDupes) {
    Complete("DL1AA", "001");
    Complete("G3ABC", "002");
    // Editing entry 1: entry 2 lies below the cursor.
    Log.CursorIndex = 1;
    EXPECT_FALSE(CheckDupeCall("G3ABC"));
}

TEST_F(ScoringTest, LoadingKeepsMultOnlyOnTheFirstEntryOfEachMultiplier) {
    Store("DL1AA", "001", "20 ", "C", "DL   ", 1);
    Store("DL2AA", "002", "20 ", "C", "DL   ", 1); // the file holds a text here
    Store("DL3AA", "003", "40 ", "C", "DL   ", 1);
    Store("SP9A", "B", "20 ", "S", "B", 3);
    Store("SP9B", "B", "20 ", "S", "B", 3);
    Store("OK1A", "004", "20 ", "C", "", 1);     // its multiplier had been taken away before
    Store("OK2A", "005", "20 ", "C", "OK   ", 1);
    Store("G3X", "006", "50 ", "F", "G    ", 1); // band and mode of another program
    CountWholeLog();
    const char* const mults[] = {"DL   ", "", "DL   ", "B", "", "", "OK   ", ""};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(LogEntry(i).Mult, mults[i - 1]) << i;
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"DL   ", "B", "OK   "}));
    EXPECT_EQ(Slots(3), std::vector<std::string>{"DL   "});
    EXPECT_EQ(Scoring.BandQsoCount[4], 6);
    EXPECT_EQ(Scoring.BandPoints[4], 10);
    EXPECT_EQ(Scoring.BandQsoCount[3], 1);
    EXPECT_EQ(Scoring.ModeQsoCount[1], 2);
    EXPECT_EQ(Scoring.ModeQsoCount[2], 5);
    long all = 0;
    for (int band = 1; band <= BandCount; ++band) all += Scoring.BandQsoCount[band];
    EXPECT_EQ(all, 7); // the 50 m entry is on no band
}

TEST_F(ScoringTest, AnEditCanMoveAMultiplierToAnEarlierEntry) {
    Complete("G3ABC", "001");
    const QsoRecord& later = Complete("DL1AA", "002");
    Complete("SP9A", "B");
    EXPECT_EQ(later.Mult, "DL   ");
    // Entry 1 becomes a German station.
    QsoRecord& edited = LogEntry(1);
    edited.Call = "DL2BB";
    LogView.LogRow = 1;
    MakeLogWindowCurrent();
    GotoXY(53, 1);
    WriteText("G    ");
    RescoreAfterEdit(1);
    EXPECT_EQ(edited.Mult, "DL   ");
    EXPECT_EQ(edited.Points, 1);
    EXPECT_EQ(later.Mult, "");
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"DL   ", "B"}));
    EXPECT_EQ(Scoring.BandQsoCount[4], 3);
    EXPECT_EQ(Scoring.BandPoints[4], 5);
    EXPECT_EQ(Scoring.ModeQsoCount[1], 3);
    EXPECT_EQ(ScreenText(52, 6, 7), "1 DL   ");
    // And back: the later entry does not get its multiplier again.
    edited.Call = "G3ABC";
    RescoreAfterEdit(1);
    EXPECT_EQ(edited.Mult, "G    ");
    EXPECT_EQ(later.Mult, "");
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"G    ", "B"}));
}

TEST_F(ScoringTest, AnEditToAHomeCallScoresItsProvince) {
    Complete("SP9A", "B");
    Complete("DL1AA", "001");
    QsoRecord& edited = LogEntry(2);
    edited.Call = "SP9B";
    edited.Ctrl = "C";
    LogView.LogRow = 2;
    RescoreAfterEdit(2);
    EXPECT_EQ(edited.Mult, "C");
    EXPECT_EQ(edited.Points, 3);
    EXPECT_EQ(ScreenText(52, 7, 7), "3 C    ");
    edited.Ctrl = "B";
    RescoreAfterEdit(2);
    EXPECT_EQ(edited.Mult, "");
    EXPECT_EQ(edited.Points, 0);
    EXPECT_EQ(ScreenText(52, 7, 7), "0      "); // the C it brought before is gone
    EXPECT_EQ(Scoring.BandPoints[4], 3);
}

std::string ManyMultList(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        std::string name = "M" + std::to_string(i);
        name.resize(5, ' ');
        list += "1 " + name + ",Q" + std::to_string(i) + "X,\r\n";
    }
    return list;
}

TEST_F(ScoringTest, OnlySixteenMultipliersABandCount) {
    LoadList(ManyMultList(20));
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Complete("Q" + std::to_string(i) + "XAB", "001").Points, 1);
    EXPECT_EQ(Slots(4).size(), 20u);
    EXPECT_EQ(Scoring.BandMultCount[4], 20);
    ShowStatistics(Log.NextIndex - 1);
    EXPECT_EQ(Scoring.BandMultCount[4], 16);
    EXPECT_EQ(Totals.TotalMults, 16);
    EXPECT_EQ(ScreenText(62, 10, 19), "  20   20  16   20 ");
    // A province finds the first 16 slots full and takes over slot 16.
    const QsoRecord& home = Complete("SP9A", "K");
    EXPECT_EQ(home.Mult, "K");
    EXPECT_EQ(home.Points, 3);
    EXPECT_EQ(Scoring.WorkedMults[4][16], "K");
    EXPECT_EQ(Scoring.WorkedMults[4][17], "M17  ");
    EXPECT_EQ(Complete("SP9B", "K").Points, 0);
}

TEST_F(ScoringTest, AFullBandRecordsNoFurtherMultiplier) {
    for (int slot = 1; slot <= MultSlots; ++slot) Scoring.WorkedMults[6][slot] = "F" + std::to_string(slot);
    QsoRecord& entry = Complete("DL1AA", "001", 6);
    EXPECT_EQ(entry.Mult, "");
    EXPECT_EQ(entry.Points, 1);
    EXPECT_EQ(Scoring.WorkedMults[6][MultSlots], "F200");
    EXPECT_EQ(Scoring.BandMultCount[6], 0);
}

// The panel as 22 rows of 19 characters, columns 62-80 of rows 2-23.
std::vector<std::string> PanelRows() {
    std::vector<std::string> rows;
    for (int row = 2; row <= 23; ++row) rows.push_back(ScreenText(62, row, 19));
    return rows;
}

const std::string Rule = " " + std::string(17, '\xCD') + " ";
const std::string Dash = " " + std::string(17, '-') + " ";

// The panel of a log without entries, before the first hour of work.
const std::vector<std::string> EmptyPanel = {
    Rule,
    "     STATISTICS    ",
    Rule,
    " BAND QSO MULT PTs ",
    Dash,
    "  160   0   0    0 ",
    "  80    0   0    0 ",
    "  40    0   0    0 ",
    "  20    0   0    0 ",
    "  15    0   0    0 ",
    "  10    0   0    0 ",
    Dash,
    " SUM    0   0    0 ",
    Rule,
    " SSB=0     CW=0    ",
    " #QSO/h         0  ",
    Rule,
    " SCORE           0 ",
    Rule,
    " ACTIVE WORK TIME  ",
    "   0 HOUR  0 MIN   ",
    Rule,
};

TEST_F(ScoringTest, TheStatisticsPanelOfAnEmptyLog) {
    ShowStatistics(0);
    EXPECT_EQ(PanelRows(), EmptyPanel);
    for (int row = 2; row <= 23; ++row)
        for (int column = 62; column <= 80; ++column) {
            const bool lit = row == 10 && column >= 63 && column <= 79; // 20 m, the band of new entries
            EXPECT_EQ(ScreenAttr(column, row), lit ? 0x6F : PanelAttr) << column << "," << row;
        }
    EXPECT_EQ(Totals.TotalMults, 0);
    EXPECT_EQ(Totals.TotalPoints, 0);
    ExpectLogWindowCurrent();
}

TEST_F(ScoringTest, TheStatisticsPanelAfterTwoHoursOfWork) {
    for (int i = 0; i < 57; ++i) {
        const int band = 1 + i % 3;
        Complete(i % 2 ? "DL" + std::to_string(i) + "AA" : "EA8" + std::to_string(i), "001", band, 1 + i % 2);
    }
    StationParams.WorkTicks = 131070;
    ShowStatistics(57);
    const std::vector<std::string> rows = PanelRows();
    EXPECT_EQ(rows[5], "  160  19   2   29 ");
    EXPECT_EQ(rows[6], "  80   19   2   28 ");
    EXPECT_EQ(rows[7], "  40   19   2   29 ");
    EXPECT_EQ(rows[8], "  20    0   0    0 ");
    EXPECT_EQ(rows[12], " SUM   57   6   86 ");
    EXPECT_EQ(rows[14], " SSB=29    CW=28   ");
    EXPECT_EQ(rows[15], " #QSO/h      28.5  ");
    EXPECT_EQ(rows[17], " SCORE         516 ");
    EXPECT_EQ(rows[20], "   2 HOUR  0 MIN   ");
    EXPECT_EQ(Totals.TotalMults, 6);
    EXPECT_EQ(Totals.TotalPoints, 86);

    StationParams.WorkTicks = 65535; // one hour exactly: still the plain count
    ShowStatistics(57);
    EXPECT_EQ(PanelRows()[15], " #QSO/h        57  ");
    EXPECT_EQ(PanelRows()[20], "   1 HOUR  0 MIN   ");
    StationParams.WorkTicks = 65535 + 1094 * 59;
    ShowStatistics(57);
    EXPECT_EQ(PanelRows()[20], "   1 HOUR 59 MIN   ");
    EXPECT_EQ(PanelRows()[15], " #QSO/h      28.7  ");
}

TEST_F(ScoringTest, OnlyTheBandOfNewEntriesIsHighlighted) {
    for (int band = 1; band <= BandCount; ++band) {
        Log.CurrentBand = band;
        ShowStatistics(0);
        for (int row = 7; row <= 12; ++row) {
            const uint8_t want = row == band + 6 ? 0x6F : PanelAttr;
            EXPECT_EQ(ScreenAttr(62, row), PanelAttr) << band << "," << row;
            EXPECT_EQ(ScreenAttr(63, row), want) << band << "," << row;
            EXPECT_EQ(ScreenAttr(79, row), want) << band << "," << row;
            EXPECT_EQ(ScreenAttr(80, row), PanelAttr) << band << "," << row;
        }
    }
}

// The charts wait for a key; the screen is read by a tick handler while
// they wait.
std::vector<uint8_t> ChartScreen;
void TakeChartScreen() { ChartScreen.assign(VideoRam, VideoRam + VideoBytes); }

struct ChartTest : ScoringTest {
    void SetUp() override {
        ScoringTest::SetUp();
        ChartScreen.clear();
    }
    void Show(void (*chart)()) {
        const std::vector<uint8_t> before(VideoRam, VideoRam + VideoBytes);
        SetTickVector(TakeChartScreen);
        HeadlessType("<wait:200>x<ahead>y");
        chart();
        SetTickVector(nullptr);
        ASSERT_FALSE(ChartScreen.empty());
        EXPECT_EQ(std::vector<uint8_t>(VideoRam, VideoRam + VideoBytes), before);
        EXPECT_FALSE(KeyPressed()); // both keys are taken
        EXPECT_TRUE(HeadlessScriptEmpty());
        ExpectLogWindowCurrent();
    }
    // Positions inside the chart's frame, as the chart counts them.
    char At(int column, int row) { return static_cast<char>(ChartScreen[2 * ((row) * 80 + column)]); }
    uint8_t AttrAt(int column, int row) { return ChartScreen[2 * ((row) * 80 + column) + 1]; }
    std::string TextAt(int column, int row, int length) {
        std::string text;
        for (int i = 0; i < length; ++i) text += At(column + i, row);
        return text;
    }
    int BarCells(int column) {
        int cells = 0;
        for (int row = 21; row >= 1 && At(column, row) == '\xDB'; --row) ++cells;
        return cells;
    }
};

TEST_F(ChartTest, QsosPerHourScaleTheBarsToTheBusiestHour) {
    for (int i = 0; i < 45; ++i) Store("DL1AA", "001", "20 ", "C", "", 1, "1012");
    Store("DL1AA", "001", "20 ", "C", "", 1, "0359");
    Store("DL1AA", "001", "20 ", "C", "", 1, "0300");
    Store("DL1AA", "001", "20 ", "C", "", 1, "  05");
    Store("DL1AA", "001", "20 ", "C", "", 1, "2400"); // no hour of the chart
    Store("DL1AA", "001", "20 ", "C", "", 1, "9999");
    Store("DL1AA", "001", "20 ", "C", "", 1, "12a4"); // not a number: hour 0
    Show(ShowQsosPerHour);
    EXPECT_EQ(TextAt(32, 0, 16), " RECORDs / HOUR ");
    EXPECT_EQ(AttrAt(32, 0), 11);
    EXPECT_EQ(AttrAt(0, 0), 10);
    EXPECT_EQ(BarCells(3 * 10 + 4), 15); // 45 over the scale of 3
    EXPECT_EQ(BarCells(3 * 3 + 4), 1);   // 2 over 3, raised to one cell
    EXPECT_EQ(BarCells(3 * 0 + 4), 1);
    EXPECT_EQ(BarCells(3 * 12 + 4), 0);
    EXPECT_EQ(TextAt(3 * 10 + 3, 21 - 15, 2), "45");
    EXPECT_EQ(TextAt(3 * 3 + 3, 20, 2), " 2");
    EXPECT_EQ(TextAt(3 * 0 + 3, 20, 2), " 2");
    EXPECT_EQ(At(3 * 12 + 3, 21), ' ');
    std::string labels(78, ' ');
    for (int hour = 0; hour < 24; ++hour) {
        const std::string text = std::to_string(hour);
        labels.replace(3 * hour + 3, text.size(), text);
    }
    EXPECT_EQ(TextAt(1, 23, 78), labels);
    EXPECT_EQ(AttrAt(3 * 10 + 4, 21), 0x1F);
}

TEST_F(ChartTest, ABarOfTheFullHeightKeepsItsCountReadable) {
    for (int i = 0; i < 21; ++i) Store("DL1AA", "001", "20 ", "C", "", 1, "2359");
    Store("DL1AA", "001", "20 ", "C", "", 1, "0000");
    Show(ShowQsosPerHour);
    const int column = 3 * 23 + 4;
    for (int row = 2; row <= 21; ++row) EXPECT_EQ(At(column, row), '\xDB') << row;
    EXPECT_EQ(TextAt(column - 1, 1, 2), "21"); // over the bar's top cell
    EXPECT_EQ(TextAt(3 * 0 + 3, 20, 2), " 1");
    EXPECT_EQ(At(column, 22), ' ');
    EXPECT_EQ(TextAt(column - 1, 0, 3), "\xCD\xCD\xCD"); // the frame is untouched
}

TEST_F(ChartTest, QsosPerBandAndModeWithOneEntry) {
    Store("DL1AA", "001", "160", "S", "", 1);
    Store("DL1AA", "001", "50 ", "S", "", 1); // no band of the chart
    Store("DL1AA", "001", "40 ", "X", "", 1);
    Show(ShowQsosPerBandMode);
    EXPECT_EQ(TextAt(30, 0, 19), " RECORDs-BAND-MODE ");
    EXPECT_EQ(TextAt(14, 21, 2), "\xDB\xDB");
    EXPECT_EQ(TextAt(14, 20, 2), " 1");
    EXPECT_EQ(TextAt(14, 19, 2), "  ");
    EXPECT_EQ(AttrAt(14, 21), 0x1F);
    EXPECT_EQ(TextAt(12, 23, 4), "160m");
    EXPECT_EQ(TextAt(23, 23, 4), "80 m");
    EXPECT_EQ(TextAt(67, 23, 4), "10 m");
    EXPECT_EQ(TextAt(2, 4, 6), "\xDB\xDB SSB");
    EXPECT_EQ(AttrAt(2, 4), 0x1F);
    EXPECT_EQ(TextAt(2, 2, 5), "\xDB\xDB CW");
    EXPECT_EQ(AttrAt(2, 2), 0x1C);
    for (int band = 1; band <= BandCount; ++band) {
        EXPECT_EQ(At(11 * band, 21), ' ') << band; // no CW bars
        if (band > 1) {
            EXPECT_EQ(At(11 * band + 3, 21), ' ') << band;
        }
    }
}

TEST_F(ChartTest, CwBarsStandLeftOfTheSsbBarsInLightRed) {
    for (int i = 0; i < 30; ++i) Store("DL1AA", "001", "10 ", "C", "", 1);
    for (int i = 0; i < 3; ++i) Store("DL1AA", "001", "10 ", "S", "", 1);
    Show(ShowQsosPerBandMode);
    // Scale 2: 15 cells for CW, one for SSB.
    EXPECT_EQ(BarCells(66), 15);
    EXPECT_EQ(BarCells(67), 15);
    EXPECT_EQ(AttrAt(66, 21), 0x1C);
    EXPECT_EQ(TextAt(66, 6, 2), "30");
    EXPECT_EQ(AttrAt(66, 6), 0x1C);
    EXPECT_EQ(BarCells(69), 1);
    EXPECT_EQ(TextAt(69, 20, 2), " 3");
    EXPECT_EQ(AttrAt(69, 21), 0x1F);
}

// ---- The whole program, driven by keys.

struct ScoringProgramTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { PrepareContest(); }
    void Run(const std::string& script) { ASSERT_EQ(RunHeadless({"TEST"}, script), ScriptRanDry); }
    static std::string Record(int nr, const std::string& utc, const std::string& band, const std::string& call,
                              const std::string& ctrl, const std::string& mode, const std::string& mult,
                              int points) {
        return RecordBytes(MakeRecord(nr, "010624", utc, band, call, "", ctrl, mode, mult, points));
    }
    // The MULT column (five cells) of a log window row, and its P cell.
    static std::string MultCells(int logRow) { return ScreenText(54, 5 + logRow, 5); }
    static std::string PointsCell(int logRow) { return ScreenText(52, 5 + logRow, 1); }
};

TEST_F(ScoringProgramTest, ProvincesAreMultipliersOncePerBand) {
    Run("sp9abc<Enter><Enter>b<Enter>sq9x<Enter><Enter>b<Enter><Alt-F2>sp3q<Enter><Enter>b<Enter>");
    ASSERT_EQ(Log.NextIndex, 4);
    EXPECT_EQ(MultCells(1), "B    ");
    EXPECT_EQ(PointsCell(1), "3");
    EXPECT_EQ(MultCells(2), "     ");
    EXPECT_EQ(PointsCell(2), "0");
    EXPECT_EQ(MultCells(3), "B    ");
    EXPECT_EQ(PointsCell(3), "3");
    EXPECT_EQ(ScreenText(62, 9, 19), "  40    1   1    3 ");
    EXPECT_EQ(ScreenText(62, 10, 19), "  20    2   1    3 ");
    EXPECT_EQ(ScreenText(62, 19, 19), " SCORE          12 ");
    const std::string file = ReadFileBytes("TEST.LOG");
    ASSERT_EQ(file.size(), 3u * 66);
    EXPECT_EQ(file.substr(59, 2), std::string("\x01" "B", 2));
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(file[66 + 59], 0);
    EXPECT_EQ(file[66 + 65], 0);
    EXPECT_EQ(file.substr(2 * 66 + 17, 4), std::string("\x03" "40 ", 4));
}

TEST_F(ScoringProgramTest, AProvinceLetterIsRequiredForAHomeCall) {
    Run("sp9abc<Enter><Enter>x<Enter>");
    EXPECT_EQ(Log.NextIndex, 1);
    EXPECT_EQ(LogEntry(1).Ctrl, "");
    Run("sp9abc<Enter><Enter>x<Enter>k<Enter>");
    EXPECT_EQ(Log.NextIndex, 2);
    EXPECT_EQ(LogEntry(1).Mult, "K");
}

TEST_F(ScoringProgramTest, APrefixWorkedBeforeStillScoresItsPoints) {
    Run("ea8aa<Enter><Enter>1<Enter>ea8bb<Enter><Enter>2<Enter>");
    EXPECT_EQ(MultCells(1), "EA8  ");
    EXPECT_EQ(PointsCell(1), "2");
    EXPECT_EQ(MultCells(2), "     ");
    EXPECT_EQ(PointsCell(2), "2");
    EXPECT_EQ(ScreenText(62, 10, 19), "  20    2   1    4 ");
    EXPECT_EQ(LogEntry(2).Ctrl, "002");
}

TEST_F(ScoringProgramTest, ADupeOnAnotherBandTurnsRedAndIsScoredNormally) {
    Run("g3abc<Enter><Enter>1<Enter><Alt-F2>g3abc<Enter>");
    for (int column = 15; column <= 19; ++column) EXPECT_EQ(ScreenAttr(column, 7), DupeAttr) << column;
    EXPECT_EQ(ScreenAttr(15, 6), LogAttr);
    EXPECT_EQ(PointsCell(2), "0");
    // Entry 1 is in the file now; entry 2 is typed again and completed.
    Run("<Alt-F2>g3abc<Enter><Enter>2<Enter>");
    EXPECT_EQ(LogEntry(2).Band, "40 ");
    EXPECT_EQ(LogEntry(2).Mult, "G    ");
    EXPECT_EQ(LogEntry(2).Points, 1);
    EXPECT_EQ(MultCells(2), "G    ");
    EXPECT_EQ(PointsCell(2), "1");
}

TEST_F(ScoringProgramTest, APortableCallIsADupeOfTheHomeCallOnly) {
    Run("g3abc/p<Enter><Enter>1<Enter>g3abc<Enter><Enter>2<Enter>dl/g3abc<Enter>");
    for (int column = 15; column <= 19; ++column) {
        EXPECT_EQ(ScreenAttr(column, 7), DupeAttr) << column;
        EXPECT_EQ(ScreenAttr(column, 8), LogAttr) << column;
    }
    EXPECT_EQ(ScreenText(15, 8, 8), "DL/G3ABC");
    EXPECT_EQ(LogEntry(2).Mult, "");     // G came with G3ABC/P
    EXPECT_EQ(LogEntry(2).Points, 1);
}

TEST_F(ScoringProgramTest, ALoadedLogKeepsEachMultiplierOnItsFirstEntry) {
    WriteFileBytes("TEST.LOG", Record(1, "1000", "20 ", "DL1AA", "001", "C", "DL   ", 1) +
                                   Record(2, "1001", "20 ", "DL2AA", "002", "C", "DL   ", 1) +
                                   Record(3, "1002", "20 ", "SP9A", "B", "S", "B", 3) +
                                   Record(4, "1003", "20 ", "SP9B", "B", "S", "B", 3) +
                                   Record(5, "1004", "50 ", "G3X", "003", "S", "G    ", 1));
    Run("");
    const char* const mults[] = {"DL   ", "", "B", "", ""};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(LogEntry(i).Mult, mults[i - 1]) << i;
    EXPECT_EQ(MultCells(2), "     ");
    EXPECT_EQ(MultCells(4), "     ");
    EXPECT_EQ(ScreenText(62, 10, 19), "  20    4   2    8 ");
    EXPECT_EQ(ScreenText(62, 14, 19), " SUM    5   2    8 ");
    EXPECT_EQ(ScreenText(62, 16, 19), " SSB=3     CW=2    ");
    EXPECT_EQ(Log.NextIndex, 6);
}

TEST_F(ScoringProgramTest, AnEditMovesAMultiplierToAnEarlierEntry) {
    WriteFileBytes("TEST.LOG", Record(1, "1000", "20 ", "G3ABC", "001", "C", "G    ", 1) +
                                   Record(2, "1001", "20 ", "DL1AA", "002", "C", "DL   ", 1));
    Run("<Up><Up><BS><BS><BS><BS><BS>dl2bb<Enter><Enter><Enter>");
    EXPECT_EQ(LogEntry(1).Call, "DL2BB");
    EXPECT_EQ(LogEntry(1).Mult, "DL   ");
    EXPECT_EQ(LogEntry(2).Mult, "");
    EXPECT_EQ(ScreenText(52, 6, 7), "1 DL   ");
    EXPECT_EQ(ScreenText(62, 10, 19), "  20    2   1    2 ");
    EXPECT_EQ(Log.NextIndex, 3);
    // Only the edited entry is written at once.
    const std::string file = ReadFileBytes("TEST.LOG");
    EXPECT_EQ(file.substr(59, 6), std::string("\x05" "DL   ", 6));
    EXPECT_EQ(file.substr(66 + 59, 6), std::string("\x05" "DL   ", 6));
}

TEST_F(ScoringProgramTest, ABandCountsSixteenMultipliersAtMost) {
    WriteFileBytes("ZOVIDA.DAT", ManyMultList(20));
    std::string log;
    for (int i = 1; i <= 20; ++i) {
        std::string name = "M" + std::to_string(i);
        name.resize(5, ' ');
        log += Record(i, "1000", "20 ", "Q" + std::to_string(i) + "XAB", "001", "C", name, 1);
    }
    WriteFileBytes("TEST.LOG", log);
    Run("");
    EXPECT_EQ(ScreenText(62, 10, 19), "  20   20  16   20 ");
    EXPECT_EQ(ScreenText(62, 14, 19), " SUM   20  16   20 ");
    EXPECT_EQ(ScreenText(62, 19, 19), " SCORE         320 ");
    EXPECT_EQ(Totals.TotalMults, 16);
}

TEST_F(ScoringProgramTest, TheStatisticsPanelOfAnEmptyContest) {
    Run("");
    EXPECT_EQ(PanelRows(), EmptyPanel);
    EXPECT_EQ(ScreenAttr(63, 10), 0x6F);
    EXPECT_EQ(ScreenAttr(63, 9), PanelAttr);
}

TEST_F(ScoringProgramTest, TheRateOverTwoHoursAndTheHighlightFollowingTheBand) {
    WriteFileBytes("TEST.PAR", ParText("SP9XYZ", 131070));
    WriteFileBytes("TEST.LOG", SampleLog(57));
    Run("");
    std::vector<std::string> rows = PanelRows();
    EXPECT_EQ(rows[8], "  20   57   1   57 ");
    EXPECT_EQ(rows[12], " SUM   57   1   57 ");
    EXPECT_EQ(rows[14], " SSB=0     CW=57   ");
    EXPECT_EQ(rows[15], " #QSO/h      28.5  ");
    EXPECT_EQ(rows[17], " SCORE          57 ");
    EXPECT_EQ(rows[20], "   2 HOUR  0 MIN   ");
    EXPECT_EQ(ScreenAttr(63, 10), 0x6F);
    Run("<Alt-F1>");
    EXPECT_EQ(ScreenAttr(63, 10), PanelAttr);
    EXPECT_EQ(ScreenAttr(63, 11), 0x6F);
    EXPECT_EQ(ScreenAttr(79, 11), 0x6F);
    Run("<Alt-F1><Alt-F1><Alt-F1>");
    EXPECT_EQ(ScreenAttr(63, 7), 0x6F); // 10 m and on round to 160 m
    EXPECT_EQ(ScreenAttr(63, 11), PanelAttr);
}

std::string UtcLog(const std::vector<std::pair<const char*, int>>& hours) {
    std::string log;
    int nr = 0;
    for (const auto& [utc, count] : hours)
        for (int i = 0; i < count; ++i)
            log += RecordBytes(MakeRecord(++nr, "010624", utc, "20 ", "DL1AA", "", "001", "C", "", 1));
    return log;
}

TEST_F(ScoringProgramTest, QsoPerHourScalesToTheBusiestHour) {
    WriteFileBytes("TEST.LOG", UtcLog({{"1012", 45}, {"0330", 2}, {"0000", 1}, {"2400", 3}}));
    Run("qso/h<Enter>");
    EXPECT_EQ(ScreenText(33, 1, 16), " RECORDs / HOUR ");
    // Hour h has its bar in screen column 3h + 5, from row 22 upwards.
    const auto cells = [](int column) {
        int count = 0;
        for (int row = 22; row >= 2 && ScreenChar(column, row) == 0xDB; --row) ++count;
        return count;
    };
    EXPECT_EQ(cells(35), 15);
    EXPECT_EQ(ScreenText(34, 7, 2), "45");
    EXPECT_EQ(cells(14), 1);
    EXPECT_EQ(ScreenText(13, 21, 2), " 2");
    EXPECT_EQ(cells(5), 1);
    EXPECT_EQ(ScreenText(4, 21, 2), " 1");
    EXPECT_EQ(cells(3 * 23 + 5), 0);
    EXPECT_EQ(ScreenText(5, 24, 1), "0");
    EXPECT_EQ(ScreenText(74, 24, 2), "23");
    Run("qso/h<Enter>x");
    EXPECT_EQ(ScreenText(12, 2, 5), "Z U -");
    EXPECT_EQ(ScreenText(67, 3, 10), "STATISTICS");
    EXPECT_EQ(Log.NextIndex, 52);
    EXPECT_EQ(LogEntry(52).Call, "");
}

TEST_F(ScoringProgramTest, QsoPerHourWithAFullHeightBar) {
    WriteFileBytes("TEST.LOG", UtcLog({{"1230", 21}}));
    Run("qso/h<Enter>");
    for (int row = 3; row <= 22; ++row) EXPECT_EQ(ScreenChar(41, row), 0xDB) << row;
    EXPECT_EQ(ScreenText(40, 2, 2), "21");
    EXPECT_EQ(ScreenText(33, 1, 16), " RECORDs / HOUR "); // the frame's row is left alone
}

TEST_F(ScoringProgramTest, QsoPerBandModeWithOneSsbEntryOn160) {
    WriteFileBytes("TEST.LOG", RecordBytes(MakeRecord(1, "010624", "1000", "160", "DL1AA", "", "001", "S", "DL   ", 1)));
    Run("qso/m<Enter>");
    EXPECT_EQ(ScreenText(31, 1, 19), " RECORDs-BAND-MODE ");
    EXPECT_EQ(ScreenText(15, 22, 2), "\xDB\xDB");
    EXPECT_EQ(ScreenText(15, 21, 2), " 1");
    EXPECT_EQ(ScreenText(15, 20, 2), "  ");
    EXPECT_EQ(ScreenText(12, 22, 2), "  ");
    EXPECT_EQ(ScreenText(13, 24, 4), "160m");
    EXPECT_EQ(ScreenText(3, 5, 6), "\xDB\xDB SSB");
    EXPECT_EQ(ScreenText(3, 3, 5), "\xDB\xDB CW");
    EXPECT_EQ(ScreenAttr(3, 3), 0x1C);
}

} // namespace
