// The log entry's bytes, the numbered slots, the .LOG file read and written
// record by record, and the clock and text helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "entry/startup.h"
#include "log/contest_files.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/qso_record.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "scoring/call_checks.h"
#include "support/harness.h"

namespace {

// Each test starts in its own folder with a full-size, empty log. The reset comes before
// AllocateLog, which numbers the slots afresh, and the reset in TearDown keeps a log cut to three
// slots by one test from reaching the next.
struct LogFileTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        HeadlessStart(DefaultStartUtc());
        RunErrorReport.clear();
        ResetLogState();
        ClearScoring();
        Files.LogFileName = "TEST.LOG";
        AllocateLog();
    }
    void TearDown() override { ResetLogState(); }
};

// Compares a slot as raw bytes, so a stray length byte or leftover text shows up where a
// comparison of the strings would miss it.
std::string SlotBytes(int index) { return RecordBytes(LogEntry(index)); }

// Each text field is a length byte followed by its full room, whatever the text's length. Call at
// 21 takes 1 + 14 bytes, so Call2 starts at 36. The points are a single byte at 65, which makes 66
// in all.
TEST(QsoRecordLayout, FieldsSitAtTheirFileOffsets) {
    const std::string bytes =
        RecordBytes(MakeRecord(7, "070403", "0959", "80 ", "SP9ABC", "DL1AA", "K", "C", "K", 3));
    struct Field {
        std::size_t offset;
        std::string expected; // length byte, then the text
    };
    // Some literals are split after the escape because a hex escape swallows the hex digits that
    // follow: "\x01C" would be one byte, 0x1C. A K or a space ends the escape by itself.
    const Field fields[] = {
        {0, "\x04   7"}, {5, "\x06" "070403"}, {12, "\x04" "0959"}, {17, "\x03" "80 "},
        {21, "\x06" "SP9ABC"}, {36, "\x05" "DL1AA"}, {51, "\x01K"}, {57, "\x01" "C"},
        {59, "\x01K"}, {65, "\x03"},
    };
    ASSERT_EQ(bytes.size(), 66u);
    for (const Field& field : fields)
        EXPECT_EQ(bytes.substr(field.offset, field.expected.size()), field.expected) << "offset " << field.offset;
}

TEST(QsoRecordLayout, AssignmentCutsToCapacityAndKeepsTheBytesAfterTheText) {
    ShortString<14> call;
    std::memset(&call, 0, sizeof call);
    call = "SP9ABCDEFGHIJKLMN"; // 17 characters into 14
    EXPECT_EQ(call.length, 14);
    EXPECT_EQ(call, "SP9ABCDEFGHIJK");
    call = "DL1";
    EXPECT_EQ(call.length, 3);
    // Only the first three characters are overwritten. The rest of the earlier call, from its
    // fourth character on, stays behind the new length.
    EXPECT_EQ(std::string(call.chars, 14), "DL1ABCDEFGHIJK");
    ShortString<14> other;
    // The x filling makes the tails of the two strings differ, so the equality below can hold only
    // if it stops at the length.
    std::memset(&other, 'x', sizeof other);
    other = "DL1";
    EXPECT_TRUE(call == other); // the bytes after the text do not count
}

TEST_F(LogFileTest, EverySlotIsNumberedAndOtherwiseEmpty) {
    EXPECT_EQ(Log.LogCapacity, MaxLogEntries);
    EXPECT_EQ(LogEntry(1).Nr, "   1");
    EXPECT_EQ(LogEntry(1234).Nr, "1234");
    EXPECT_EQ(LogEntry(3000).Nr, "3000");
    std::string empty(66, '\0');
    // The number replaces the first five bytes, its length and four digits; the other 61 must be
    // zero.
    empty.replace(0, 5, "\x04" "1234");
    EXPECT_EQ(SlotBytes(1234), empty);
    // Outside the slots: an entry with nothing in it, not even a number.
    EXPECT_EQ(SlotBytes(3002), std::string(66, '\0'));
    // Slots count from 1, so 0 is outside too. The index above is 3002 and not 3001 because one
    // spare slot follows the capacity of 3000.
    EXPECT_EQ(SlotBytes(0), std::string(66, '\0'));
    EXPECT_EQ(Log.NextIndex, 1);
    EXPECT_FALSE(LogIsFull());
}

