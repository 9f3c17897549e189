// Scoring of log entries: home provinces, prefix multipliers, points,
// duplicates, the counters rebuilt from the log, the totals and the charts'
// counts; and the whole program's scoring, driven by keys.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "scoring/call_checks.h"
#include "scoring/charts.h"
#include "scoring/prefix_table.h"
#include "scoring/scoring_fixture.h"
#include "scoring/statistics.h"
#include "support/harness.h"

namespace {

// A home station brings 3 points when its province is new on the band and none when it is not.
// SQ2XY repeats B on band 4 and gets 0, while SP3Q gets 3 for the same B on band 3.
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
    // An entry worth no points still counts as a QSO, so band 4 has two QSOs but 3 points.
    EXPECT_EQ(Scoring.BandQsoCount[4], 2);
    EXPECT_EQ(Scoring.BandPoints[4], 3);
    EXPECT_EQ(Scoring.BandPoints[3], 3);
    EXPECT_EQ(Slots(4), std::vector<std::string>{"B"});
}

// Unlike a home station, a foreign one keeps its points when its multiplier is already worked:
// EA8BB brings 2 with an empty Mult. G3ABC/MM has 1 point and no multiplier, so it takes no slot.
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
    // The slots stand in the order in which the multipliers were first worked. XX1XX and G3ABC/MM
    // are among the eight QSOs but add nothing here.
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"EA8  ", "K    ", "DL   ", "OH0  ", "OH   "}));
    EXPECT_EQ(Scoring.BandMultCount[4], 5);
}

// A multiplier whose entities lie on two continents stands on two lines of the list with one
// name: the points follow the call's own entity, the multiplier counts once by its name, also
// when the counters are rebuilt from the log.
TEST_F(ScoringTest, FoldedEntitiesScoreTheirOwnPointsUnderTheParentsMultiplier) {
    // The full list replaces the small one that SetUp loaded, because the folded entities are what
    // is tested.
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
    // Indexed by band number 1 to 6, so element 0 stays unused.
    long points[7] = {};
    for (const Case& want : cases) {
        const QsoRecord& entry = Complete(want.call, "001", want.band);
        EXPECT_EQ(entry.Mult, want.mult) << want.call;
        EXPECT_EQ(entry.Points, want.points) << want.call;
        points[want.band] += want.points;
    }
    // Checked once after scoring and once after the recount, so both ways must give the same slots
    // in the same order, the same counts and the same points.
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
    // Empties the counters and counts the entries from 1 upwards. Entries whose Mult was left
    // empty, such as TA2XX, must still bring their 3 points to the band.
    CountWholeLog();
    expectCounts();
}

// The first two characters decide a home call, in capitals: SR alone is enough, and SO/DL1ABC
// counts while DL/SP5ABC does not.
TEST(ScoringRules, HomeCallsProvincesBandsAndModes) {
    for (const char* call : {"SP9ABC", "SQ1A", "SR", "SN2X", "SO/DL1ABC", "3Z0X", "HF1A", "SP5ABC/P"})
        EXPECT_TRUE(IsHomeCall(call)) << call;
    for (const char* call : {"DL/SP5ABC", "S", "", "sp9abc", "SA1A", "3A2X", "H"})
        EXPECT_FALSE(IsHomeCall(call)) << call;

    // A province is exactly one capital letter of the accepted ones, so a padded "B " or a doubled
    // "BB" is refused.
    for (const char* text : {"B", "C", "D", "F", "G", "J", "K", "L", "M", "O", "P", "R", "S", "U", "W", "Z"})
        EXPECT_TRUE(IsProvinceLetter(text)) << text;
    for (const char* text : {"b", "B ", " B", "BB", "", "A", "E", "001", "X"})
        EXPECT_FALSE(IsProvinceLetter(text)) << '"' << text << '"';

    struct Index {
        const char* text;
        int index;
    };
    // The first three characters decide, blanks included: "80" without its blank gives 0, while
    // "20 m" and "1600" still give their bands. Index 0 means no band of the table.
    const Index bands[] = {{"160", 1}, {"80 ", 2}, {"40 ", 3}, {"20 ", 4}, {"15 ", 5}, {"10 ", 6},
                           {"80", 0},  {"50 ", 0}, {"", 0},    {"20 m", 4}, {"1600", 1}};
    for (const Index& band : bands) EXPECT_EQ(BandIndexOf(band.text), band.index) << band.text;
    // For modes the first character is enough, so "SSB" is read as S, but a small "s" gives 0.
    const Index modes[] = {{"S", 1}, {"C", 2}, {"SSB", 1}, {"CW", 2}, {"s", 0}, {"", 0}, {"F", 0}};
    for (const Index& mode : modes) EXPECT_EQ(ModeIndexOf(mode.text), mode.index) << mode.text;
}

