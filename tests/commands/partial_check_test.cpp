// The partial check with a known-calls database (MASTER.SCP in the contest
// folder): keys typed into a whole run, then the bottom panel's cells and
// colours; and the check's narrowing held against a plain scan of the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "commands/call_lists.h"
#include "commands/help.h"
#include "console/log_window.h"
#include "console/screen_areas.h"
#include "entry/startup.h"
#include "log/log_table.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "scoring/known_calls.h"
#include "scoring/near_calls.h"
#include "support/harness.h"

namespace {

constexpr uint8_t LoggedLook = 0x1F; // white on blue
constexpr uint8_t KnownLook = 0x1B;  // light cyan on blue
constexpr uint8_t NearLook = 0x1E;   // yellow on blue

// Cell k (0-based) of the panel's 4 x 7: top to bottom, then left to right.
int CellColumn(int k) { return 3 + 14 * (k / 7); }
int CellRow(int k) { return 19 + k % 7; }

// The panel's cells in order, each call with the look of its first
// character ('L' logged, 'K' known, 'N' one edit from the text), up to the
// first empty cell.
std::vector<std::string> Cells() {
    std::vector<std::string> cells;
    for (int k = 0; k < 28; ++k) {
        const std::string call = TrimmedRight(ScreenText(CellColumn(k), CellRow(k), 14));
        if (call.empty()) break;
        const uint8_t look = ScreenAttr(CellColumn(k), CellRow(k));
        cells.push_back((look == LoggedLook   ? "L "
                         : look == KnownLook  ? "K "
                         : look == NearLook   ? "N "
                                              : "? ") +
                        call);
    }
    return cells;
}

// The bottom panel's last row as the eye reads it.
std::string BottomRow() { return TrimmedRight(ScreenText(1, 25, BottomPanel.x2)); }

// The log SampleLog(3): DL1AA, DL2AA, DL3AA.
const char* const Database = "# test calls\n"
                             "K1DL1\n"
                             "DL1AA\n"  // in the log: shown as the log's
                             "DL1ZZ\n"
                             "OE/DL1X\n"
                             "DL1YY\n"
                             "dl2aa\r\n" // in the log too
                             "DL2-B\n";  // skipped

struct KnownPanelTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        PrepareContest();
        WriteFileBytes("master.scp", Database);
    }
    void TearDown() override { ResetLogState(); }
    int Run(const std::string& script, const std::vector<std::string>& args = {"TEST"}) {
        return RunHeadless(args, script);
    }
};

struct PanelCase {
    const char* what;
    bool logged; // the .LOG of three entries is there
    const char* script;
    std::vector<std::string> cells;
};

TEST_F(KnownPanelTest, LoggedCallsFirstThenKnownOnesBeginningWithTheTextThenTheRest) {
    const PanelCase cases[] = {
        {"call field", true, "dl1", {"L DL1AA", "K DL1ZZ", "K DL1YY", "K K1DL1", "K OE/DL1X"}},
        {"partner's call field", true, "ok1abc<Enter>dl1", {"L DL1AA", "K DL1ZZ", "K DL1YY", "K K1DL1", "K OE/DL1X"}},
        {"narrowed by the next character", true, "dl1z", {"K DL1ZZ"}},
        {"back again with Backspace", true, "dl1z<BS>", {"L DL1AA", "K DL1ZZ", "K DL1YY", "K K1DL1", "K OE/DL1X"}},
        {"the log's own call not repeated", true, "l2a", {"L DL2AA"}},
        {"an empty log: known calls from the third character", false, "dl1",
         {"K DL1AA", "K DL1ZZ", "K DL1YY", "K K1DL1", "K OE/DL1X"}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.logged) WriteFileBytes("TEST.LOG", SampleLog(3));
        else std::remove("TEST.LOG");
        EXPECT_EQ(Run(c.script), ScriptRanDry);
        EXPECT_EQ(Cells(), c.cells) << ScreenDump();
    }
    EXPECT_EQ(Run("dl"), ScriptRanDry);
    EXPECT_EQ(ScreenText(15, 19, 2), "CW") << "two characters: the band/mode panel stays";
}

