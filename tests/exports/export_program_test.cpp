// The exports as the operator and a script reach them: PRINTLOG and ADIF
// typed into the call field, and `ravnlog --export`.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "entry/startup.h"
#include "exports/export_command.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "scoring/call_checks.h"
#include "scoring/statistics.h"
#include "support/harness.h"

namespace {

int Lines(const std::string& text) {
    int count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
    return count;
}

// Typing ADIF runs the partial check of the log, which clears the bottom
// panel and with it the Cabrillo note; so the two commands are given in two
// runs of the program on the same contest.
TEST(ExportProgram, PrintLogAndAdifTypedIntoTheCallField) {
    TempFolder folder;
    PrepareContest();
    EXPECT_EQ(RunHeadless({"TEST"}, "DL1ABC<Enter>DL2BB<Enter>5<Enter>"
                                    "SP9ABC<Enter>OK1RZ<Enter>b<Enter>"
                                    "OK1AB<Enter>SP9AA<Enter>12<Enter>"
                                    "PRINTLOG<Enter>IC-R75<Enter>GP<Enter>SP9XYZ<Enter>SP-DX<Enter>"
                                    "me@example.org<Enter>"),
              ScriptRanDry);
    EXPECT_EQ(ScreenText(14, 20, 30), " CABRILLO LOG OK -> TEST.CBR !");
    EXPECT_EQ(ScreenAttr(15, 20), 0x5F);

    // DL and OK bring 1 point each, the province B 3: 3 multipliers x 5 points.
    const std::string cabrillo = ReadFileBytes("TEST.CBR");
    EXPECT_NE(cabrillo.find("\r\nCLAIMED-SCORE: 15\r\nCLUB: SP-DX\r\n"), std::string::npos) << cabrillo;
    EXPECT_NE(cabrillo.find("\r\nOPERATORS: SP9XYZ\r\nE-MAIL: me@example.org\r\nSOAPBOX: RIG:IC-R75\r\n"
                            "SOAPBOX: ANT:GP\r\n"),
              std::string::npos);
    EXPECT_NE(cabrillo.find("\r\nQSO: 14000 PH 2024-06-01 1200 SP9XYZ           1 DL1ABC        DL2BB          005 0\r\n"
                            "QSO: 14000 PH 2024-06-01 1200 SP9XYZ           2 SP9ABC        OK1RZ            B 0\r\n"
                            "QSO: 14000 PH 2024-06-01 1200 SP9XYZ           3 OK1AB         SP9AA          012 0\r\n"
                            "END-OF-LOG:\r\n"),
              std::string::npos)
        << cabrillo;
    EXPECT_EQ(Lines(cabrillo), 14 + 3 + 1);

    EXPECT_EQ(RunHeadless({"TEST"}, "ADIF<Enter>"), ScriptRanDry);
    EXPECT_EQ(ScreenText(14, 19, 31), " CONVERSION READY -> TEST.ADI !");

    EXPECT_EQ(ReadFileBytes("TEST.ADI"),
              "Export from RIDEV(SWL) ver 1.0\xE1 *** SP9XYZ *** 010624 <eoh>\r\n"
              "<call:6>DL1ABC <qso_date:8:d>20240601 <time_on:4>1200 <band:3>20m \r\n<mode:3>SSB <eor>\r\n\r\n"
              "<call:6>SP9ABC <qso_date:8:d>20240601 <time_on:4>1200 <band:3>20m \r\n<mode:3>SSB <eor>\r\n\r\n"
              "<call:5>OK1AB <qso_date:8:d>20240601 <time_on:4>1200 <band:3>20m \r\n<mode:3>SSB <eor>\r\n\r\n");
}

// `ravnlog --export` on a stored contest, as main() runs it: the clock set
// up, no screen.
struct ExportCommandTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        ResetProgramState();
        HeadlessStart(UtcMicros(2024, 6, 2, 8, 30, 0));
    }
    void TearDown() override { ResetProgramState(); }

    std::string err; // what the last Run wrote to standard error

    // The exit code and what went to standard output.
    std::pair<int, std::string> Run(const std::string& kind, const std::string& contest) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int code = 1000;
        try {
            RunExportCommand(kind, contest);
        } catch (const ProgramEnd& end) {
            code = end.code;
        }
        err = ::testing::internal::GetCapturedStderr();
        return {code, ::testing::internal::GetCapturedStdout()};
    }

    // TEST.PAR and the log stored, the export run as `kind` on the name
    // typed as `contest`; the file it names and writes.
    std::string ExportStored(const std::string& log, const std::string& kind, const std::string& contest,
                             const std::string& written) {
        WriteFileBytes("TEST.PAR", ParText("SP9XYZ"));
        WriteFileBytes("TEST.LOG", log);
        const auto [code, out] = Run(kind, contest);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, written + "\n");
        if (log.size() <= MaxLogEntries * sizeof(QsoRecord)) {
            EXPECT_EQ(err, "");
        }
        return ReadFileBytes(written);
    }
};