// A slash in the third or fourth place is taken out and the parts are joined, and a later one ends
// the key. DL/G3ABC/P becomes DLG3ABC: the first slash is dropped, the second cuts off the P.
// G3A/P has its slash in the fourth place, so the P stays and the key is G3AP. A leading slash is
// kept.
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
    // The list grows while it is walked, so it is indexed rather than iterated. Each call adds
    // three that are one character longer, which yields all 1093 texts of up to six characters and
    // 1908 of seven.
    for (std::size_t k = 0; k < calls.size() && calls.size() < 3000; ++k)
        if (calls[k].size() < 7)
            for (const char c : {'A', '1', '/'}) calls.push_back(calls[k] + c);
    std::mt19937 random(22);
    // These reach 16 characters, past the length of the texts built above. The fixed seed gives
    // the same calls on every run with the same library.
    for (int i = 0; i < 2000; ++i) {
        std::string call;
        for (int k = 1 + static_cast<int>(random() % 16); k > 0; --k) call += "AB1/"[random() % 4];
        calls.push_back(call);
    }
    int dupes = 0;
    for (const std::string& call : calls) {
        const std::string key = DupeKey(call);
        // The key itself must match. One character more and the first half test a comparison that
        // ends too late or too early, and the key of a random call is usually a plain mismatch.
        for (const std::string& other :
             {key, key + "A", key.substr(0, key.size() / 2), DupeKey(calls[random() % calls.size()])}) {
            const bool expected = DupeKey(call) == other;
            dupes += expected;
            ASSERT_EQ(HasDupeKey(call, other), expected) << '"' << call << "\" \"" << other << '"';
        }
    }
    // Each call matches its own key once, so a higher number shows that some of the other
    // candidates matched too. The empty call is one source, as half of its key is empty again.
    EXPECT_GT(dupes, static_cast<int>(calls.size()));
}

TEST_F(ScoringTest, OnlyEarlierEntriesAreDupes) {
    Complete("DL1AA", "001");
    Complete("G3ABC", "002");
    // Editing entry 1: entry 2 lies below the cursor.
    Log.CursorIndex = 1;
    EXPECT_FALSE(IsDupeCall("G3ABC"));
    // With the cursor past both entries, entry 2 has become an earlier one and counts.
    Log.CursorIndex = 3;
    EXPECT_TRUE(IsDupeCall("G3ABC"));
    // The call was logged in Call, and IsDupeCall2 does not search there. ScoringDrawsNothing
    // shows it finding the text that MakeRecord takes after the call.
    EXPECT_FALSE(IsDupeCall2("G3ABC"));
}

// Store keeps Mult and Points as given, and counting then empties each Mult that repeats an
// earlier one on its band. OK1A has no multiplier stored and is not given one, so OK2A keeps OK.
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
    // Stored points are not scored again: SP9B loses its repeated B but keeps its 3, so band 4 has
    // 1 + 1 + 3 + 3 + 1 + 1 = 10.
    EXPECT_EQ(Scoring.BandPoints[4], 10);
    EXPECT_EQ(Scoring.BandQsoCount[3], 1);
    EXPECT_EQ(Scoring.ModeQsoCount[1], 2);
    // The mode "F" has no index, so G3X is in neither mode count.
    EXPECT_EQ(Scoring.ModeQsoCount[2], 5);
    long all = 0;
    for (int band = 1; band <= BandCount; ++band) all += Scoring.BandQsoCount[band];
    EXPECT_EQ(all, 7); // the 50 m entry is on no band
}

