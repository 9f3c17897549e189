/*
 * Tests the Cabrillo export at three levels: single lines from CabrilloQsoLine, whole files from
 * WriteCabrillo, and PrintLogDialog, which asks for the answers and then writes the file. The
 * levels share global state: the log and station data filled by the fixture, Totals for the
 * claimed score, and CabrilloAnswers, which the dialog fills and the writer reads. The e-mail
 * address is not kept there but passed to WriteCabrillo. Files are compared byte for byte, and the
 * dialog is also checked on the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "exports/cabrillo.h"
#include "exports/export_fixture.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "support/file_faults.h"

namespace {

// The call, name and address are the fixture's, so this fits only tests that leave the station
// data alone. Empty answers still give their line, with the blank after the colon kept.
const std::string HeaderFor(const std::string& score, const std::string& club, const std::string& operators,
                            const std::string& email, const std::string& rig, const std::string& antenna) {
    return "START-OF-LOG: 2.0\r\n"
           "CALLSIGN: SP9XYZ\r\n"
           "CATEGORY:  SWL\r\n"
           "CLAIMED-SCORE: " + score + "\r\n"
           "CLUB: " + club + "\r\n"
           "CONTEST: RAVNContest\r\n"
           "NAME: JAN KOWALSKI\r\n"
           "ADDRESS: UL. DLUGA 1, KRAKOW\r\n"
           "ADDRESS: \r\n"
           "OPERATORS: " + operators + "\r\n"
           "E-MAIL: " + email + "\r\n"
           "SOAPBOX: RIG:" + rig + "\r\n"
           "SOAPBOX: ANT:" + antenna + "\r\n"
           "SOAPBOX: SW:ZIDODIV-UDI(SWL) by MELKO ver 1.0\xE1\r\n";
}

using CabrilloTest = ExportTest;

TEST_F(CabrilloTest, TheExampleLineHasItsEightyThreeColumns) {
    StationParams.StationCall = "SP9XY";
    // Six fillers give the example entry the number 7, which stands right-aligned before the call.
    for (int i = 1; i < 7; ++i) Add("010624", "1200", "40 ", "DL1AA", "DL2BB", "001", "C");
    const int index = Add("070403", "1234", "20 ", "Q2BBB", "Q2CCC", "123", "C");
    ASSERT_EQ(index, 7);
    const std::string line = CabrilloQsoLine(index);
    EXPECT_EQ(line, "QSO: 14000 CW 2003-04-07 1234 SP9XY            7 Q2BBB         Q2CCC          123 0");
    EXPECT_EQ(line.size(), 83u);
}

struct LineCase {
    const char* name;
    const char* date;
    const char* band;
    const char* call;
    const char* call2;
    const char* ctrl;
    const char* mode;
    int column; // 1-based column of the QSO line
    // Compared over its own length, so blanks in it check the padding too.
    const char* expected;
};

// A known band label becomes a frequency right-aligned in five columns; an unknown one is put
// there as it is, "2m " as "   2m". Year 99 gives 2099 here, while the ADIF export makes it 1999.
// Calls are held to 13 characters and the number to 4, so "12345" leaves "1234".
const LineCase LineCases[] = {
    {"Band160", "010624", "160", "DL1AA", "DL2BB", "001", "C", 6, " 1800"},
    {"Band80", "010624", "80 ", "DL1AA", "DL2BB", "001", "C", 6, " 3500"},
    {"Band40", "010624", "40 ", "DL1AA", "DL2BB", "001", "C", 6, " 7000"},
    {"Band15", "010624", "15 ", "DL1AA", "DL2BB", "001", "C", 6, "21000"},
    {"Band10", "010624", "10 ", "DL1AA", "DL2BB", "001", "C", 6, "28000"},
    {"AlsoLabel1_8", "010624", "1.8", "DL1AA", "DL2BB", "001", "C", 6, " 1800"},
    {"AlsoLabel14", "010624", "14 ", "DL1AA", "DL2BB", "001", "C", 6, "14000"},
    {"Label144", "010624", "144", "DL1AA", "DL2BB", "001", "C", 6, "144.0"},
    {"UnknownLabelRightAligned", "010624", "2m ", "DL1AA", "DL2BB", "001", "C", 6, "   2m"},
    {"SsbIsPhone", "010624", "20 ", "DL1AA", "DL2BB", "001", "S", 12, "PH"},
    {"OtherModeLetterIsCw", "010624", "20 ", "DL1AA", "DL2BB", "001", "X", 12, "CW"},
    {"CenturyAlwaysTwenty", "311299", "20 ", "DL1AA", "DL2BB", "001", "C", 15, "2099-12-31"},
    {"BlankInCallRemoved", "010624", "20 ", "SP 9ABC", "DL2BB", "001", "C", 50, "SP9ABC        DL2BB        "},
    {"FourteenCharacterCallLosesLast", "010624", "20 ", "DL1ABCDEFGHIJK", "DL2BB", "001", "C", 50,
     "DL1ABCDEFGHIJ DL2BB"},
    {"BlankInPartnerRemoved", "010624", "20 ", "DL1AA", "OK 1 RZ", "001", "C", 64, "OK1RZ        "},
    {"FiveCharacterCtrlLosesFifth", "010624", "20 ", "DL1AA", "DL2BB", "12345", "C", 78, "1234 0"},
    {"ProvinceRightAligned", "010624", "20 ", "SP9ABC", "DL2BB", "B", "C", 78, "   B 0"},
};

struct CabrilloLineTest : ExportTest, ::testing::WithParamInterface<LineCase> {};

TEST_P(CabrilloLineTest, ColumnsHoldTheField) {
    const LineCase& c = GetParam();
    const int index = Add(c.date, "0001", c.band, c.call, c.call2, c.ctrl, c.mode);
    const std::string line = CabrilloQsoLine(index);
    // A field that is too long or too short must not move the columns after it, so the total width
    // is checked in every case.
    EXPECT_EQ(line.size(), 83u) << line;
    EXPECT_EQ(line.substr(c.column - 1, std::string(c.expected).size()), c.expected) << line;
}

INSTANTIATE_TEST_SUITE_P(Cases, CabrilloLineTest, ::testing::ValuesIn(LineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The 17-character station call is cut to 13. The time is not padded: "12" takes two columns
// instead of four, and everything after it moves left by two. The fixed columns therefore hold
// only for four-character times.
TEST_F(CabrilloTest, AStationCallIsCutToThirteenAndAShortTimeShiftsTheLine) {
    StationParams.StationCall = "SP9XYZ/ABCDEFGHIJ";
    const int index = Add("010624", "12", "20 ", "DL1AA", "DL2BB", "001", "C");
    EXPECT_EQ(CabrilloQsoLine(index),
              "QSO: 14000 CW 2024-06-01 12 SP9XYZ/ABCDEF    1 DL1AA         DL2BB          001 0");
}

TEST_F(CabrilloTest, AnEmptyLogIsTheHeaderAndTheEnd) {
    WriteCabrillo("");
    EXPECT_EQ(ReadFileBytes("TEST.CBR"), HeaderFor("0", "", "", "", "", "") + "END-OF-LOG:\r\n");
}

TEST_F(CabrilloTest, TheWholeFileIsWrittenByteForByte) {
    // The order is receiver, antenna, operators, club, which differs from the order of the header
    // lines.
    CabrilloAnswers = {"IC-R75", "DIPOLE 2X20M", "SP9XYZ", "SP DX CLUB"};
    // The score is the product of these totals, 12 * 345 = 4140. It is not worked out from the
    // log, whose entries are added with 0 points.
    Totals.TotalMults = 12;
    Totals.TotalPoints = 345;
    Add("070403", "1234", "20 ", "Q2BBB", "Q2CCC", "123", "C");
    Add("311299", "2359", "160", "SP5ABC/P", "DL1AA", "B", "S");
    WriteCabrillo("sp9xyz@example.org");
    EXPECT_EQ(ReadFileBytes("TEST.CBR"),
              HeaderFor("4140", "SP DX CLUB", "SP9XYZ", "sp9xyz@example.org", "IC-R75", "DIPOLE 2X20M") +
                  "QSO: 14000 CW 2003-04-07 1234 SP9XYZ           1 Q2BBB         Q2CCC          123 0\r\n"
                  "QSO:  1800 PH 2099-12-31 2359 SP9XYZ           2 SP5ABC/P      DL1AA            B 0\r\n"
                  "END-OF-LOG:\r\n");
}

// The product wraps as a signed 32-bit number: 70000 * 70000 = 4900000000, less 4294967296, leaves
// 605032704, and 50000 * 50000 = 2500000000 wraps to -1794967296.
TEST_F(CabrilloTest, TheClaimedScoreIsTakenInThirtyTwoBits) {
    struct {
        long mults, points;
        const char* score;
    } const cases[] = {{70000, 70000, "605032704"}, {50000, 50000, "-1794967296"}, {1, 0, "0"}};
    for (const auto& c : cases) {
        Totals.TotalMults = c.mults;
        Totals.TotalPoints = c.points;
        WriteCabrillo("");
        // The line ends on both sides make the whole line match, not just the start of a longer
        // number.
        EXPECT_NE(ReadFileBytes("TEST.CBR").find(std::string("\r\nCLAIMED-SCORE: ") + c.score + "\r\n"),
                  std::string::npos)
            << c.score;
    }
}

TEST_F(CabrilloTest, AnOldFileIsReplacedWhole) {
    // Longer than the new file, so a tail left over from the old one would show.
    WriteFileBytes("TEST.CBR", std::string(5000, 'x'));
    WriteCabrillo("");
    EXPECT_EQ(ReadFileBytes("TEST.CBR"), HeaderFor("0", "", "", "", "", "") + "END-OF-LOG:\r\n");
}

// The header with empty answers takes 263 bytes and an entry 85 with its line end, so the limit of
// 700 falls inside the sixth of 20 entries.
TEST_F(CabrilloTest, AWriteFailingHalfWayLeavesTheOldFile) {
    WriteFileBytes("TEST.CBR", "the old entry\r\n");
    for (int i = 0; i < 20; ++i) Add("010624", "1200", "20 ", "DL1AA", "DL2BB", "001", "C");
    PlanFileFaults();
    FileFaults.failFile = "TEST.CBR";
    FileFaults.failAfterBytes = 700;
    try {
        WriteCabrillo("");
        FAIL() << "the write did not fail";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.code, 101);
    }
    EXPECT_EQ(RunErrorReport, "Runtime error 101 at WriteCabrillo (TEST.CBR)");
    EXPECT_EQ(ReadFileBytes("TEST.CBR"), "the old entry\r\n");
}

// The dialog on the screen: pop-up (15, 8)-(65, 22), inside from screen
// column 16 and row 9.
struct PrintLogDialogTest : ExportTest {
    void SetUp() override {
        // This override hides the fixture's SetUp, which has to be called by hand. The window and
        // colour set after it are the state the dialog is opened from.
        ExportTest::SetUp();
        Window(2, 6, 60, 17);
        TextAttrSet(0x2F); // the log window: white on green
    }
    // Queues all keys before the dialog opens. The result is 0 when the dialog returns by itself,
    // or the end code when the program stops inside it, as it does when the keys run out.
    int Run(const std::string& keys) {
        HeadlessType(keys);
        try {
            PrintLogDialog();
        } catch (const ProgramEnd& end) {
            return end.code;
        }
        return 0;
    }
};

TEST_F(PrintLogDialogTest, ShowsTheFormAndEchoesTheAnswersInBlue) {
    // The last answer has no Enter, so the keys run out with the dialog still open and its screen
    // can be examined.
    ASSERT_EQ(Run("IC-R75<Enter>DIPOLE<Enter>SP9XYZ<Enter>SP-DX<Enter>ME@X.PL"), ScriptRanDry);
    EXPECT_EQ(ScreenText(23, 8, 35), " C O N T E S T   L O G   P R I N T ");
    EXPECT_EQ(ScreenAttr(23, 8), 10);
    EXPECT_EQ(ScreenChar(15, 8), 0xC9);
    EXPECT_EQ(ScreenAttr(15, 8), 11);
    // Column 5, row 2 inside the pop-up: add 15 to the column and 8 to the row.
    EXPECT_EQ(ScreenText(20, 10, 15), "RIG DESCRIPTION");
    EXPECT_EQ(ScreenAttr(20, 10), 0x2F);
    const char* const labels[] = {"RX    :", "ANT   :", "OPERATOR(S):", "CLUB  :", "YOUR EMAIL:"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ScreenText(20, 11 + i, std::string(labels[i]).size()), labels[i]);
        EXPECT_EQ(ScreenAttr(20, 11 + i), 0x2F) << labels[i];
    }
    EXPECT_EQ(ScreenText(16, 17, 47), " This is to certify that in the contest I have ");
    EXPECT_EQ(ScreenText(16, 18, 46), " have operated my station in accordance to the");
    EXPECT_EQ(ScreenText(16, 19, 38), " license resolution, contest rules and");
    EXPECT_EQ(ScreenText(16, 20, 24), " ham-spirit principle`s.");
    // 0x21 is blue on green, the colour of the answers, against the labels' white on green 0x2F.
    EXPECT_EQ(ScreenAttr(17, 17), 0x21);
    // Each answer right of its label: inside (13, 3), (13, 4), (18, 5), (13, 6), (17, 7).
    const struct {
        int column, row;
        // The blank at the end shows that nothing stands right after the answer.
        const char* answer;
    } answers[] = {{28, 11, "IC-R75 "}, {28, 12, "DIPOLE "}, {33, 13, "SP9XYZ "},
                   {28, 14, "SP-DX "},  {32, 15, "ME@X.PL "}};
    for (const auto& a : answers) {
        EXPECT_EQ(ScreenText(a.column, a.row, std::string(a.answer).size()), a.answer);
        EXPECT_EQ(ScreenAttr(a.column, a.row), 0x21) << a.answer;
    }
}

TEST_F(PrintLogDialogTest, AnswersAreCutAndTheFileIsWritten) {
    // Taken before the dialog opens; the dump afterwards must equal it, so the pop-up has to put
    // back what it covered.
    const std::string before = ScreenDump();
    // Both are longer than their fields: the receiver is cut from 40 to 35 characters and the
    // address to its first 20, "a.very.long.name@exa".
    const std::string rx(40, 'R'), email = "a.very.long.name@example.org";
    ASSERT_EQ(Run(rx + "<Enter>GP<Enter>SP9XYZ SQ9AAA<Enter>SP-DX<Enter>" + email + "<Enter>"), 0);
    EXPECT_EQ(CabrilloAnswers.Receiver, std::string(35, 'R'));
    EXPECT_EQ(CabrilloAnswers.Antenna, "GP");
    EXPECT_EQ(CabrilloAnswers.Operators, "SP9XYZ SQ9AAA");
    EXPECT_EQ(CabrilloAnswers.Club, "SP-DX");
    EXPECT_EQ(ReadFileBytes("TEST.CBR"),
              HeaderFor("0", "SP-DX", "SP9XYZ SQ9AAA", email.substr(0, 20), std::string(35, 'R'), "GP") +
                  "END-OF-LOG:\r\n");
    EXPECT_EQ(ScreenDump(), before);
    EXPECT_EQ(Console.textAttr, 0x2F);
}

// The first run leaves its answers in CabrilloAnswers. Five bare Enters must overwrite them with
// empty ones rather than keep them as defaults, both in memory and in the rewritten file.
TEST_F(PrintLogDialogTest, ASecondPrintLogAsksAgainAndEmptyAnswersStayEmpty) {
    ASSERT_EQ(Run("RX<Enter>ANT<Enter>OPS<Enter>CLUB<Enter>MAIL<Enter>"), 0);
    ASSERT_EQ(Run("<Enter><Enter><Enter><Enter><Enter>"), 0);
    EXPECT_EQ(ReadFileBytes("TEST.CBR"), HeaderFor("0", "", "", "", "", "") + "END-OF-LOG:\r\n");
    EXPECT_EQ(CabrilloAnswers.Receiver, "");
}

} // namespace
