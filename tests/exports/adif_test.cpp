/*
 * Logs entries through the export fixture, runs WriteAdif and compares TEST.ADI byte for byte: one
 * header line, then three lines for a record, the last of them blank. A table of records drives
 * one parameterised test for the century, call, band and mode rules. Further tests cover the
 * header's date, the order of entries and a write that fails part way, which must end the program
 * and keep the old file.
 */
#include <gtest/gtest.h>

#include <string>

#include "exports/adif.h"
#include "exports/export_fixture.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "support/file_faults.h"

namespace {

// Holds only while the station call and the clock are as the fixture sets them: 010624 is day,
// month and year of 1 June 2024. A test that changes either has to spell out its own header.
const std::string Header = "Export from RIDEV(SWL) ver 1.0\xE1 *** SP9XYZ *** 010624 <eoh>\r\n";

using AdifTest = ExportTest;

TEST_F(AdifTest, AnEmptyLogIsTheHeaderLineAlone) {
    WriteAdif();
    EXPECT_EQ(ReadFileBytes("TEST.ADI"), Header);
}

// The partner call Q2CCC and the number 123 are not exported. The number in a tag is the length of
// its value: 20m has 3 characters, and 070403 turned into 20030407 has 8.
TEST_F(AdifTest, TheExampleRecordTakesThreeLines) {
    Add("070403", "1234", "20 ", "Q2BBB", "Q2CCC", "123", "C");
    WriteAdif();
    EXPECT_EQ(ReadFileBytes("TEST.ADI"), Header +
                                             "<call:5>Q2BBB <qso_date:8:d>20030407 <time_on:4>1234 <band:3>20m \r\n"
                                             "<mode:2>CW <eor>\r\n"
                                             "\r\n");
}

// The first line of the record; the mode line separately.
struct RecordCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* date;
    const char* band;
    const char* call;
    const char* mode;
    // Ends in the blank that follows the last field; the test itself adds the line ends.
    const char* firstLine;
    const char* modeLine;
};

// Two-digit years 91 and 99 fall in the 1900s, 90 in the 2000s. A call is cut to 12 characters
// before its blanks go: "DL 1ABCDEFGHIJ" is cut to "DL 1ABCDEFGH" and then loses the blank, which
// leaves 11. The blank padding a band label is not counted, so "80 " gives 80m with length 3.
const RecordCase RecordCases[] = {
    {"Year99IsLastCentury", "311299", "20 ", "DL1AA", "C",
     "<call:5>DL1AA <qso_date:8:d>19991231 <time_on:4>0001 <band:3>20m ", "<mode:2>CW <eor>"},
    {"Year90IsThisCentury", "311290", "20 ", "DL1AA", "C",
     "<call:5>DL1AA <qso_date:8:d>20901231 <time_on:4>0001 <band:3>20m ", "<mode:2>CW <eor>"},
    {"Year91IsLastCentury", "010191", "20 ", "DL1AA", "C",
     "<call:5>DL1AA <qso_date:8:d>19910101 <time_on:4>0001 <band:3>20m ", "<mode:2>CW <eor>"},
    {"BlankInCallNotCounted", "010624", "20 ", "SP 9ABC", "C",
     "<call:6>SP9ABC <qso_date:8:d>20240601 <time_on:4>0001 <band:3>20m ", "<mode:2>CW <eor>"},
    {"ThirteenCharacterCallCutToTwelve", "010624", "20 ", "DL1ABCDEFGHIJ", "C",
     "<call:12>DL1ABCDEFGHI <qso_date:8:d>20240601 <time_on:4>0001 <band:3>20m ", "<mode:2>CW <eor>"},
    {"FourteenCharacterCallCutBeforeTheBlankGoes", "010624", "20 ", "DL 1ABCDEFGHIJ", "C",
     "<call:11>DL1ABCDEFGH <qso_date:8:d>20240601 <time_on:4>0001 <band:3>20m ", "<mode:2>CW <eor>"},
    {"Band160HasLengthFour", "010624", "160", "DL1AA", "C",
     "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>0001 <band:4>160m ", "<mode:2>CW <eor>"},
    {"Band80", "010624", "80 ", "DL1AA", "C",
     "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>0001 <band:3>80m ", "<mode:2>CW <eor>"},
    {"Band10", "010624", "10 ", "DL1AA", "C",
     "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>0001 <band:3>10m ", "<mode:2>CW <eor>"},
    {"SsbMode", "010624", "40 ", "DL1AA", "S",
     "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>0001 <band:3>40m ", "<mode:3>SSB <eor>"},
    {"OtherModeLetterIsCw", "010624", "15 ", "DL1AA", "X",
     "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>0001 <band:3>15m ", "<mode:2>CW <eor>"},
};