TEST_F(ScoringTest, AnEditCanMoveAMultiplierToAnEarlierEntry) {
    Complete("G3ABC", "001");
    // Kept as a reference, since the later edit of entry 1 must change this entry in place.
    const QsoRecord& later = Complete("DL1AA", "002");
    Complete("SP9A", "B");
    EXPECT_EQ(later.Mult, "DL   ");
    // Entry 1 becomes a German station.
    QsoRecord& edited = LogEntry(1);
    edited.Call = "DL2BB";
    // The re-scored entry is drawn on the log window row named here, so it has to be the row of
    // entry 1.
    LogView.LogRow = 1;
    MakeLogWindowCurrent();
    GotoXY(53, 1);
    // Puts the old multiplier into the MULT column, so the screen check below proves that the row
    // was drawn again.
    WriteText("G    ");
    Rescore(1);
    EXPECT_EQ(edited.Mult, "DL   ");
    EXPECT_EQ(edited.Points, 1);
    // The multiplier belongs to the first entry that has it, so DL1AA gives it up but keeps its
    // point: 1 + 1 + 3 = 5 on the band.
    EXPECT_EQ(later.Mult, "");
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"DL   ", "B"}));
    EXPECT_EQ(Scoring.BandQsoCount[4], 3);
    EXPECT_EQ(Scoring.BandPoints[4], 5);
    EXPECT_EQ(Scoring.ModeQsoCount[1], 3);
    EXPECT_EQ(ScreenText(52, 6, 7), "1 DL   ");
    // And back: the later entry does not get its multiplier again.
    edited.Call = "G3ABC";
    Rescore(1);
    EXPECT_EQ(edited.Mult, "G    ");
    // Emptying its Mult removed the only trace of DL in this entry, and re-scoring entry 1 does
    // not look its prefix up again. DL is therefore gone from the slots as well.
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
    // Province C is new on the band and brings 3 points. The second edit changes it to B, which
    // entry 1 already holds, so both Mult and Points must go back to nothing.
    Rescore(2);
    EXPECT_EQ(edited.Mult, "C");
    EXPECT_EQ(edited.Points, 3);
    EXPECT_EQ(ScreenText(52, 7, 7), "3 C    ");
    edited.Ctrl = "B";
    Rescore(2);
    EXPECT_EQ(edited.Mult, "");
    EXPECT_EQ(edited.Points, 0);
    EXPECT_EQ(ScreenText(52, 7, 7), "0      "); // the C it brought before is gone
    // Just the 3 points of entry 1 remain, which shows that the points from before each edit were
    // taken out.
    EXPECT_EQ(Scoring.BandPoints[4], 3);
}

// While entries are scored, all 20 multipliers get a slot and are counted. The limit of 16 comes
// in when the totals are recounted, and it lowers BandMultCount as well.
TEST_F(ScoringTest, OnlySixteenMultipliersABandCount) {
    LoadList(ManyMultList(20));
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(Complete("Q" + std::to_string(i) + "XAB", "001").Points, 1);
    EXPECT_EQ(Slots(4).size(), 20u);
    EXPECT_EQ(Scoring.BandMultCount[4], 20);
    RecountTotals();
    EXPECT_EQ(Scoring.BandMultCount[4], 16);
    EXPECT_EQ(Totals.TotalMults, 16);
    // A province finds the first 16 slots full and takes over slot 16.
    const QsoRecord& home = Complete("SP9A", "K");
    EXPECT_EQ(home.Mult, "K");
    EXPECT_EQ(home.Points, 3);
    EXPECT_EQ(Scoring.WorkedMults[4][16], "K");
    EXPECT_EQ(Scoring.WorkedMults[4][17], "M17  ");
    // K is now found in slot 16, so a second station from there brings nothing, as on any other
    // band.
    EXPECT_EQ(Complete("SP9B", "K").Points, 0);
}

