// The band and mode following the receiver: its answers arrive between keys
// of a whole run of the program; then the band and mode of new entries,
// the screen and the .LOG file.
#include <gtest/gtest.h>

#include <string>

#include "commands/clock.h"
#include "entry/field_editor.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/rig_link.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

// Log window row r is screen row 5 + r; window column c is screen column c + 1.
constexpr int TopRow = 5;

struct ReceiverTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { PrepareContest(); }
    void TearDown() override { ResetLogState(); }

    int Run(const std::string& script) { return RunHeadless({"TEST"}, script); }

    // The statistics panel marks the row of the current band only.
    static void ExpectHighlightOn(int wanted) {
        for (int band = 1; band <= BandCount; ++band)
            EXPECT_EQ(ScreenAttr(63, band + 6) == 0x6F, band == wanted) << "band " << band;
    }
};

struct FollowCase {
    const char* name;
    const char* script;
    int band, mode;    // CurrentBand and CurrentMode afterwards
    const char* label; // band and mode shown for the new entry
    const char* letter;
};

const FollowCase FollowCases[] = {
    {"FortyMetresCw", "<rig:7025000:CW>", 3, 2, "40 ", "C"},
    {"LowerSidebandIsSsb", "<Alt-F4><rig:3700000:LSB>", 2, 1, "80 ", "S"},
    {"DataSidebandIsSsb", "<Alt-F4><rig:28500000:PKTUSB>", 6, 1, "10 ", "S"},
    {"OutsideTheBandsNothingChanges", "<Alt-F4><rig:10110000:AM>", 4, 2, "20 ", "C"},
    {"ErrorsChangeNothing", "<rig:0:>", 4, 1, "20 ", "S"},
    {"KeysWinWhileTheReceiverStays", "<rig:7025000:CW><Alt-F1><Alt-F3><rig:7030000:CWR>", 4, 1, "20 ", "S"},
    {"ReceiverWinsWhenItNextChanges", "<rig:7025000:CW><Alt-F1><Alt-F3><rig:21025000:USB>", 5, 1, "15 ", "S"},
    {"BackIntoTheSameBandIsAChange", "<rig:7025000:CW><Alt-F1><rig:10110000:CW><rig:7025000:CW>", 3, 2, "40 ", "C"},
};

struct FollowTest : ReceiverTest, ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowTest, NewEntriesGetTheReceiversBandAndMode) {
    const FollowCase& c = GetParam();
    EXPECT_EQ(Run(c.script), ScriptRanDry);
    EXPECT_EQ(Log.CurrentBand, c.band);
    EXPECT_EQ(Log.CurrentMode, c.mode);
    EXPECT_EQ(ScreenText(6, TopRow + 1, 3), c.label);
    EXPECT_EQ(ScreenText(50, TopRow + 1, 1), c.letter);
    ExpectHighlightOn(c.band);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowTest, ::testing::ValuesIn(FollowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReceiverTest, LoggedEntryCarriesTheReceiversBandAndMode) {
    EXPECT_EQ(Run("<rig:7025000:CW>dl1abc<Enter><Enter>7<Enter>"), ScriptRanDry);
    const QsoRecord expected = MakeRecord(1, "010624", "1200", "40 ", "DL1ABC", "", "007", "C", "DL   ", 1);
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), RecordBytes(expected));
    EXPECT_EQ(Scoring.BandQsoCount[3], 1);
    EXPECT_EQ(Scoring.ModeQsoCount[2], 1);
}

// The entry takes the band and mode current when it is completed, and is
// counted in the mode it is stored with.
TEST_F(ReceiverTest, ReceiverMovedWhileTheExchangeWasTyped) {
    EXPECT_EQ(Run("dl1abc<Enter><Enter>7<rig:21025000:CW><Enter>"), ScriptRanDry);
    const QsoRecord expected = MakeRecord(1, "010624", "1200", "15 ", "DL1ABC", "", "007", "C", "DL   ", 1);
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), RecordBytes(expected));
    EXPECT_EQ(Scoring.ModeQsoCount[1], 0);
    EXPECT_EQ(Scoring.ModeQsoCount[2], 1);
    EXPECT_EQ(ScreenText(6, TopRow + 1, 3), "15 ");
    EXPECT_EQ(ScreenText(50, TopRow + 1, 1), "C");
}