// Twenty multipliers on 20 m count as sixteen, as on the statistics panel;
// the second B on 40 m brings nothing: 17 multipliers x 23 points.
std::string ScoredLog() {
    std::string log;
    for (int i = 1; i <= 20; ++i)
        log += RecordBytes(MakeRecord(i, "010624", "1200", "20 ", "DL" + std::to_string(i) + "AA", "SP9AA", "001", "C",
                                      "M" + std::to_string(i), 1));
    log += RecordBytes(MakeRecord(21, "010624", "1300", "40 ", "SP9ABC", "DL1AA", "B", "S", "B", 3));
    log += RecordBytes(MakeRecord(22, "010624", "1301", "40 ", "SQ5X", "DL1AA", "B", "S", "B", 0));
    return log;
}

TEST_F(ExportCommandTest, CabrilloFromTheStoredLogWithThePanelsScore) {
    const std::string file = ExportStored(ScoredLog(), "cabrillo", "test", "TEST.CBR");
    EXPECT_EQ(file.substr(0, file.find("QSO: ")),
              "START-OF-LOG: 2.0\r\nCALLSIGN: SP9XYZ\r\nCATEGORY:  SWL\r\nCLAIMED-SCORE: 391\r\nCLUB: \r\n"
              "CONTEST: RAVNContest\r\nNAME: JAN KOWALSKI\r\nADDRESS: UL. DLUGA 1, KRAKOW\r\nADDRESS: \r\n"
              "OPERATORS: \r\nE-MAIL: \r\nSOAPBOX: RIG:\r\nSOAPBOX: ANT:\r\n"
              "SOAPBOX: SW:ZIDODIV-UDI(SWL) by MELKO ver 1.0\xE1\r\n");
    EXPECT_EQ(Lines(file), 14 + 22 + 1);
    EXPECT_NE(file.find("\r\nQSO:  7000 PH 2024-06-01 1301 SP9XYZ          22 SQ5X          DL1AA            B 0\r\n"
                        "END-OF-LOG:\r\n"),
              std::string::npos);
}

TEST_F(ExportCommandTest, AdifFromTheStoredLogDatedToday) {
    const std::string file = ExportStored(ScoredLog(), "adif", "Test", "TEST.ADI");
    EXPECT_EQ(file.substr(0, file.find("\r\n") + 2), "Export from RIDEV(SWL) ver 1.0\xE1 *** SP9XYZ *** 020624 <eoh>\r\n");
    EXPECT_EQ(Lines(file), 1 + 3 * 22);
}

// Home provinces and foreign multipliers on several bands, a province and a
// multiplier worked again, and an entry on a band label the log does not
// know (counted nowhere).
std::string MixedLog() {
    const struct {
        const char *band, *call, *ctrl, *mode, *mult;
        int points;
    } rows[] = {{"80 ", "SP9ABC", "B", "S", "B", 3},      {"80 ", "SQ5X", "C", "C", "C", 3},
                {"80 ", "SN1A", "B", "C", "", 0},         {"40 ", "K1ABC", "001", "C", "K    ", 3},
                {"40 ", "W2XX", "002", "C", "", 3},       {"10 ", "JA1AA", "003", "S", "JA   ", 3},
                {"160", "DL1AA", "004", "S", "DL   ", 1}, {"2m ", "OK1RZ", "005", "S", "OK   ", 1}};
    std::string log;
    int nr = 0;
    for (const auto& r : rows)
        log += RecordBytes(MakeRecord(++nr, "010624", "1200", r.band, r.call, "", r.ctrl, r.mode, r.mult, r.points));
    return log;
}