// Scoring computes and draws nothing: the screen, the cursor and the
// colours stay as they were through scoring, re-scoring, counting, the
// duplicate checks, the totals and the charts' counts.
TEST_F(ScoringTest, ScoringDrawsNothing) {
    // The screen and the console state are copied before any scoring, so the checks at the end
    // compare against values that later calls cannot change.
    const std::vector<uint8_t> screen(VideoRam, VideoRam + VideoBytes);
    const ConsoleState console = Console;
    const struct {
        const char *call, *ctrl;
        bool newMult;
    } entries[] = {{"EA8AA", "001", true}, {"SP9ABC", "K", true}, {"G3ABC", "002", true}, {"G3ABC/P", "003", false}};
    for (const auto& e : entries) {
        // The cursor stands on the entry being scored, as in the entry loop, because the duplicate
        // checks look at the entries before it.
        const int index = Log.CursorIndex = Log.NextIndex;
        LogEntry(index) = MakeRecord(index, "010624", "1200", "20 ", e.call, "DL1AA", e.ctrl, "S", "", 0);
        EXPECT_EQ(ScoreNewEntry(index), e.newMult) << e.call;
        Log.CursorIndex = ++Log.NextIndex;
    }
    EXPECT_TRUE(IsDupeCall("G3ABC"));
    // The suffix is dropped for this check too: the key of DL1AA/P is DL1AA, which each of the
    // four records holds as its second call.
    EXPECT_TRUE(IsDupeCall2("DL1AA/P"));
    EXPECT_FALSE(IsDupeCall("EA8AB"));
    LogView.LogRow = 2;
    RescoreAfterEdit(2);
    ClearScoring();
    CountLog();
    // The three are EA8, K and G. G3ABC/P brought no fourth, as its prefix was already worked.
    EXPECT_EQ(RecountTotals().TotalMults, 3);
    EXPECT_EQ(CountQsosPerHour()[12], 4);
    // The chart's arrays start at 0, so band 4 is row 3 and mode 1 is column 0.
    EXPECT_EQ(CountQsosPerBandMode()[3][0], 4);
    EXPECT_EQ(std::vector<uint8_t>(VideoRam, VideoRam + VideoBytes), screen);
    EXPECT_EQ(Console.cursorX, console.cursorX);
    EXPECT_EQ(Console.cursorY, console.cursorY);
    EXPECT_EQ(Console.textAttr, console.textAttr);
    EXPECT_EQ(Console.windMinY, console.windMinY);
}

// The totals count a band's first 16 slots and all of its points; a band
// outside 1..6 has none.
TEST_F(ScoringTest, ComputeTotalsCountsTheFirstSixteenSlotsOfEveryBand) {
    // A state of its own, so nothing here depends on the log or on the counters SetUp cleared.
    ScoringState scoring{};
    for (int slot = 1; slot <= 20; ++slot) scoring.WorkedMults[4][slot] = "M" + std::to_string(slot);
    scoring.WorkedMults[1][1] = "B";
    scoring.WorkedMults[1][3] = "C"; // a slot past an empty one still counts
    scoring.WorkedMults[0][1] = "X";
    scoring.BandPoints[4] = 25;
    scoring.BandPoints[1] = 6;
    const ScoreTotals totals = ComputeTotals(scoring);
    // Band 4 has 20 slots filled but counts 16, band 1 counts its slots 1 and 3, and the X in band
    // 0 is ignored.
    const int bandMults[BandCount + 1] = {0, 2, 0, 0, 16, 0, 0};
    for (int band = 0; band <= BandCount; ++band) EXPECT_EQ(totals.BandMults[band], bandMults[band]) << band;
    EXPECT_EQ(totals.TotalMults, 18);
    EXPECT_EQ(totals.TotalPoints, 31);
    EXPECT_EQ(Totals.TotalMults, 0); // computing keeps nothing
}