// Before the receiver, the mode key in an empty partner field stored the
// entry in the old mode and counted it in the new one.
TEST_F(ReceiverTest, ModeKeyBeforeTheExchangeReachesTheEntry) {
    EXPECT_EQ(Run("dl1abc<Enter><Alt-F4><Enter>7<Enter>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Mode.str(), "C");
    EXPECT_EQ(Scoring.ModeQsoCount[2], 1);
}

TEST_F(ReceiverTest, TypingGoesOnWhereTheCursorWas) {
    // Overwrite mode, the cursor on the A: the B replaces it.
    EXPECT_EQ(Run("sp9a<Left><rig:7025000:CW>b"), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Call.str(), "SP9B");
    EXPECT_EQ(Editor.CursorPos, 5);
    EXPECT_EQ(WhereX(), 18);
    EXPECT_EQ(ScreenText(15, TopRow + 1, 4), "SP9B");
    EXPECT_EQ(ScreenText(6, TopRow + 1, 3), "40 ");
}

TEST_F(ReceiverTest, OldEntryBeingEditedKeepsItsBandAndMode) {
    WriteFileBytes("TEST.LOG", SampleLog(2)); // 20 m, CW
    EXPECT_EQ(Run("<Up><rig:7025000:LSB><Enter><Enter><Enter>"), ScriptRanDry);
    // Completed again and stored, as it was.
    EXPECT_EQ(ReadFileBytes("TEST.LOG").substr(66), RecordBytes(LogEntry(2)));
    EXPECT_EQ(LogEntry(2).Band.str(), "20 ");
    EXPECT_EQ(LogEntry(2).Mode.str(), "C");
    EXPECT_EQ(ScreenText(6, TopRow + 2, 3), "20 ");
    EXPECT_EQ(ScreenText(50, TopRow + 2, 1), "C");
    // What new entries get has followed, and shows on the next one.
    EXPECT_EQ(Log.CurrentBand, 3);
    EXPECT_EQ(Log.CurrentMode, 1);
    ExpectHighlightOn(3);
    EXPECT_EQ(ScreenText(6, TopRow + 3, 3), "40 ");
    EXPECT_EQ(ScreenText(50, TopRow + 3, 1), "S");
}

// ---- The note on the clock's cells.

struct ReceiverNoteTest : ::testing::Test {
    void SetUp() override {
        HeadlessStart(UtcMicros(2024, 6, 1, 12, 0, 30));
        ResetClockState();
        InstallTickHandler();
    }
    void TearDown() override { SetTickVector(nullptr); }
};

TEST_F(ReceiverNoteTest, LostAndBackStandInTheClockForAFewRefreshes) {
    HeadlessAdvance(600);
    EXPECT_EQ(ScreenText(71, 1, 8), "12:00:30");
    PostReceiverNote(RigNote::Lost);
    HeadlessAdvance(600);
    EXPECT_EQ(ScreenText(71, 1, 8), "RIG LOST");
    HeadlessAdvance(2000);
    EXPECT_EQ(ScreenText(71, 1, 8), "RIG LOST");
    HeadlessAdvance(1000);
    EXPECT_EQ(ScreenText(71, 1, 8).substr(0, 7), "12:00:3");
    PostReceiverNote(RigNote::Back);
    HeadlessAdvance(600);
    EXPECT_EQ(ScreenText(71, 1, 8), "RIG OK  ");
    HeadlessAdvance(3000);
    EXPECT_EQ(ScreenText(71, 1, 8).substr(0, 7), "12:00:3");
}

} // namespace