// extraBytes is the length of a torn piece after the whole records, and error the exit code
// expected from the load, 0 for none.
struct LoadCase {
    const char* name;
    int records;
    int extraBytes;
    int error;
};

struct LoadLogTest : LogFileTest, ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadLogTest, LoadsTheCompleteRecords) {
    const LoadCase& c = GetParam();
    WriteFileBytes("TEST.LOG", SampleLog(c.records) + std::string(c.extraBytes, 'z'));
    // Error 100 ends the load only after the whole records are in their slots, which is why the
    // checks of the entries below hold for the torn file too.
    EXPECT_EQ(ExitCodeOf(LoadLog), c.error);
    CountLog();
    EXPECT_EQ(RunErrorReport, c.error ? "Runtime error 100 at LoadLog (TEST.LOG)\n"
                                        "The last record of TEST.LOG is torn: ravnlog --repair TEST keeps a copy "
                                        "and cuts the file to whole records"
                                      : "");
    for (int index = 1; index <= c.records; ++index)
        EXPECT_EQ(LogEntry(index).Call, "DL" + std::to_string(index) + "AA");
    // The torn piece must not reach the slot after the last whole record.
    EXPECT_TRUE(LogEntry(c.records + 1).Call.empty());
    // Band 4 is "20 " and mode 2 is "C", the values in the sample records.
    EXPECT_EQ(Scoring.BandQsoCount[4], c.records); // every entry counted once
    EXPECT_EQ(Scoring.ModeQsoCount[2], c.records);
    if (!c.error) {
        EXPECT_EQ(Log.NextIndex, c.records + 1);
        EXPECT_EQ(Log.CursorIndex, c.records);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadLogTest,
                         ::testing::Values(LoadCase{"Empty", 0, 0, 0}, LoadCase{"ThreeRecords", 3, 0, 0},
                                           LoadCase{"ThreeAndAPiece", 3, 10, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no last entry to take them from, band 4 ("20 ") and mode 1 ("S") stay as they were at the
// start.
TEST_F(LogFileTest, AnEmptyFileKeepsTheStartBandAndMode) {
    WriteFileBytes("TEST.LOG", "");
    LoadLog();
    EXPECT_EQ(Log.NextIndex, 1);
    EXPECT_EQ(Log.CurrentBand, 4);
    EXPECT_EQ(Log.CurrentMode, 1);
}

TEST_F(LogFileTest, PositionGivesTheIndexAndTheLastEntryGivesBandAndMode) {
    std::string file;
    for (int i = 1; i <= 4; ++i) file += RecordBytes(MakeRecord(i, "010624", "1200", "40 ", "DL1AA", "", "001", "C", "", 1));
    // The stored number 99 gives way to the position, 5. Band and mode differ from the four
    // records before, so 2 and 1 can only come from this last one.
    file += RecordBytes(MakeRecord(99, "010624", "1201", "80 ", "SP9ABC", "", "K", "S", "K", 3));
    WriteFileBytes("TEST.LOG", file);
    LoadLog();
    EXPECT_EQ(LogEntry(5).Nr, "   5");
    EXPECT_EQ(LogEntry(5).Call, "SP9ABC");
    EXPECT_EQ(LogEntry(5).Mult, "K");
    EXPECT_EQ(LogEntry(5).Points, 3);
    EXPECT_EQ(Log.NextIndex, 6);
    EXPECT_EQ(Log.CursorIndex, 5);
    EXPECT_EQ(Log.CurrentBand, 2);
    EXPECT_EQ(Log.CurrentMode, 1);
}

TEST_F(LogFileTest, StoredTextsAreCutToTheirFields) {
    std::string record = RecordBytes(MakeRecord(1, "010624", "1200", "20 ", "DL1AA", "", "001", "C", "", 1));
    record[21] = static_cast<char>(200); // Call claims 200 characters
    record[57] = static_cast<char>(9);   // Mode claims 9
    WriteFileBytes("TEST.LOG", record);
    LoadLog();
    EXPECT_EQ(LogEntry(1).Call.length, 14);
    // A length of 200 is cut to the 14 bytes the field has, at 22 to 35. Reading on would run into
    // Call2 at 36.
    EXPECT_EQ(LogEntry(1).Call.view(), record.substr(22, 14));
    EXPECT_EQ(LogEntry(1).Mode.length, 1);
    EXPECT_EQ(LogEntry(1).Call2, ""); // the next field is untouched
}

TEST_F(LogFileTest, AnUnknownBandOrModeIsLoadedAsItIsAndLeavesTheCurrentOnes) {
    std::string file = RecordBytes(MakeRecord(1, "010624", "1200", "15 ", "DL1AA", "", "001", "C", "", 1));
    file += RecordBytes(MakeRecord(2, "010624", "1201", "2M ", "DL2AA", "", "002", "F", "", 1));
    WriteFileBytes("TEST.LOG", file);
    LoadLog();
    CountLog();
    EXPECT_EQ(LogEntry(2).Band, "2M ");
    EXPECT_EQ(LogEntry(2).Mode, "F");
    // Band 5 and mode 2 come from the first record, "15 " and "C", not from the start values 4 and
    // 1: an unknown value in a later record changes nothing.
    EXPECT_EQ(Log.CurrentBand, 5);
    EXPECT_EQ(Log.CurrentMode, 2);
    EXPECT_EQ(Log.NextIndex, 3);
    int counted = 0;
    for (int band = 1; band <= BandCount; ++band) counted += Scoring.BandQsoCount[band];
    EXPECT_EQ(counted, 1);
}

// The file grows with the entries and is not laid out for all slots: one entry saved gives 66
// bytes.
TEST_F(LogFileTest, TheFirstEntryCreatesAFileOfOneRecord) {
    LogEntry(1).Call = "DL1AA";
    SaveEntry(1);
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), SlotBytes(1));
}

TEST_F(LogFileTest, ReCompletingAnOldEntryRewritesOnlyItsOwnRecord) {
    const std::string before = SampleLog(10);
    WriteFileBytes("TEST.LOG", before);
    LoadLog();
    LogEntry(3).Call = "SP9ABC";
    LogEntry(3).Ctrl = "K";
    SaveEntry(3);
    const std::string after = ReadFileBytes("TEST.LOG");
    ASSERT_EQ(after.size(), 660u);
    // Entry 3 lies at (3 - 1) * 66 = 132 and ends before 198; the bytes on both sides must be the
    // old ones.
    EXPECT_EQ(after.substr(0, 132), before.substr(0, 132));
    EXPECT_EQ(after.substr(132, 66), SlotBytes(3));
    EXPECT_EQ(after.substr(198), before.substr(198));

    LogEntry(11).Call = "OK1AB";
    SaveEntry(11);
    // Entry 11 belongs at 660, the end of the file, so saving it appends.
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), after + SlotBytes(11));
}