// QSO/H counts by the hour of the UTC (2400 and later in no hour, a time
// that is no number in hour 0), QSO/M by band and mode of the tables.
TEST_F(ScoringTest, TheChartsCountEveryEntryInItsHourAndBandAndMode) {
    const struct {
        const char *utc, *band, *mode;
    } entries[] = {{"1012", "20 ", "C"}, {"1059", "20 ", "C"}, {"0300", "160", "S"}, {"  05", "10 ", "S"},
                   {"2400", "20 ", "S"}, {"9999", "50 ", "S"}, {"12a4", "40 ", "X"}, {"2359", "80 ", "C"}};
    // All times but the first four digits' hour are irrelevant here, and entries that miss one
    // chart may still be in the other: "2400" has no hour but counts as SSB on 20 m.
    for (const auto& e : entries) Store("DL1AA", "001", e.band, e.mode, "", 1, e.utc);
    std::array<int, HoursPerDay> hours{};
    hours[10] = 2;
    hours[3] = 1;
    // These two are "  05" and "12a4".
    hours[0] = 2;
    hours[23] = 1;
    EXPECT_EQ(CountQsosPerHour(), hours);
    std::array<std::array<int, ModeCount>, BandCount> bandModes{};
    // The rows start at 0, so 20 m is row 3. The entries on "50 " and with mode "X" appear in no
    // row at all.
    bandModes[3] = {1, 2}; // 20 m: SSB, CW
    bandModes[0] = {1, 0};
    bandModes[5] = {1, 0};
    bandModes[1] = {0, 1};
    EXPECT_EQ(CountQsosPerBandMode(), bandModes);
}

TEST_F(ScoringTest, AFullBandRecordsNoFurtherMultiplier) {
    // The slots are filled directly, past the scoring, which is why BandMultCount is still 0 at
    // the end.
    for (int slot = 1; slot <= MultSlots; ++slot) Scoring.WorkedMults[6][slot] = "F" + std::to_string(slot);
    QsoRecord& entry = Complete("DL1AA", "001", 6);
    // With no free slot the multiplier is not recorded and the entry shows none, but its prefix
    // points are still given. The last slot must keep its old text.
    EXPECT_EQ(entry.Mult, "");
    EXPECT_EQ(entry.Points, 1);
    EXPECT_EQ(Scoring.WorkedMults[6][MultSlots], "F200");
    EXPECT_EQ(Scoring.BandMultCount[6], 0);
}

// ---- The whole program, driven by keys.

struct ScoringProgramTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { PrepareContest(); }
    // The script must end by running out of keys, not by the program ending in another way. The
    // ASSERT leaves just this function, so after a failure the rest of the test still runs. A
    // second Run in a test starts from the files the first one left.
    void Run(const std::string& script) { ASSERT_EQ(RunHeadless({"TEST"}, script), ScriptRanDry); }
    static std::string Record(int nr, const std::string& utc, const std::string& band, const std::string& call,
                              const std::string& ctrl, const std::string& mode, const std::string& mult,
                              int points) {
        // Gives the bytes of one record of a .LOG file, so that a test can prepare a log by
        // joining them.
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
    // The score is the points times the multipliers over all bands: 6 * 2 = 12.
    EXPECT_EQ(ScreenText(62, 19, 19), " SCORE          12 ");
    const std::string file = ReadFileBytes("TEST.LOG");
    ASSERT_EQ(file.size(), 3u * 66);
    // A record takes 66 bytes. The multiplier begins at offset 59 with its length byte, and the
    // points are the last byte, at offset 65.
    EXPECT_EQ(file.substr(59, 2), std::string("\x01" "B", 2));
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(file[66 + 59], 0);
    EXPECT_EQ(file[66 + 65], 0);
    // The band of the third record, at offset 17, again with its length first.
    EXPECT_EQ(file.substr(2 * 66 + 17, 4), std::string("\x03" "40 ", 4));
}

