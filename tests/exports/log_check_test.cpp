// `ravnlog --check`: the log check's sections on a small log that holds one
// finding of each kind, the call rules on their own, and the refusals of
// the exports.
#include <gtest/gtest.h>

#include <string>

#include "entry/startup.h"
#include "exports/check_command.h"
#include "exports/log_check.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "scoring/known_calls.h"
#include "support/harness.h"

namespace {

// Fixture for the log check run in-process: a test writes its files into the temporary folder,
// calls Check, then compares the exit code, out, err and RunErrorReport. Check itself resets
// nothing, so a test that runs it again first calls ResetProgramState or SetUp, as if a new
// process had started.
struct LogCheckTest : ::testing::Test {
    TempFolder folder;
    // What the last Check wrote to standard output and standard error; the next Check overwrites
    // both.
    std::string out, err;
    void SetUp() override {
        ResetProgramState();
        HeadlessStart(UtcMicros(2024, 6, 2, 8, 30, 0));
    }
    void TearDown() override { ResetProgramState(); }

    // Returns the exit code. The default name is in lower case on purpose: the files are stored as
    // TEST.*, and the report and the error texts are expected to say TEST. An empty database means
    // that none was named.
    int Check(const std::string& contest = "test", const std::string& database = "") {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // RunCheckCommand reports its exit code by throwing ProgramEnd. Should it return without
        // throwing, 1000 remains, which matches none of the codes expected here (0, 2 and 100).
        int code = 1000;
        try {
            RunCheckCommand(contest, database);
        } catch (const ProgramEnd& end) {
            code = end.code;
        }
        // Both captures are ended after the catch, so that a refusal's output is kept too and the
        // next Check can start new ones; googletest allows one capture per stream at a time.
        err = ::testing::internal::GetCapturedStderr();
        out = ::testing::internal::GetCapturedStdout();
        return code;
    }
};

// A record in mode C worth 1 point. With the mode the same throughout, whether two entries repeat
// each other depends on call and band alone.
std::string Entry(int nr, const char* date, const char* utc, const char* band, const char* call, const char* call2,
                  const char* ctrl, const char* mult) {
    return RecordBytes(MakeRecord(nr, date, utc, band, call, call2, ctrl, "C", mult, 1));
}

// One of each: a misheard call and a misheard partner, a call nothing
// explains, a repeat, a call heard before on another band, a known call
// with a portable suffix, a seventeenth multiplier on 10 m, a test entry
// the day before and an entry without a date.
std::string FixtureLog() {
    // Entry 2 repeats entry 1; entry 3 has the same call on 40 m, so it was heard before but is no
    // repeat. Entry 10 is SP9ABC again after entry 7 on 15 m, which makes three entries heard
    // before: 2, 3 and 10. The empty multipliers of 2, 4 and 10 keep them off the check sheet.
    std::string log = Entry(1, "010624", "1200", "20 ", "DL1ABC", "OK1RZ", "001", "DL") +
                      Entry(2, "010624", "1201", "20 ", "DL1ABC", "SP9AA", "002", "") +
                      Entry(3, "010624", "1202", "40 ", "DL1ABC", "OK1RZ", "003", "DL") +
                      Entry(4, "010624", "1203", "20 ", "DL1ABX", "OK1RZ", "004", "") +
                      Entry(5, "010624", "1204", "20 ", "ZZ9ZZZ", "OK1RZ", "005", "ZZ") +
                      Entry(6, "010624", "1205", "20 ", "G3ABC/P", "DL1ABC", "006", "G") +
                      Entry(7, "010624", "1206", "15 ", "SP9ABC", "OK1RZ", "B", "B") +
                      Entry(8, "010624", "1207", "20 ", "SP9AA", "OK1RX", "B", "B") +
                      Entry(9, "310524", "1600", "20 ", "OK1RZ", "DL1ABC", "009", "OK") +
                      Entry(10, "99 924", "1210", "20 ", "SP9ABC", "DL1ABC", "B", "");
    // Entries 11 to 27 share one time, so their order in the log decides who gets the band's 16
    // places: M1 to M16 fill them and M17 is left over.
    for (int i = 1; i <= 17; ++i) {
        const std::string call = "K" + std::to_string(i) + "AA";
        log += Entry(10 + i, "010624", "1300", "10 ", call.c_str(), "DL1ABC", "010", ("M" + std::to_string(i)).c_str());
    }
    return log;
}

// Five calls and the seventeen K calls make the 22 in the report's heading. DL1ABX, OK1RX and
// ZZ9ZZZ must stay out, or their findings vanish. G3ABC stands without its suffix, yet G3ABC/P is
// expected in neither list of unknown calls.
std::string Database() {
    std::string calls = "DL1ABC\nOK1RZ\nG3ABC\nSP9AA\nSP9ABC\n";
    for (int i = 1; i <= 17; ++i) calls += "K" + std::to_string(i) + "AA\n";
    return calls;
}

TEST_F(LogCheckTest, EachSectionOnASmallLog) {
    PrepareContest();
    WriteFileBytes("TEST.LOG", FixtureLog());
    // Stored in lower case: the check has to find it without being told, and to print the name as
    // the folder spells it.
    WriteFileBytes("master.scp", Database());
    ASSERT_EQ(Check(), 0) << RunErrorReport;
    EXPECT_EQ(err, "");
    // The whole text is compared, so spacing and order of sections count as well. The 24
    // multipliers are 1 on 40 m, 5 on 20 m, 1 on 15 m and 17 on 10 m. The period ends at 14:00
    // although its last entries are from 13:00, and entry 9, at 16:00 the day before, lies 20
    // hours ahead of the 12:00 start.
    EXPECT_EQ(out,
              "Log check of TEST: 27 entries, known calls from master.scp (22)\n"
              "Each finding: entry, UTC, band, heard call, partner's call, then what was found.\n"
              "\n"
              "Likely busted calls (not known, heard only here, one edit from a known or logged call): 2\n"
              "    4 1203 20  DL1ABX         OK1RZ          heard DL1ABX possibly DL1ABC\n"
              "    8 1207 20  SP9AA          OK1RX          partner OK1RX possibly OK1RZ\n"
              "\n"
              "Unique calls (not known, heard only here, nothing one edit away): 1\n"
              "    5 1204 20  ZZ9ZZZ         OK1RZ          heard ZZ9ZZZ\n"
              "\n"
              "Repeated on the same band and mode: 1\n"
              "    2 1201 20  DL1ABC         SP9AA          repeats 1\n"
              "\n"
              "Heard before on any band (the log's Dupe rule, shown in light red): 3 entries\n"
              "\n"
              "Multiplier check sheet (each band's multipliers and their first entries; not counted: logged after the band's 16 places were full): 24\n"
              "40 m: 1 counted, 0 not counted\n"
              "    3 1202 40  DL1ABC         OK1RZ          mult DL counted\n"
              "20 m: 5 counted, 0 not counted\n"
              "    1 1200 20  DL1ABC         OK1RZ          mult DL counted\n"
              "    5 1204 20  ZZ9ZZZ         OK1RZ          mult ZZ counted\n"
              "    6 1205 20  G3ABC/P        DL1ABC         mult G counted\n"
              "    8 1207 20  SP9AA          OK1RX          mult B counted\n"
              "    9 1600 20  OK1RZ          DL1ABC         mult OK counted\n"
              "15 m: 1 counted, 0 not counted\n"
              "    7 1206 15  SP9ABC         OK1RZ          mult B counted\n"
              "10 m: 16 counted, 1 not counted\n"
              "   11 1300 10  K1AA           DL1ABC         mult M1 counted\n"
              "   12 1300 10  K2AA           DL1ABC         mult M2 counted\n"
              "   13 1300 10  K3AA           DL1ABC         mult M3 counted\n"
              "   14 1300 10  K4AA           DL1ABC         mult M4 counted\n"
              "   15 1300 10  K5AA           DL1ABC         mult M5 counted\n"
              "   16 1300 10  K6AA           DL1ABC         mult M6 counted\n"
              "   17 1300 10  K7AA           DL1ABC         mult M7 counted\n"
              "   18 1300 10  K8AA           DL1ABC         mult M8 counted\n"
              "   19 1300 10  K9AA           DL1ABC         mult M9 counted\n"
              "   20 1300 10  K10AA          DL1ABC         mult M10 counted\n"
              "   21 1300 10  K11AA          DL1ABC         mult M11 counted\n"
              "   22 1300 10  K12AA          DL1ABC         mult M12 counted\n"
              "   23 1300 10  K13AA          DL1ABC         mult M13 counted\n"
              "   24 1300 10  K14AA          DL1ABC         mult M14 counted\n"
              "   25 1300 10  K15AA          DL1ABC         mult M15 counted\n"
              "   26 1300 10  K16AA          DL1ABC         mult M16 counted\n"
              "   27 1300 10  K17AA          DL1ABC         mult M17 not counted\n"
              "\n"
              "Entries outside the contest's period: 2\n"
              "The bulk of the log: 2024-06-01 12:00 to 2024-06-01 14:00 UTC\n"
              "    9 1600 20  OK1RZ          DL1ABC         2024-05-31 16:00 20 h before\n"
              "   10 1210 20  SP9ABC         DL1ABC         no date or time\n");
}

// Without a database the log's own calls judge: a call one edit from a
// logged one is still likely busted; the database named from outside is
// read when the folder has none.
TEST_F(LogCheckTest, WithoutADatabaseTheLogsOwnCallsAndOneNamedFromOutside) {
    PrepareContest();
    WriteFileBytes("TEST.LOG", FixtureLog());
    ASSERT_EQ(Check(), 0) << RunErrorReport;
    EXPECT_NE(out.find("TEST: 27 entries, no MASTER.SCP: the log's own calls only\n"), std::string::npos) << out;
    EXPECT_NE(out.find("    4 1203 20  DL1ABX         OK1RZ          heard DL1ABX possibly DL1ABC\n"), std::string::npos);
    // With no database the K calls are unknown and one edit from each other, so they turn up as
    // likely busted.
    EXPECT_NE(out.find("   11 1300 10  K1AA           DL1ABC         heard K1AA possibly K2AA K3AA"), std::string::npos);
    // Written after the first Check, under a name that has to be passed to be used.
    WriteFileBytes("other.scp", Database());
    ResetProgramState();
    ASSERT_EQ(Check("test", "other.scp"), 0) << RunErrorReport;
    EXPECT_NE(out.find("known calls from other.scp (22)"), std::string::npos) << out;
    // The same K calls are in the database now, so the finding must be gone.
    EXPECT_EQ(out.find("heard K1AA"), std::string::npos);
    ResetProgramState();
    // A named database that cannot be found does not stop the check: it exits with 0, names the
    // file on standard error and falls back on the log's own calls.
    ASSERT_EQ(Check("test", "missing.scp"), 0) << RunErrorReport;
    EXPECT_NE(err.find("missing.scp"), std::string::npos) << err;
    EXPECT_NE(out.find("no MASTER.SCP"), std::string::npos);
}

// As the exports: no .PAR is no contest, a torn .LOG is refused with the
// advice to repair it.
TEST_F(LogCheckTest, TheRefusalsOfTheExports) {
    // The log is whole here and TEST.PAR alone is absent, so the refusal can come from nothing
    // else.
    WriteFileBytes("TEST.LOG", SampleLog(3));
    EXPECT_EQ(Check(), 2);
    EXPECT_EQ(RunErrorReport, "Runtime error 2 at ReadStationParams (TEST.PAR)");
    EXPECT_EQ(out, "");
    // Called by hand to clear the first refusal and set the clock again before the second case.
    SetUp();
    PrepareContest();
    // Four bytes after three whole records: the file's size is no longer a multiple of the record
    // size.
    WriteFileBytes("TEST.LOG", SampleLog(3) + "torn");
    EXPECT_EQ(Check(), 100);
    EXPECT_NE(RunErrorReport.find("ravnlog --repair TEST"), std::string::npos) << RunErrorReport;
    // Standard output stays empty on a refusal, so a script does not take part of a report for a
    // result.
    EXPECT_EQ(out, "");
}

} // namespace
