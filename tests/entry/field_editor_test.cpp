// The field editors key by key: keys typed into a whole run of the program,
// then the field's text, the editor's cursor and the screen.
#include <gtest/gtest.h>

#include <string>

#include "commands/clock.h"
#include "entry/field_editor.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

// Log window row r is screen row 5 + r; window column c is screen column c + 1.
constexpr int TopRow = 5;
// The band/mode panel starts on screen row 19; its band rows are 20..25.
constexpr int PanelRow = 19;

struct FieldEditorTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { PrepareContest(); }
    void TearDown() override { ResetLogState(); }

    int Run(const std::string& script) { return RunHeadless({"TEST"}, script); }
};

struct TypingCase {
    const char* name;
    const char* script; // typed into the call field of the first entry
    const char* text;   // the call afterwards
    int cursorPos;
};

const TypingCase CallFieldCases[] = {
    {"SmallLettersAreCapitals", "sp9abc", "SP9ABC", 7},
    {"SlashAccepted", "g3abc/p", "G3ABC/P", 8},
    {"OtherCharactersIgnored", "sp-9.a,b", "SP9AB", 6},
    {"FifteenthCharacterRefused", "abcdefghijklmno", "ABCDEFGHIJKLMN", 15},
    {"OverwriteReplacesUnderTheCursor", "sp9abc<Left><Left><Left><Left>5", "SP5ABC", 4},
    {"InsertPutsBeforeTheCursor", "<Alt-I>sp9abc<Left><Left><Left><Left>5", "SP59ABC", 4},
    {"OverwriteRefusedWhenFull", "abcdefghijklmn<Home>x", "ABCDEFGHIJKLMN", 1},
    {"InsertAtHomeShiftsTheText", "<Alt-I>abcdefghijklm<Home>x", "XABCDEFGHIJKLM", 2},
    {"BackspaceTakesTheLastWhereverTheCursorIs", "sp9abc<Home><BS>", "SP9AB", 6},
    {"DelAtTheEndChangesNothing", "sp9abc<Del>", "SP9ABC", 7},
    {"DelTakesTheCharacterUnderTheCursor", "sp9abc<Home><Del>", "P9ABC", 1},
    {"RightStopsAtTheEnd", "sp9abc<Right><Right>", "SP9ABC", 7},
    {"RightMovesInsideTheText", "sp9abc<Home><Right>", "SP9ABC", 2},
    {"LeftStopsAtTheStart", "sp<Left><Left><Left>", "SP", 1},
    {"HomeAndEnd", "sp9abc<Home><End>", "SP9ABC", 7},
    {"UnnamedKeysIgnored", "sp9<F1><Esc><F5><Ins>abc", "SP9ABC", 7},
    {"AltFOnTheNewEntryDoesNothing", "sp9<Alt-F>abc", "SP9ABC", 7},
    {"ClockDialogReturnsToTheField", "sp9<Alt-T><Esc>abc", "SP9ABC", 7},
};

struct CallFieldTest : FieldEditorTest, ::testing::WithParamInterface<TypingCase> {};