// The x is refused and the entry stays open with an empty Ctrl. In the second run the k typed
// after the refused x completes the same entry.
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
    // The single digit typed is stored padded to three.
    EXPECT_EQ(LogEntry(2).Ctrl, "002");
}

TEST_F(ScoringProgramTest, ADupeOnAnotherBandTurnsRedAndIsScoredNormally) {
    Run("g3abc<Enter><Enter>1<Enter><Alt-F2>g3abc<Enter>");
    for (int column = 15; column <= 19; ++column) EXPECT_EQ(ScreenAttr(column, 7), DupeAttr) << column;
    EXPECT_EQ(ScreenAttr(15, 6), LogAttr);
    // Entry 2 has its call but is not completed when the keys run out, so it has no points yet.
    EXPECT_EQ(PointsCell(2), "0");
    // Entry 1 is in the file now; entry 2 is typed again and completed.
    Run("<Alt-F2>g3abc<Enter><Enter>2<Enter>");
    EXPECT_EQ(LogEntry(2).Band, "40 ");
    // The duplicate mark does not affect scoring: G is new on 40 m, so the entry gets the
    // multiplier and its point.
    EXPECT_EQ(LogEntry(2).Mult, "G    ");
    EXPECT_EQ(LogEntry(2).Points, 1);
    EXPECT_EQ(MultCells(2), "G    ");
    EXPECT_EQ(PointsCell(2), "1");
}

TEST_F(ScoringProgramTest, APortableCallIsADupeOfTheHomeCallOnly) {
    // G3ABC/P and G3ABC share the key G3ABC, so the second turns red. DL/G3ABC has the key DLG3ABC
    // and keeps the normal colour.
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
    // The four entries keep their stored points, 1 + 1 + 3 + 3 = 8, though two have lost their
    // multipliers.
    EXPECT_EQ(ScreenText(62, 10, 19), "  20    4   2    8 ");
    // The sum counts the 50 m entry as a fifth QSO, but its point is on no band and is left out.
    // Its mode S is in the SSB count below.
    EXPECT_EQ(ScreenText(62, 14, 19), " SUM    5   2    8 ");
    EXPECT_EQ(ScreenText(62, 16, 19), " SSB=3     CW=2    ");
    EXPECT_EQ(Log.NextIndex, 6);
}

TEST_F(ScoringProgramTest, AnEditMovesAMultiplierToAnEarlierEntry) {
    WriteFileBytes("TEST.LOG", Record(1, "1000", "20 ", "G3ABC", "001", "C", "G    ", 1) +
                                   Record(2, "1001", "20 ", "DL1AA", "002", "C", "DL   ", 1));
    // Two steps up lead from the open entry 3 to entry 1, and five backspaces remove G3ABC before
    // the new call is typed.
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
    // Entry 2 has lost DL in memory, but its record in the file still names it. Loading such a
    // file takes the repeated multiplier away again.
    EXPECT_EQ(file.substr(66 + 59, 6), std::string("\x05" "DL   ", 6));
}

TEST_F(ScoringProgramTest, ABandCountsSixteenMultipliersAtMost) {
    // The list has to be in place before the run, because the program loads it at the start.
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
    // The limit carries into the score: 20 points times 16 multipliers is 320, not 400.
    EXPECT_EQ(ScreenText(62, 19, 19), " SCORE         320 ");
    EXPECT_EQ(Totals.TotalMults, 16);
}