TEST_F(LogFileTest, AFileLargerThanTheLogKeepsItsExtraRecords) {
    // Replaces the fixture's full-size log and has to come before the load, which fills only the
    // slots there are.
    AllocateLogSlots(3);
    const std::string file = SampleLog(5);
    WriteFileBytes("TEST.LOG", file);
    LoadLog();
    CountLog();
    EXPECT_EQ(Log.NextIndex, 4);
    EXPECT_EQ(Log.CursorIndex, 3);
    EXPECT_TRUE(LogIsFull());
    EXPECT_EQ(Scoring.BandQsoCount[4], 3);
    // Records 4 and 5, bytes 198 to 329, are held as raw bytes and put back behind the slots in
    // the image.
    EXPECT_EQ(Log.OverflowRecords, file.substr(3 * 66));
    EXPECT_EQ(LogFileImage(), file);

    // An edit of a loaded entry goes into the image; the extra records stay.
    LogEntry(2).Call = "SP9ABC";
    EXPECT_EQ(LogFileImage(), file.substr(0, 66) + SlotBytes(2) + file.substr(132));

    // The entry typed into the spare slot is never written.
    LogEntry(4).Call = "OK1AB";
    SaveEntry(4);
    // Slot 4 would lie at byte 198, on top of the first extra record. Entry 2 was changed in
    // memory but not saved, so the file is still the original.
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), file);
    EXPECT_EQ(LogFileImage().size(), file.size());
}

TEST_F(LogFileTest, AFullSizeLogFileOfMoreThanTheCapacityIsKeptWhole) {
    const std::string file = SampleLog(MaxLogEntries + 2);
    WriteFileBytes("TEST.LOG", file);
    LoadLog();
    EXPECT_EQ(Log.NextIndex, MaxLogEntries + 1);
    EXPECT_EQ(LogEntry(MaxLogEntries).Call, "DL3000AA");
    EXPECT_EQ(LogFileImage(), file);
}