TEST_P(CallFieldTest, EditsInPlace) {
    const TypingCase& c = GetParam();
    EXPECT_EQ(Run(c.script), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Call.str(), c.text);
    EXPECT_EQ(Editor.CursorPos, c.cursorPos);
    // The screen shows the text and the cursor stands at the position.
    EXPECT_EQ(TrimmedRight(ScreenText(15, TopRow + 1, 14)), c.text);
    EXPECT_EQ(WhereX(), 14 + c.cursorPos - 1);
    EXPECT_EQ(WhereY(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallFieldTest, ::testing::ValuesIn(CallFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter on the empty call field goes straight to the control field.
const TypingCase CtrlFieldCases[] = {
    {"FourCharactersAtMost", "<Enter>12345", "1234", 5},
    {"SlashRefused", "<Enter>/5", "5", 2},
    {"SmallLettersAreCapitals", "<Enter>k", "K", 2},
    {"RightPastTheEndAppends", "<Enter>1<Right><Right>2", "12", 5},
    {"RightStopsAtFour", "<Enter><Right><Right><Right><Right><Right>", "", 4},
    {"OverwriteReplaces", "<Enter>123<Left>9", "129", 4},
    {"InsertTakesAFifth", "<Enter><Alt-I>1234<Left>5", "12354", 5},
    {"BackspaceTakesTheLast", "<Enter>123<Left><Left><BS>", "12", 3},
    {"DelUnderTheCursor", "<Enter>123<Left><Left><Del>", "13", 2},
    {"CallFieldKeysDoNothing", "<Enter>1<Home><End><Alt-B><Alt-E><Alt-P><Alt-F1><Alt-F3><Alt-M>2", "12", 3},
};

struct CtrlFieldTest : FieldEditorTest, ::testing::WithParamInterface<TypingCase> {};

TEST_P(CtrlFieldTest, EditsInPlace) {
    const TypingCase& c = GetParam();
    EXPECT_EQ(Run(c.script), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Ctrl.str(), c.text);
    EXPECT_EQ(Editor.CursorPos, c.cursorPos);
    EXPECT_EQ(TrimmedRight(ScreenText(45, TopRow + 1, 5)), c.text);
    EXPECT_EQ(WhereX(), 44 + c.cursorPos - 1);
    EXPECT_EQ(Log.CurrentBand, 4);
    EXPECT_EQ(Log.CurrentMode, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CtrlFieldTest, ::testing::ValuesIn(CtrlFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldEditorTest, InsertKeyTogglesTheCursorShape) {
    EXPECT_EQ(Run("<Alt-I>"), ScriptRanDry);
    EXPECT_TRUE(Editor.InsertMode);
    EXPECT_EQ(Console.shape, CursorShape::Block);
    EXPECT_EQ(Run("<Alt-I><Alt-I>"), ScriptRanDry);
    EXPECT_FALSE(Editor.InsertMode);
    EXPECT_EQ(Console.shape, CursorShape::Underline);
}

TEST_F(FieldEditorTest, ExistingTextIsShownWithTheCursorAfterIt) {
    WriteFileBytes("TEST.LOG", SampleLog(3));
    // Up puts the cursor on entry 3, whose call is shown for editing.
    EXPECT_EQ(Run("<Up>"), ScriptRanDry);
    EXPECT_EQ(Log.CursorIndex, 3);
    EXPECT_EQ(Editor.CursorPos, 6);
    EXPECT_EQ(WhereX(), 14 + 5);
    EXPECT_EQ(WhereY(), 3);
}

TEST_F(FieldEditorTest, WipeKeysEmptyOnlyTheEntryBeingTyped) {
    // In the control field of the new entry: wiped, back to its call field.
    EXPECT_EQ(Run("ok1abc<Enter>dl2x<Enter>12<Alt-W>"), ScriptRanDry);
    EXPECT_TRUE(LogEntry(1).Call.empty());
    EXPECT_TRUE(LogEntry(1).Call2.empty());
    EXPECT_TRUE(LogEntry(1).Ctrl.empty());
    EXPECT_EQ(LogEntry(1).Band.str(), "20 ");
    EXPECT_EQ(TrimmedRight(ScreenText(15, TopRow + 1, 34)), "");
    EXPECT_EQ(WhereX(), 14);
    for (const char* key : {"<Alt-F8>", "<F11>"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Run(std::string("ok1abc") + key), ScriptRanDry);
        EXPECT_TRUE(LogEntry(1).Call.empty());
    }
    // On an old entry the key does nothing and the typing goes on.
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Run("<Up><Alt-W>x"), ScriptRanDry);
    EXPECT_EQ(LogEntry(3).Call.str(), "DL3AAX");
    EXPECT_EQ(LogEntry(3).Ctrl.str(), "003");
}

TEST_F(FieldEditorTest, AltFEditsTheTimeOfAnOldEntryOnly) {
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Run("<Up><Alt-F>0915<Enter><Enter>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(3).Utc.str(), "0915");
    EXPECT_EQ(ScreenText(10, TopRow + 3, 4), "0915");
    EXPECT_EQ(Log.CursorIndex, 3);
}

struct BandCase {
    const char* name;
    const char* keys;
    const char* label; // of the new entry
    int band;          // CurrentBand
};

const BandCase BandCases[] = {
    {"DownFrom20", "<Alt-F2>", "40 ", 3},
    {"UpFrom20", "<Alt-F1>", "15 ", 5},
    {"DownFrom160Wraps", "<Alt-F2><Alt-F2><Alt-F2><Alt-F2>", "10 ", 6},
    {"UpFrom10Wraps", "<Alt-F1><Alt-F1><Alt-F1>", "160", 1},
};

struct BandKeyTest : FieldEditorTest, ::testing::WithParamInterface<BandCase> {};

TEST_P(BandKeyTest, NewEntryTakesTheBandAndTheStatisticsFollow) {
    const BandCase& c = GetParam();
    EXPECT_EQ(Run(c.keys), ScriptRanDry);
    EXPECT_EQ(Log.CurrentBand, c.band);
    EXPECT_EQ(LogEntry(1).Band.str(), c.label);
    EXPECT_EQ(ScreenText(6, TopRow + 1, 3), c.label);
    // The statistics panel marks the row of the current band only.
    for (int band = 1; band <= BandCount; ++band)
        EXPECT_EQ(ScreenAttr(63, band + 6) == 0x6F, band == c.band) << "band " << band;
}

INSTANTIATE_TEST_SUITE_P(Cases, BandKeyTest, ::testing::ValuesIn(BandCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OldBandCase {
    const char* name;
    const char* band; // of the last, old entry
    const char* key;
    const char* label; // afterwards
};

// A label that is no band (from a damaged .LOG) steps as if it stood
// before 160 m: up to 160 m, down round to 10 m.
const OldBandCase OldBandCases[] = {
    {"DownFrom160Wraps", "160", "<Alt-F2>", "10 "},
    {"UpFrom10Wraps", "10 ", "<Alt-F1>", "160"},
    {"DownFrom40", "40 ", "<Alt-F2>", "80 "},
    {"UnknownUpGives160", "2m ", "<Alt-F1>", "160"},
    {"UnknownDownGives10", "2m ", "<Alt-F2>", "10 "},
};

struct OldBandKeyTest : FieldEditorTest, ::testing::WithParamInterface<OldBandCase> {};

TEST_P(OldBandKeyTest, ChangesOnlyTheLabelOfTheEntry) {
    const OldBandCase& c = GetParam();
    WriteFileBytes("TEST.LOG", SampleLog(2) + RecordBytes(MakeRecord(3, "010624", "1210", c.band, "OK1ZZ", "",
                                                                      "005", "S", "OK   ", 1)));
    EXPECT_EQ(Run(std::string("<Up>") + c.key), ScriptRanDry);
    EXPECT_EQ(LogEntry(3).Band.str(), c.label);
    EXPECT_EQ(ScreenText(6, TopRow + 3, 3), c.label);
    // The counters and the band of new entries stay as loaded: two sample
    // entries on 20 m, the last one on its band, if it has one.
    const int loaded = BandIndexOf(c.band);
    for (int band = 1; band <= BandCount; ++band)
        EXPECT_EQ(Scoring.BandQsoCount[band], (band == 4 ? 2 : 0) + (band == loaded ? 1 : 0)) << "band " << band;
    EXPECT_EQ(Log.CurrentBand, loaded == 0 ? 4 : loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, OldBandKeyTest, ::testing::ValuesIn(OldBandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldEditorTest, ModeKeys) {
    EXPECT_EQ(Run("<Alt-F4>"), ScriptRanDry);
    EXPECT_EQ(Log.CurrentMode, 2);
    EXPECT_EQ(ScreenText(50, TopRow + 1, 1), "C");
    EXPECT_EQ(Run("<Alt-F4><Alt-F3>"), ScriptRanDry);
    EXPECT_EQ(Log.CurrentMode, 1);
    WriteFileBytes("TEST.LOG", SampleLog(2));
    EXPECT_EQ(Run("<Up><Alt-F3>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(2).Mode.str(), "S");
    EXPECT_EQ(Log.CurrentMode, 2);
}

// Alt-C is Alt-F4's CW for consoles and window managers that close the
// window on Alt-F4: on the entry being typed and on an old one.
TEST_F(FieldEditorTest, AltCSetsCwAsAltF4Does) {
    EXPECT_EQ(Run("<Alt-F3><Alt-C>"), ScriptRanDry);
    EXPECT_EQ(Log.CurrentMode, 2);
    EXPECT_EQ(ScreenText(50, TopRow + 1, 1), "C");
    WriteFileBytes("TEST.LOG", SampleLog(2));
    EXPECT_EQ(Run("<Up><Alt-F3><Alt-C>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(2).Mode.str(), "C");
}

// Province K is logged on 20 m only.
struct ProvinceHintTest : FieldEditorTest {
    void SetUp() override {
        FieldEditorTest::SetUp();
        WriteFileBytes("TEST.LOG",
                       RecordBytes(MakeRecord(1, "010624", "1200", "20 ", "SP5AA", "", "K", "S", "K", 3)));
    }
    std::string Stars() {
        std::string stars;
        for (int band = 1; band <= BandCount; ++band) stars += static_cast<char>(ScreenChar(4, PanelRow + band));
        return stars;
    }
};

TEST_F(ProvinceHintTest, StarsForTheBandsStillMissingTheProvince) {
    EXPECT_EQ(Run("sp9abc<Enter><Enter>"), ScriptRanDry);
    EXPECT_EQ(Stars(), "      ");
    EXPECT_EQ(Run("sp9abc<Enter><Enter>k"), ScriptRanDry);
    EXPECT_EQ(Stars(), "*** **");
    // The cursor is back in the field after the stars.
    EXPECT_EQ(WhereX(), 45);
    EXPECT_EQ(WhereY(), 2);
    // A new letter adds its stars and removes none.
    EXPECT_EQ(Run("sp9abc<Enter><Enter>k<BS>b"), ScriptRanDry);
    EXPECT_EQ(Stars(), "******");
    // Not a province letter: no stars.
    EXPECT_EQ(Run("sp9abc<Enter><Enter>12"), ScriptRanDry);
    EXPECT_EQ(Stars(), "      ");
}

TEST_F(ProvinceHintTest, NoStarsOnAnOldEntry) {
    EXPECT_EQ(Run("<Up><Enter><Enter>"), ScriptRanDry);
    EXPECT_EQ(Log.CursorIndex, 1);
    EXPECT_EQ(LogEntry(1).Ctrl.str(), "K");
    EXPECT_EQ(Stars(), "      ");
}

struct PartialCase {
    const char* name;
    const char* script;
    bool listed; // the bottom panel lists DL1AA
};

const PartialCase PartialCases[] = {
    {"NotForTwoCharacters", "dl", false},
    {"FromTheThirdCharacter", "dl1", true},
    {"AfterBackspace", "dl1a<BS>", true},
    {"InThePartnersCallField", "ok1abc<Enter>dl1", true},
    {"NotForKeysThatChangeNothing", "ok1abc<Enter><Enter><Space><Left><Home>", false},
};

struct PartialCheckTest : FieldEditorTest, ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialCheckTest, ListsLoggedCallsFromTheThirdCharacter) {
    const PartialCase& c = GetParam();
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Run(c.script), ScriptRanDry);
    EXPECT_EQ(ScreenText(3, PanelRow, 5) == "DL1AA", c.listed) << ScreenRow(PanelRow);
    // Without the list the band/mode panel is still there.
    EXPECT_EQ(ScreenText(15, PanelRow, 2) == "CW", !c.listed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartialCheckTest, ::testing::ValuesIn(PartialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldEditorTest, NoPartialCheckWhileTheLogIsEmpty) {
    EXPECT_EQ(Run("dl1abc"), ScriptRanDry);
    EXPECT_EQ(ScreenText(15, PanelRow, 2), "CW");
}

TEST_F(FieldEditorTest, ScreenSaverStopsTheWorkTimeAndLeavesTheKey) {
    // The saver runs for a minute; the key that ends it is typed next.
    EXPECT_EQ(Run("sp<Alt-M><after:60000>9"), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Call.str(), "SP9");
    EXPECT_TRUE(Clock.WorkTimerOn);
    EXPECT_LT(StationParams.WorkTicks, 18 * 5); // a minute would be about 1092
    EXPECT_EQ(ScreenText(15, TopRow + 1, 3), "SP9");
}

} // namespace
