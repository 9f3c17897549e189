// The command words of the call field: the word table and its results,
// the lists and notes drawn here, the two switches.
#include <gtest/gtest.h>

#include "commands/command_interpreter.h"
#include "console/popup.h"
#include "entry/startup.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/state_resets.h"
#include "scoring/call_checks.h"
#include "support/harness.h"
#include "support/run_with_keys.h"

namespace {

// ---- The lists and notes, called directly.

struct CommandDrawTest : ::testing::Test {
    // The lists are drawn from the scoring globals, so these are emptied here; band 4 is the one
    // the tests fill and list.
    void SetUp() override {
        ResetProgramState();
        HeadlessStart(DefaultStartUtc());
        ClearScoring();
        Log.CurrentBand = 4;
    }
    // Slots are numbered from 1, so texts[i] goes to slot i + 1. All slots of the band are emptied
    // first, which removes what an earlier call left. The caller must pass no more than MultSlots
    // texts, since nothing here checks it.
    static void SetMults(int band, const std::vector<std::string>& texts) {
        for (int s = 1; s <= MultSlots; ++s) Scoring.WorkedMults[band][s] = "";
        for (std::size_t i = 0; i < texts.size(); ++i) Scoring.WorkedMults[band][i + 1] = texts[i];
    }
    // Runs the command with the keys; false when they ran out in it.
    static bool Run(const std::string& word, const std::string& keys, CommandResult* result = nullptr) {
        // The result goes through a local and is handed over only when the command came to its
        // end; after a false return the caller's variable still holds its old value.
        CommandResult r{};
        if (!RunWithKeys(keys, [&] { r = InterpretCommand(word); })) return false;
        if (result) *result = r;
        return true;
    }
    // The bottom area (columns 1-60, rows 19-25) as one text.
    static std::string BottomArea() {
        // The seven rows are joined without a separator, so a list that wraps at column 60 reads
        // as one unbroken text. Trailing blanks are dropped, which is why expected texts need no
        // padding.
        std::string text;
        for (int row = 19; row <= 25; ++row) text += ScreenText(1, row, 60);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // The console keeps window edges counted from 0, so 1 to 59 and 5 to 16 stand for screen
    // columns 2 to 60 and rows 6 to 17. The upper half of the attribute is the background, 2 for
    // green. Commands draw elsewhere and have to restore this window.
    static void ExpectLogWindowCurrent() {
        EXPECT_EQ(Console.windMinX, 1);
        EXPECT_EQ(Console.windMinY, 5);
        EXPECT_EQ(Console.windMaxX, 59);
        EXPECT_EQ(Console.windMaxY, 16);
        EXPECT_EQ(Console.textAttr >> 4, 2);
    }
};

TEST_F(CommandDrawTest, WorldMultsAreListedInKeyOrderWithTheirCount) {
    SetMults(4, {"OK", "DL", "B", "K ", "DL1"});
    SetMults(3, {"ZZ"}); // another band: not listed
    CommandResult result = CommandResult::NoCommand;
    ASSERT_TRUE(Run("MULTWW", "", &result));
    EXPECT_EQ(result, CommandResult::FieldEmptied);
    // The texts are printed without separators: B, DL, DL1, "K " with its own blank, and OK,
    // followed by the count of filled slots.
    EXPECT_EQ(BottomArea(), "BDLDL1K OK (5)");
    EXPECT_EQ(ScreenAttr(1, 19), 0x5F);
    EXPECT_EQ(ScreenAttr(60, 25) >> 4, 5); // the whole area is cleared in magenta
    ExpectLogWindowCurrent();
}

TEST_F(CommandDrawTest, WorldMultsOutsideTheKeyRangeAreCountedButNotShown) {
    // "#" sorts below a space; a key of 9999 or more is past the end.
    SetMults(4, {"OK", "#X", "\xFF\xFF", " A", "5"});
    ASSERT_TRUE(Run("MULTWW", ""));
    // Three of the five texts are printed, yet the count is 5, because it covers the filled slots
    // and not what was shown.
    EXPECT_EQ(BottomArea(), " A5OK (5)");
}

TEST_F(CommandDrawTest, WorldMultsStopBeforeThe53rdAnd106thText) {
    std::vector<std::string> texts;
    // Gives AA, AB and so on up to EP for i = 119. They are distinct and already in key order, so
    // the expected screen text can be built by index.
    for (int i = 0; i < 120; ++i) texts.push_back({static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)});
    SetMults(4, texts);
    std::string first52;
    for (int i = 0; i < 52; ++i) first52 += texts[i];
    // With no keys the command runs dry at its first pause. That leaves 52 texts and the arrow on
    // the screen, and the 53rd not yet written.
    ASSERT_FALSE(Run("MULTWW", ""));
    EXPECT_EQ(BottomArea(), first52 + " -->");