TEST_F(KnownPanelTest, AFullPanelOfLoggedCallsLeavesNoCellForKnownOnes) {
    std::string log;
    for (int i = 1; i <= 30; ++i) {
        const std::string call = "DL1" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
        log += RecordBytes(MakeRecord(i, "010624", "1200", "20 ", call, "", "001", "C", "", 1));
    }
    WriteFileBytes("TEST.LOG", log);
    EXPECT_EQ(Run("dl1"), ScriptRanDry);
    const std::vector<std::string> cells = Cells();
    ASSERT_EQ(cells.size(), 28u);
    for (const std::string& cell : cells) EXPECT_EQ(cell[0], 'L') << cell;
    EXPECT_EQ(cells.back(), "L DL1C28");
}

// The cells left free show the calls one edit from a text that is no known
// or logged call, the log's first.
TEST_F(KnownPanelTest, CallsOneEditAwayFillTheFreeCellsTheLogsFirst) {
    WriteFileBytes("master.scp", "DL1AB\nDK1AC\nDL1AA\nDL1AAA\n");
    WriteFileBytes("TEST.LOG", SampleLog(3));
    const PanelCase cases[] = {
        {"call field", true, "dl1ac", {"N DL1AA", "N DK1AC", "N DL1AB"}},
        {"partner's call field", true, "ok1abc<Enter>dl1ac", {"N DL1AA", "N DK1AC", "N DL1AB"}},
        {"none shown twice", true, "dl1a", {"L DL1AA", "K DL1AB", "K DL1AAA"}},
        {"a known call: none", true, "dl1ab", {"K DL1AB"}},
        {"a logged call: none", true, "dl2aa", {"L DL2AA"}},
        {"no database: the log's only", false, "dl1ac", {"N DL1AA"}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.logged) std::remove("master.scp");
        EXPECT_EQ(Run(c.script), ScriptRanDry);
        EXPECT_EQ(Cells(), c.cells) << ScreenDump();
    }
}

// The last help screen says what the colours mean, only where they show.
TEST_F(KnownPanelTest, TheHelpSaysWhatTheColoursMeanWithADatabase) {
    EXPECT_EQ(Run("<Alt-H><PgDn>"), ScriptRanDry);
    EXPECT_NE(ScreenDump().find(KnownCallsHelp), std::string::npos) << ScreenDump();
    EXPECT_LE(std::string(KnownCallsHelp).size(), 70u);
    // Each colour of the panel, the near calls' too.
    for (const char* colour : {"white", "light cyan", "near calls yellow"})
        EXPECT_NE(std::string(KnownCallsHelp).find(colour), std::string::npos) << colour;
    std::remove("master.scp");
    EXPECT_EQ(Run("<Alt-H><PgDn>"), ScriptRanDry);
    EXPECT_EQ(ScreenDump().find("light cyan"), std::string::npos);
}

TEST_F(KnownPanelTest, TheFirstStartUpLineCountsTheCallsAndTheSkippedLines) {
    EXPECT_EQ(Run("", {}), ScriptRanDry); // without a name the lines stay above the chooser
    EXPECT_EQ(TrimmedRight(ScreenRow(1)), "MASTER.SCP: 6 calls (1 line skipped)");
}

// A call the file repeats is one call, in the panel and in the count; a
// byte order mark keeps the first call.
TEST_F(KnownPanelTest, ACallTheFileRepeatsIsListedOnce) {
    std::string database = "\xEF\xBB\xBF" "DL1ABC\r\n";
    for (int i = 0; i < 27; ++i) database += "DL1ABC\r\n";
    WriteFileBytes("master.scp", database + "DL1XYZ\r\n");
    EXPECT_EQ(Run("", {}), ScriptRanDry);
    EXPECT_EQ(TrimmedRight(ScreenRow(1)), "MASTER.SCP: 2 calls (0 lines skipped)");
    std::remove("TEST.LOG");
    EXPECT_EQ(Run("dl1"), ScriptRanDry);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"K DL1ABC", "K DL1XYZ"})) << ScreenDump();
}