// Full means that NextIndex has passed the capacity: at 3 of 3 the last slot is still to be
// filled.
TEST_F(LogFileTest, TheLogIsFullOnceTheLastSlotIsLogged) {
    AllocateLogSlots(3);
    Log.NextIndex = 3;
    EXPECT_FALSE(LogIsFull());
    Log.NextIndex = 4;
    EXPECT_TRUE(LogIsFull());
    EXPECT_EQ(LogEntry(4).Nr, "   4"); // the spare is there for the entry being typed
}

TEST(TextHelpers, StripAndUpper) {
    EXPECT_EQ(StripChar("SP 1 ABC", ' '), "SP1ABC");
    EXPECT_EQ(StripChar("  ", ' '), "");
    EXPECT_EQ(StripChar("DL1AA", '/'), "DL1AA");
    EXPECT_EQ(UpperText("sp9abc/p"), "SP9ABC/P");
    // The neighbours are the bytes just outside the range, ` before a and { after z, which catch a
    // bound that is off by one.
    EXPECT_EQ(UpperText("a\x84z{`@"), "A\x84Z{`@"); // code page 437 a-umlaut and a..z's neighbours stay
}

// The time is expected as hours and minutes, the date as day, month and two-digit year: 7 April
// 2003 gives 070403.
struct ClockCase {
    int year, month, day, hour, minute, second;
    const char* time;
    const char* date;
};

TEST(ClockTexts, HoursAndMinutesAndTheBcdDate) {
    const ClockCase cases[] = {
        {2003, 4, 7, 0, 0, 0, "0000", "070403"},
        {2003, 4, 7, 0, 59, 59, "0059", "070403"},
        {2024, 6, 1, 12, 34, 56, "1234", "010624"},
        {2024, 12, 31, 23, 59, 59, "2359", "311224"},
        {2000, 1, 1, 9, 5, 0, "0905", "010100"},
    };
    for (const ClockCase& c : cases) {
        // Restarting sets the clock for each case. Seconds are dropped, not rounded, so 00:59:59
        // gives 0059.
        HeadlessStart(UtcMicros(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(CurrentTimeText(), c.time) << c.time;
        EXPECT_EQ(CurrentDateText(), c.date) << c.date;
    }
}

TEST(ClockTexts, TheLastSecondsBeforeTheHourAndMidnightNeverGive60Or2400) {
    // 00:59:59.9 and 23:59:59.9: the tick count there is past 65520 and
    // 1572840, where whole-tick divisors would show 0060 and 2400.
    HeadlessStart(UtcMicros(2024, 6, 1, 0, 59, 59) + 900000);
    // At about 18.2065 ticks a second, 3599.9 seconds are some 65541 ticks; divided by a whole
    // 1092 a minute that would give minute 60.
    EXPECT_EQ(CurrentTimeText(), "0059");
    HeadlessStart(UtcMicros(2024, 6, 1, 23, 59, 59) + 900000);
    EXPECT_EQ(CurrentTimeText(), "2359");
    // The date must not run ahead to the next day either.
    EXPECT_EQ(CurrentDateText(), "010624");
}

TEST(ConstantTables, BandsModesPrefixesProvinces) {
    const char* const bands[] = {"160", "80 ", "40 ", "20 ", "15 ", "10 "};
    // The tables count from 1, the list here from 0. The labels are padded to three characters, as
    // the Band field stores them.
    for (int i = 1; i <= BandCount; ++i) EXPECT_STREQ(BandLabels[i], bands[i - 1]);
    EXPECT_STREQ(ModeLetters[1], "S");
    EXPECT_STREQ(ModeLetters[2], "C");
    EXPECT_STREQ(HomePrefixes[5], "3Z");
    EXPECT_STREQ(HomePrefixes[6], "HF");
    EXPECT_STREQ(ProvinceTable[1].letter, "B");
    EXPECT_STREQ(ProvinceTable[6].name, "WARMINSKO-MAZURSKIE");
    EXPECT_STREQ(ProvinceTable[16].letter, "Z");
    EXPECT_STREQ(ProvinceTable[16].name, "ZACHODNIO-POMORSKIE");
    EXPECT_STREQ(VersionText, "1.0\xE1");
}

} // namespace