    // After a key the held text follows, set off by blanks, and then 52 more up to the next pause:
    // 52 + 1 + 52 + 1 + 14 = 120 texts.
    std::string expected = first52 + " -->  " + texts[52] + " ";
    for (int i = 53; i < 105; ++i) expected += texts[i];
    expected += " -->  " + texts[105] + " ";
    for (int i = 106; i < 120; ++i) expected += texts[i];
    expected += " (120)";
    // The command starts over here and needs one key for each of its two pauses. <Up> is an
    // extended key of two bytes, so the empty script afterwards shows that the pause took both.
    ASSERT_TRUE(Run("MULTWW", "x<Up>"));
    EXPECT_EQ(BottomArea(), expected);
    EXPECT_TRUE(HeadlessScriptEmpty());
}

// Equal texts are counted one by one. Three pauses occur, before texts 53, 106 and 159. The output
// needs 400 characters for the texts, 21 for the pauses and 6 for the count, which is more than
// the 420 cells of the area, so the test just looks for the count.
TEST_F(CommandDrawTest, WorldMultsStopAtSlot200) {
    std::vector<std::string> texts(MultSlots, "DL");
    SetMults(4, texts);
    ASSERT_TRUE(Run("MULTWW", "abc"));
    EXPECT_NE(BottomArea().find(" (200)"), std::string::npos);
}

TEST_F(CommandDrawTest, HomeMultsShowWorkedProvincesInGreenAndThePair) {
    // Three provinces and ten prefix multipliers on 20 m.
    SetMults(4, {"DL", "B", "OK", "C", "G ", "JA", "D", "W6", "VE", "EA8", "OH", "OH0", "GM"});
    SetMults(1, {"Z"});
    Log.CurrentBand = 1;
    Commands.FixSpOn = true;
    CommandResult result = CommandResult::NoCommand;
    ASSERT_TRUE(Run("MULTSP", "", &result));
    // With FixSpOn set the command asks for the field to be reset to SP instead of emptied.
    EXPECT_EQ(result, CommandResult::FieldReset);
    EXPECT_EQ(ScreenText(1, 19, 60), "                MULTIPLIERS WKD/REMAINING                   ");
    EXPECT_EQ(ScreenText(1, 20, 60), "160  B  C  D  F  G  J  K  L  M  O  P  R  S  U  W  Z  <1/15> ");
    EXPECT_EQ(ScreenText(1, 23, 60), "20   B  C  D  F  G  J  K  L  M  O  P  R  S  U  W  Z  <3/13> ");
    EXPECT_EQ(ScreenText(1, 25, 60), "10   B  C  D  F  G  J  K  L  M  O  P  R  S  U  W  Z  <0/16> ");
    const char* const letters = "BCDFGJKLMOPRSUWZ";
    for (int p = 0; p < 16; ++p) {
        // Letters stand three columns apart from column 6: B in 6, C in 9 and Z in 6 + 3 * 15 =
        // 51. The worked ones are the first three letters, so p < 3 picks them.
        const int column = 6 + 3 * p;
        const bool worked = p < 3;
        EXPECT_EQ(ScreenAttr(column, 23), worked ? 0x72 : 0x7B) << letters[p];
        EXPECT_EQ(ScreenAttr(column + 1, 23), ScreenAttr(column, 23)); // the blanks in the letter's colour
        // The current band's row carries the bar from its first letter to its last.
        EXPECT_EQ(ScreenAttr(column, 20), (letters[p] == 'Z' ? 0x72 : 0x7B) ^ 0x50) << letters[p];
    }
    EXPECT_EQ(ScreenAttr(5, 20), 0x7F);
    EXPECT_EQ(ScreenAttr(52, 20), 0x72);
    EXPECT_EQ(ScreenAttr(54, 23), 0x7F); // the pair in white
    ExpectLogWindowCurrent();
    EXPECT_EQ(Console.textAttr, 0x2F);
}

TEST_F(CommandDrawTest, ProvinceListWaitsForAKeyAndLeavesNoTrace) {
    const std::string before = ScreenDump();
    ASSERT_FALSE(Run("LIST", ""));
    EXPECT_EQ(ScreenText(50, 7, 30).substr(6, 18), " LIST OF MULTIPL. ");
    EXPECT_EQ(ScreenText(51, 8, 14), "  B - LUBUSKIE");
    EXPECT_EQ(ScreenText(51, 23, 6), "  Z - ");
    EXPECT_EQ(ScreenAttr(52, 8) >> 4, 1);
    EXPECT_EQ(Console.shape, CursorShape::Hidden);
    // The list was abandoned while open, so its popup is dropped and the screen started afresh
    // before the second half takes its reference picture.
    InitPopups();

    HeadlessStart(DefaultStartUtc());
    const std::string clean = ScreenDump();
    Commands.FixSpOn = false;
    CommandResult result = CommandResult::NoCommand;
    ASSERT_TRUE(Run("LIST", "<after:100><Up><ahead>x", &result));
    EXPECT_EQ(result, CommandResult::FieldEmptied);
    EXPECT_EQ(ScreenDump(), clean);
    EXPECT_TRUE(HeadlessScriptEmpty()); // the keys typed ahead are flushed
    EXPECT_EQ(Console.shape, CursorShape::Underline); // the overwrite cursor again
    EXPECT_EQ(TopPopup, nullptr);
}

TEST_F(CommandDrawTest, FreeMemoryCountsTheSlotsLeft) {
    // Slot 11 is the first free one, so slots 11 to 3000 remain: 3000 - 11 + 1 = 2990.
    Log.LogCapacity = 3000;
    Log.NextIndex = 11;
    ASSERT_TRUE(Run("MEM", ""));
    EXPECT_EQ(ScreenText(1, 25, 40), "  " + std::string("  Memory available for 2990 QSO`s") + "   " + "  ");
    EXPECT_EQ(ScreenAttr(3, 25), 0x6F);
    EXPECT_EQ(ScreenAttr(38, 25), 0x6F);
    EXPECT_EQ(ScreenAttr(39, 25), 0x07);
    ExpectLogWindowCurrent();
}

TEST_F(CommandDrawTest, NotesAreCutTo35CharactersAndUpperCased) {
    ShowNote(20, "conversion ready -> a very long contest name.adi !");
    // The coloured strip runs from column 14 to 50, 37 cells: 35 characters and a blank on either
    // side. The short note below colours just 4 cells, 14 to 17, so the strip follows the length
    // of the text.
    EXPECT_EQ(ScreenText(13, 20, 39), std::string(" ") + " CONVERSION READY -> A VERY LONG CON" + "  ");
    EXPECT_EQ(ScreenAttr(14, 20), 0x5F);
    EXPECT_EQ(ScreenAttr(50, 20), 0x5F);
    EXPECT_EQ(ScreenAttr(51, 20), 0x07);
    ExpectLogWindowCurrent();
    ShowNote(19, "ok");
    EXPECT_EQ(ScreenText(13, 19, 6), "  OK  ");
    EXPECT_EQ(ScreenAttr(17, 19), 0x5F);
    EXPECT_EQ(ScreenAttr(18, 19), 0x07);
}

TEST_F(CommandDrawTest, WorkedOnBandComparesTheFirstCharacterWithWholeSlots) {
    SetMults(2, {"DL", "K", "OK"});
    EXPECT_TRUE(IsWorkedOnBand("K", 2));
    EXPECT_TRUE(IsWorkedOnBand("KL7", 2)); // only its first character counts
    EXPECT_FALSE(IsWorkedOnBand("D", 2));   // DL is no match for D
    EXPECT_FALSE(IsWorkedOnBand("K", 3));
    // Every slot is filled and the wanted text put in the last one, so a search that stopped one
    // slot early would miss it.
    SetMults(2, std::vector<std::string>(MultSlots, "DL"));
    Scoring.WorkedMults[2][MultSlots] = "B";
    EXPECT_TRUE(IsWorkedOnBand("B", 2)); // the last slot is looked at
}

TEST_F(CommandDrawTest, OnlyWholeWordsAreCommands) {
    for (const char* text : {"QSO", "MEMO", "MEM ", "HELPX", "mem", "FIXS", "", "DL1ABC", "QSO-H"}) {
        // Starts with a different value, so NoCommand must really have come from the interpreter.
        // The texts cover longer and shorter words, a trailing blank, lower case and an empty
        // field.
        CommandResult result = CommandResult::FieldReset;
        ASSERT_TRUE(Run(text, "", &result)) << text;
        EXPECT_EQ(result, CommandResult::NoCommand) << text;
    }
    EXPECT_FALSE(Commands.FixSpOn);
}

// ---- Commands in runs of the program.

struct CommandRunTest : ::testing::Test {
    TempFolder folder;
    // The folder is a member and so exists before SetUp runs; the contest files are prepared after
    // it.
    void SetUp() override { PrepareContest(); }
    // Reads the call of the entry being typed, which sits in the first free slot of the log.
    static std::string CallField() { return LogEntry(Log.NextIndex).Call.str(); }
};

TEST_F(CommandRunTest, HelpLeavesTheCallFieldEmptyOrSp) {
    EXPECT_EQ(RunHeadless({"TEST"}, "HELP<Enter><Esc>"), ScriptRanDry);
    EXPECT_EQ(CallField(), "");
    EXPECT_EQ(ScreenText(15, 6, 14), std::string(14, ' '));
    // FIXSP leaves SP in the field. The two backspaces remove it, as otherwise the field would
    // hold SPHELP, which is no command.
    EXPECT_EQ(RunHeadless({"TEST"}, "FIXSP<Enter><BS><BS>HELP<Enter><Esc>"), ScriptRanDry);
    EXPECT_EQ(CallField(), "SP");
    EXPECT_EQ(ScreenText(15, 6, 4), "SP  ");

    EXPECT_EQ(RunHeadless({"TEST"}, "HELP<Enter><Esc>dl1abc<Enter><Enter>7<Enter><Alt-X>y"), 0);
    const std::string log = ReadFileBytes("TEST.LOG");
    // The file holds one saved entry. The call is stored as a length byte, 6, followed by the
    // letters, which were typed in lower case and come out in upper case.
    ASSERT_EQ(log.size(), 66u);
    EXPECT_EQ(log.substr(21, 7), std::string("\x06") + "DL1ABC");
}

struct WordCase {
    const char* word;
    const char* keys; // what closes the command's dialog
    bool spBack;      // in FIXSP mode: "SP" comes back
};

// The keys are just enough to close what the word opens; the command's own Enter is added by the
// test. PRINTLOG takes five more Enters for its questions.
const WordCase WordCases[] = {
    {"QSO/H", "<after:100>x", false},
    {"QSO/HOUR", "<after:100>x", false},
    {"QSO/M", "<after:100>x", false},
    {"QSO/", "", false},
    {"QSO/X", "", false},
    {"ADIF", "", false},
    {"MULTWW", "", false},
    {"QUIT", "n", true},
    {"TIME", "<Esc>", true},
    {"DBASE", "", true},
    {"MULTSP", "", true},
    {"HELP", "<Esc>", true},
    {"LIST", "<after:100>x", true},
    {"PRINTLOG", "<Enter><Enter><Enter><Enter><Enter>", true},
    {"MEM", "", true},
};

TEST_F(CommandRunTest, EveryWordEmptiesTheFieldOrPutsSpBack) {
    for (const WordCase& c : WordCases) {
        SCOPED_TRACE(c.word);
        // Running dry is the wanted end: the program is still in its entry loop, so the call field
        // can be inspected.
        EXPECT_EQ(RunHeadless({"TEST"}, std::string(c.word) + "<Enter>" + c.keys), ScriptRanDry);
        EXPECT_EQ(CallField(), "");
        EXPECT_EQ(Log.NextIndex, 1);
        EXPECT_EQ(RunHeadless({"TEST"}, std::string("FIXSP<Enter><BS><BS>") + c.word + "<Enter>" + c.keys),
                  ScriptRanDry);
        EXPECT_EQ(CallField(), c.spBack ? "SP" : "");
        EXPECT_EQ(TopPopup, nullptr);
    }
    EXPECT_FALSE(FileThere("TEST.LOG")); // no command completes an entry
}

TEST_F(CommandRunTest, QsoIsACallAndOnlyQsoSlashHAndMOpenACharts) {
    EXPECT_EQ(RunHeadless({"TEST"}, "QSO<Enter>"), ScriptRanDry);
    EXPECT_EQ(CallField(), "QSO");
    EXPECT_EQ(Console.cursorX + 1, 30); // on to the partner's call

    // The screen of a run without keys serves as the reference for words that must draw nothing.
    const std::string mainScreen = [] {
        RunHeadless({"TEST"}, "");
        return ScreenDump();
    }();
    for (const char* word : {"QSO/", "QSO/X", "QSO/H", "QSO/HOUR"}) {
        EXPECT_EQ(RunHeadless({"TEST"}, std::string(word) + "<Enter>"), ScriptRanDry);
        // Finding the text at position 0 makes this a test for the beginning, so QSO/HOUR counts
        // as QSO/H.
        const bool chart = std::string(word).rfind("QSO/H", 0) == 0;
        EXPECT_EQ(ScreenDump().find("RECORDs / HOUR") != std::string::npos, chart) << word;
        if (!chart) {
            EXPECT_EQ(ScreenDump(), mainScreen) << word;
        }
    }
    EXPECT_EQ(RunHeadless({"TEST"}, "QSO/M<Enter>"), ScriptRanDry);
    EXPECT_NE(ScreenDump().find("RECORDs-BAND-MODE"), std::string::npos);
}

TEST_F(CommandRunTest, FixSpPresetsOnlyTheFreeSlots) {
    WriteFileBytes("TEST.LOG", SampleLog(4));
    EXPECT_EQ(RunHeadless({"TEST"}, "FIXSP<Enter>"), ScriptRanDry);
    ASSERT_EQ(Log.NextIndex, 5);
    // Makes sure that the loop below visits at least one free slot; with less capacity it would
    // pass without checking anything.
    ASSERT_GE(Log.LogCapacity, 5);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(LogEntry(i).Call.str(), "DL" + std::to_string(i) + "AA");
    for (int i = 5; i <= Log.LogCapacity; ++i) ASSERT_EQ(LogEntry(i).Call.str(), "SP") << i;
    EXPECT_TRUE(Commands.FixSpOn);

    // The second FIXSP switches the mode off and must empty the free slots again, while the four
    // stored calls stay as they are.
    EXPECT_EQ(RunHeadless({"TEST"}, "FIXSP<Enter><BS><BS>FIXSP<Enter>"), ScriptRanDry);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(LogEntry(i).Call.str(), "DL" + std::to_string(i) + "AA");
    for (int i = 5; i <= Log.LogCapacity; ++i) ASSERT_EQ(LogEntry(i).Call.str(), "") << i;
    EXPECT_FALSE(Commands.FixSpOn);
}

TEST_F(CommandRunTest, DbaseShowsTheSwitchAndQuitSavesIt) {
    EXPECT_EQ(RunHeadless({"TEST"}, "DBASE<Enter>"), ScriptRanDry);
    EXPECT_EQ(ScreenText(47, 4, 3), "ON ");
    EXPECT_EQ(ScreenAttr(47, 4), 0x4F);
    EXPECT_EQ(RunHeadless({"TEST"}, "DBASE<Enter>DBASE<Enter>"), ScriptRanDry);
    EXPECT_EQ(ScreenText(47, 4, 3), "OFF");

    // The switch is stored when the program quits. This run turns it on and saves TRUE. The next
    // reads TRUE, so one DBASE shows OFF, but it runs dry without quitting and the file keeps
    // TRUE. Two switches then end on TRUE again, and a single one saves FALSE.
    EXPECT_EQ(RunHeadless({"TEST"}, "DBASE<Enter><Alt-X>y"), 0);
    EXPECT_NE(ReadFileBytes("TEST.PAR").find("\r\nTRUE\r\n"), std::string::npos);
    EXPECT_EQ(RunHeadless({"TEST"}, "DBASE<Enter>"), ScriptRanDry); // read back on
    EXPECT_EQ(ScreenText(47, 4, 3), "OFF");
    EXPECT_EQ(RunHeadless({"TEST"}, "DBASE<Enter>DBASE<Enter><Alt-X>y"), 0);
    EXPECT_NE(ReadFileBytes("TEST.PAR").find("\r\nTRUE\r\n"), std::string::npos);
    EXPECT_EQ(RunHeadless({"TEST"}, "DBASE<Enter><Alt-X>y"), 0);
    EXPECT_NE(ReadFileBytes("TEST.PAR").find("\r\nFALSE\r\n"), std::string::npos);
}

TEST_F(CommandRunTest, MemAndTheExportNotes) {
    WriteFileBytes("TEST.LOG", SampleLog(10));
    EXPECT_EQ(RunHeadless({"TEST"}, "MEM<Enter>"), ScriptRanDry);
    EXPECT_EQ(ScreenText(3, 25, 33),
              "  Memory available for " + std::to_string(Log.LogCapacity - 10) + " QSO`s");
    EXPECT_EQ(RunHeadless({"TEST"}, "ADIF<Enter>"), ScriptRanDry);
    EXPECT_TRUE(FileThere("TEST.ADI"));
    EXPECT_EQ(ScreenText(14, 19, 31), " CONVERSION READY -> TEST.ADI !");
    // The first Enter completes the word and the other five answer the questions.
    EXPECT_EQ(RunHeadless({"TEST"}, "PRINTLOG<Enter><Enter><Enter><Enter><Enter><Enter>"), ScriptRanDry);
    EXPECT_TRUE(FileThere("TEST.CBR"));
    EXPECT_EQ(ScreenText(14, 20, 30), " CABRILLO LOG OK -> TEST.CBR !");
}

} // namespace