// The claimed score of the export is the one the statistics panel shows
// when the same contest is opened.
TEST_F(ExportCommandTest, TheClaimedScoreIsTheScoreOnThePanel) {
    for (const std::string& log : {ScoredLog(), SampleLog(40), MixedLog()}) {
        TempFolder contest;
        PrepareContest();
        WriteFileBytes("TEST.LOG", log);
        ASSERT_EQ(RunHeadless({"TEST"}, ""), ScriptRanDry);
        ASSERT_EQ(ScreenText(63, 19, 5), "SCORE");
        const std::string panel = StripChar(ScreenText(73, 19, 7), ' ');
        SetUp();
        const std::string file = ExportStored(log, "cabrillo", "TEST", "TEST.CBR");
        EXPECT_NE(file.find("\r\nCLAIMED-SCORE: " + panel + "\r\n"), std::string::npos) << panel;
    }
}

// A script's export takes the panel's totals without drawing the panel:
// video memory, which nobody would see, stays as it was.
TEST_F(ExportCommandTest, TheScoreIsComputedWithNothingDrawn) {
    const std::vector<uint8_t> screen(VideoRam, VideoRam + VideoBytes);
    ExportStored(ScoredLog(), "cabrillo", "TEST", "TEST.CBR");
    EXPECT_EQ(Totals.TotalMults, 17);
    EXPECT_EQ(Totals.TotalPoints, 23);
    EXPECT_EQ(Scoring.BandMultCount[4], 16); // the panel's recount all the same
    ExportStored(ScoredLog(), "adif", "TEST", "TEST.ADI");
    EXPECT_EQ(std::vector<uint8_t>(VideoRam, VideoRam + VideoBytes), screen);
}

TEST_F(ExportCommandTest, ALongNameIsCutToEightAndAMissingLogIsAnEmptyOne) {
    WriteFileBytes("CONTEST2.PAR", ParText("SP9XYZ"));
    const auto [code, out] = Run("adif", "contest2024");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "CONTEST2.ADI\n");
    EXPECT_EQ(ReadFileBytes("CONTEST2.ADI"), "Export from RIDEV(SWL) ver 1.0\xE1 *** SP9XYZ *** 020624 <eoh>\r\n");
}

// Records beyond the log's capacity cannot be exported: the file holds the
// first 3000, the exit code stays 0, and standard error says how many are
// missing.
TEST_F(ExportCommandTest, AnOverfullLogIsExportedAsFarAsItLoadsAndSaysWhatIsLeftOut) {
    for (const auto& [over, said] : {std::pair{5, "5 entries"}, std::pair{1, "1 entry"}}) {
        const std::string stored = SampleLog(MaxLogEntries + over);
        for (const auto& [kind, written, lines] : {std::tuple{"cabrillo", "TEST.CBR", 14 + MaxLogEntries + 1},
                                                   std::tuple{"adif", "TEST.ADI", 1 + 3 * MaxLogEntries}}) {
            const std::string file = ExportStored(stored, kind, "TEST", written);
            EXPECT_EQ(Lines(file), lines) << kind;
            EXPECT_EQ(err, std::string("ravnlog: log full: ") + said + " on disk not exported\n") << kind;
            EXPECT_EQ(ReadFileBytes("TEST.LOG"), stored) << kind;
        }
    }
}

TEST_F(ExportCommandTest, AMissingParameterFileIsTheRunTimeError) {
    WriteFileBytes("TEST.LOG", ScoredLog());
    const auto [code, out] = Run("cabrillo", "TEST");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunErrorReport, "Runtime error 2 at ReadStationParams (TEST.PAR)");
    EXPECT_FALSE(FileThere("TEST.CBR"));
}

} // namespace