// A file that holds no call is no database: every screen is as without one.
TEST_F(KnownPanelTest, AFileWithNoCallIsNoDatabase) {
    WriteFileBytes("master.scp", "# Release 1\nDL1-AB\n");
    EXPECT_EQ(Run("", {}), ScriptRanDry);
    EXPECT_EQ(TrimmedRight(ScreenRow(1)), "master.scp holds no call (1 line skipped); not used");
    EXPECT_EQ(Run("<Alt-H><PgDn>"), ScriptRanDry);
    EXPECT_EQ(ScreenDump().find("light cyan"), std::string::npos) << ScreenDump();
    std::remove("TEST.LOG");
    EXPECT_EQ(Run("dl1"), ScriptRanDry);
    EXPECT_EQ(ScreenText(15, 19, 2), "CW") << "the band/mode panel stays: " << ScreenDump();
}

// A database that cannot be used is named; the log goes on without it.
TEST_F(KnownPanelTest, ADamagedDatabaseNeverStopsTheLogging) {
    WriteFileBytes("master.scp", std::string((8u << 20) + 1, 'A'));
    EXPECT_EQ(Run("", {}), ScriptRanDry);
    EXPECT_EQ(TrimmedRight(ScreenRow(1)), "master.scp is larger than 8 MiB; not used");
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Run("dl1<Enter>ok1abc<Enter>5<Enter>"), ScriptRanDry);
    EXPECT_EQ(LogEntry(4).Call.str(), "DL1");
    EXPECT_EQ(ReadFileBytes("TEST.LOG").size(), 4 * sizeof(QsoRecord));
}

// The main screen and the setup form cover the start-up lines: a refusal of
// the folder's file stays in the band/mode panel's bottom row, white on
// magenta, until the panel is drawn again.
TEST_F(KnownPanelTest, ARefusalOfTheFoldersFileStaysOnTheMainScreen) {
    WriteFileBytes("master.scp", "# Release 1\nDL1-AB\n");
    const std::string refusal = "master.scp holds no call (1 line skipped); not used";
    const std::string form = "sp5abc<Enter>3<Enter>jan<Enter>krakow<Enter><Enter>2<Enter><Ctrl-J><Esc><Enter><Enter>";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string script;
    } cases[] = {
        {"a named contest", {"TEST"}, ""},
        {"a contest chosen from the list", {}, "TEST<Enter>"},
        {"a new contest after the setup form", {"NEW"}, form},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.script, c.args), ScriptRanDry);
        EXPECT_EQ(BottomRow(), " 10 " + refusal) << ScreenDump();
        EXPECT_EQ(ScreenAttr(5, 25), 0x5F);
    }
    EXPECT_EQ(Run("dl1abc<Enter>"), ScriptRanDry);
    EXPECT_EQ(BottomRow(), " 10") << ScreenDump();
    WriteFileBytes("master.scp", Database);
    EXPECT_EQ(Run(""), ScriptRanDry);
    EXPECT_EQ(BottomRow(), " 10") << "a file taken leaves the panel as it was";
}

// As the program starts: the file named by --scp or RAVNLOG_SCP is taken
// before the screen, and then the keys are read.
int RunWithNamedFile(const std::string& path, std::string& refusal, const std::string& script) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(script);
    refusal = UseKnownCallsFile(path);
    if (!refusal.empty()) return 2;
    try {
        RunProgram({"TEST"});
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}

// The folder's file wins over a named one while it can be used; a damaged
// one leaves the place to the named file, which is then refused as it would
// be with no file in the folder.
TEST_F(KnownPanelTest, ANamedFileStandsInForADamagedFolderFile) {
    WriteFileBytes("option.scp", "DL1QQ\n");
    std::remove("TEST.LOG");
    std::string refusal;
    EXPECT_EQ(RunWithNamedFile("option.scp", refusal, "dl1"), ScriptRanDry);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"K DL1AA", "K DL1ZZ", "K DL1YY", "K K1DL1", "K OE/DL1X"}));
    EXPECT_EQ(RunWithNamedFile("none.scp", refusal, ""), ScriptRanDry) << "the named file is not read";

    WriteFileBytes("master.scp", "");
    EXPECT_EQ(RunWithNamedFile("option.scp", refusal, ""), ScriptRanDry);
    EXPECT_EQ(BottomRow(), " 10 master.scp holds no call; not used") << ScreenDump();
    EXPECT_EQ(RunWithNamedFile("option.scp", refusal, "dl1"), ScriptRanDry);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"K DL1QQ"})) << ScreenDump();
    EXPECT_EQ(RunWithNamedFile("none.scp", refusal, ""), 2);
    EXPECT_NE(refusal.find("cannot be read"), std::string::npos) << refusal;
}