TEST_F(ScoringProgramTest, TheStatisticsPanelOfAnEmptyContest) {
    Run("");
    EXPECT_EQ(PanelRows(), EmptyPanel);
    // The line of the current band is highlighted. Screen row 10 is the 20 m line, and the 40 m
    // line above it has the plain panel colour.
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
    // The 57 entries over the 2 hours shown below give 28.5 an hour.
    EXPECT_EQ(rows[15], " #QSO/h      28.5  ");
    EXPECT_EQ(rows[17], " SCORE          57 ");
    EXPECT_EQ(rows[20], "   2 HOUR  0 MIN   ");
    EXPECT_EQ(ScreenAttr(63, 10), 0x6F);
    Run("<Alt-F1>");
    EXPECT_EQ(ScreenAttr(63, 10), PanelAttr);
    EXPECT_EQ(ScreenAttr(63, 11), 0x6F);
    EXPECT_EQ(ScreenAttr(79, 11), 0x6F);
    // This run starts on 20 m again, so three steps go through 15 and 10 to 160 m.
    Run("<Alt-F1><Alt-F1><Alt-F1>");
    EXPECT_EQ(ScreenAttr(63, 7), 0x6F); // 10 m and on round to 160 m
    EXPECT_EQ(ScreenAttr(63, 11), PanelAttr);
}

std::string UtcLog(const std::vector<std::pair<const char*, int>>& hours) {
    std::string log;
    int nr = 0;
    // The record number runs on over all the groups, so the file is one log numbered from 1.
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
        // Counts upwards from the foot of the chart and stops at the first cell that is not a full
        // block, so a gap would show as a shorter bar.
        for (int row = 22; row >= 2 && ScreenChar(column, row) == 0xDB; --row) ++count;
        return count;
    };
    // The 45 entries take 15 cells, three to a cell, in rows 22 up to 8, with the number just
    // above in row 7. The hours with 2 and 1 entries still get one cell each.
    EXPECT_EQ(cells(35), 15);
    EXPECT_EQ(ScreenText(34, 7, 2), "45");
    EXPECT_EQ(cells(14), 1);
    EXPECT_EQ(ScreenText(13, 21, 2), " 2");
    EXPECT_EQ(cells(5), 1);
    EXPECT_EQ(ScreenText(4, 21, 2), " 1");
    // The three entries at 2400 belong to no hour and must not end up in the last one.
    EXPECT_EQ(cells(3 * 23 + 5), 0);
    EXPECT_EQ(ScreenText(5, 24, 1), "0");
    EXPECT_EQ(ScreenText(74, 24, 2), "23");
    // The x leaves the chart and is not typed into the log: the normal screen is back, and entry
    // 52, after the 45 + 2 + 1 + 3 = 51 loaded, has an empty call.
    Run("qso/h<Enter>x");
    EXPECT_EQ(ScreenText(12, 2, 5), "Z U -");
    EXPECT_EQ(ScreenText(67, 3, 10), "STATISTICS");
    EXPECT_EQ(Log.NextIndex, 52);
    EXPECT_EQ(LogEntry(52).Call, "");
}

TEST_F(ScoringProgramTest, QsoPerHourWithAFullHeightBar) {
    WriteFileBytes("TEST.LOG", UtcLog({{"1230", 21}}));
    Run("qso/h<Enter>");
    // Hour 12 has column 3 * 12 + 5 = 41. The bar is 20 cells high, from row 22 to row 3, which
    // leaves row 2 for its number.
    for (int row = 3; row <= 22; ++row) EXPECT_EQ(ScreenChar(41, row), 0xDB) << row;
    EXPECT_EQ(ScreenText(40, 2, 2), "21");
    EXPECT_EQ(ScreenText(33, 1, 16), " RECORDs / HOUR "); // the frame's row is left alone
}

TEST_F(ScoringProgramTest, QsoPerBandModeWithOneSsbEntryOn160) {
    WriteFileBytes("TEST.LOG", RecordBytes(MakeRecord(1, "010624", "1000", "160", "DL1AA", "", "001", "S", "DL   ", 1)));
    Run("qso/m<Enter>");
    EXPECT_EQ(ScreenText(31, 1, 19), " RECORDs-BAND-MODE ");
    // The one SSB entry gives a single cell in row 22 with its number above it. The CW place to
    // its left, at column 12, stays blank.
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