struct AdifRecordTest : ExportTest, ::testing::WithParamInterface<RecordCase> {};

// The time, partner and number stay the same in every case, so a difference comes from the date,
// band, call or mode.
TEST_P(AdifRecordTest, FieldsAreCountedAfterTrimming) {
    const RecordCase& c = GetParam();
    Add(c.date, "0001", c.band, c.call, "DL2BB", "001", c.mode);
    WriteAdif();
    EXPECT_EQ(ReadFileBytes("TEST.ADI"), Header + c.firstLine + "\r\n" + c.modeLine + "\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, AdifRecordTest, ::testing::ValuesIn(RecordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(AdifTest, TheHeaderCarriesTheDayOfTheExport) {
    // Moves the clock on after the fixture has started it. The header must show this day, 090325,
    // and not the 2003 date of the entry.
    HeadlessStart(UtcMicros(2025, 3, 9, 23, 59, 0));
    StationParams.StationCall = "SP9XYZ/P";
    Add("070403", "1234", "20 ", "Q2BBB", "", "123", "C");
    WriteAdif();
    const std::string file = ReadFileBytes("TEST.ADI");
    // The 2 takes in the line end, so it is compared as well.
    EXPECT_EQ(file.substr(0, file.find("\r\n") + 2),
              "Export from RIDEV(SWL) ver 1.0\xE1 *** SP9XYZ/P *** 090325 <eoh>\r\n");
}

TEST_F(AdifTest, EveryEntryIsWrittenInOrder) {
    Add("010624", "1200", "20 ", "DL1AA", "", "001", "C");
    Add("010624", "1201", "20 ", "DL1AA", "", "002", "C"); // a duplicate is written too
    Add("020624", "0000", "80 ", "SP9ABC", "", "B", "S");
    WriteAdif();
    EXPECT_EQ(ReadFileBytes("TEST.ADI"),
              Header +
                  "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>1200 <band:3>20m \r\n<mode:2>CW <eor>\r\n\r\n"
                  "<call:5>DL1AA <qso_date:8:d>20240601 <time_on:4>1201 <band:3>20m \r\n<mode:2>CW <eor>\r\n\r\n"
                  "<call:6>SP9ABC <qso_date:8:d>20240602 <time_on:4>0000 <band:3>80m \r\n<mode:3>SSB <eor>\r\n\r\n");
}

// The header takes 61 bytes and a record here 87, so the limit of 200 falls inside the second of
// ten records. The old file is written before the fault is planned.
TEST_F(AdifTest, AWriteFailingHalfWayLeavesTheOldFile) {
    WriteFileBytes("TEST.ADI", "old\r\n");
    for (int i = 0; i < 10; ++i) Add("010624", "1200", "20 ", "DL1AA", "", "001", "C");
    PlanFileFaults();
    FileFaults.failFile = "TEST.ADI";
    FileFaults.failAfterBytes = 200;
    try {
        WriteAdif();
        // Without this a write that wrongly succeeds would go on to the checks below with no clear
        // message.
        FAIL() << "the write did not fail";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.code, 101);
    }
    EXPECT_EQ(RunErrorReport, "Runtime error 101 at WriteAdif (TEST.ADI)");
    // The old contents survive only if the new text does not touch the file before it is complete.
    EXPECT_EQ(ReadFileBytes("TEST.ADI"), "old\r\n");
}

} // namespace