// Fields edited as the editor edits them (characters added, inserted and
// taken away anywhere, the entry under the cursor holding the text), over
// random logs changed between the fields: the indexed answer is the one a
// plain scan of the log gives, and so are the logged calls one edit from a
// text that is no logged call, in the cells left free. Between two fields
// the log changes anywhere and the check is told so (ForgetPartialCheck),
// or it changes as the program changes it: entries logged one after the
// other, an old entry edited only under the cursor, each field opened
// with PreparePartialCheck, the cursor now and then stepping over entries.
void CheckFieldsAgainstAPlainScan(bool asTheProgram, unsigned seed) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    AllocateLogSlots(200);
    std::mt19937 random(seed);
    const std::string alphabet = "AB1";
    const auto randomChar = [&] { return alphabet[random() % alphabet.size()]; };
    const auto randomCall = [&] {
        std::string call;
        for (int i = 0, n = 1 + static_cast<int>(random() % 7); i < n; ++i) call += randomChar();
        return call;
    };
    Log.NextIndex = 1;
    for (int field = 0; field < 300; ++field) {
        for (int i = 0, n = static_cast<int>(random() % 8); i < n && Log.NextIndex < 200; ++i)
            LogEntry(Log.NextIndex++).Call = randomCall();
        if (asTheProgram) {
            for (int i = 0, n = static_cast<int>(random() % 3); i < n; ++i) {
                Log.CursorIndex = 1 + static_cast<int>(random() % Log.NextIndex);
                PreparePartialCheck();
            }
        } else {
            for (int i = 0, n = static_cast<int>(random() % 3); i < n && Log.NextIndex > 1; ++i)
                LogEntry(1 + static_cast<int>(random() % (Log.NextIndex - 1))).Call = randomCall();
        }
        Log.CursorIndex = 1 + static_cast<int>(random() % Log.NextIndex);
        MakeLogWindowCurrent();
        if (asTheProgram) PreparePartialCheck();
        else ForgetPartialCheck();
        std::string text = LogEntry(Log.CursorIndex).Call.str();
        for (int key = 0; key < 25; ++key) {
            const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
            switch (random() % 4) {
            case 0:
            case 1:
                if (text.size() < 14) text += randomChar();
                break;
            case 2:
                if (text.size() < 14) text.insert(at, 1, randomChar());
                break;
            default:
                if (!text.empty()) text.erase(std::min(at, text.size() - 1), 1);
            }
            LogEntry(Log.CursorIndex).Call = text;
            if (text.size() <= 2) continue;
            PartialCheck(text);
            std::vector<std::string> expected;
            for (int j = 1; j < Log.NextIndex && expected.size() < 28; ++j)
                if (j != Log.CursorIndex && LogEntry(j).Call.view().find(text) != std::string_view::npos)
                    expected.push_back("L " + LogEntry(j).Call.str());
            std::vector<std::string> others;
            for (int j = 1; j < Log.NextIndex; ++j)
                if (j != Log.CursorIndex) others.push_back(LogEntry(j).Call.str());
            if (std::find(others.begin(), others.end(), text) == others.end()) {
                std::sort(others.begin(), others.end());
                others.erase(std::unique(others.begin(), others.end()), others.end());
                for (const std::string& call : others)
                    if (EditBetween(text, call) != NearEdit::Far && expected.size() < 28 &&
                        std::find(expected.begin(), expected.end(), "L " + call) == expected.end())
                        expected.push_back("N " + call);
            }
            ASSERT_EQ(Cells(), expected) << "field " << field << " key " << key << " text " << text;
        }
        // The entry typed at the end of the log is logged.
        if (asTheProgram && Log.CursorIndex == Log.NextIndex && Log.NextIndex < 200) ++Log.NextIndex;
    }
    ReleaseLog();
}

TEST(PartialCheckNarrowing, AnswersAsAPlainScanOfTheLogDoes) { CheckFieldsAgainstAPlainScan(false, 19); }

TEST(PartialCheckNarrowing, FollowsTheLogAsTheProgramChangesIt) {
    for (unsigned seed : {19u, 20u, 21u}) {
        SCOPED_TRACE(seed);
        CheckFieldsAgainstAPlainScan(true, seed);
    }
}

} // namespace
