// DOS files: names without regard to case, text input rules, records and
// whole files written safely, run-time errors.
#include <gtest/gtest.h>

#include <new>

#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/program_end.h"
#include "support/harness.h"

namespace {

struct FilesTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { HeadlessStart(DefaultStartUtc()); }
};

TEST_F(FilesTest, NamesAreFoundWithoutRegardToCase) {
    WriteFileBytes("TEST.PAR", "x");
    EXPECT_TRUE(DosFileExists("test.PAR"));
    EXPECT_EQ(DosDiskName("test.par"), "TEST.PAR");
    DosReplaceFile("test.par", "new", "Write");
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), "new");
    EXPECT_FALSE(FileThere("test.par"));
}

TEST_F(FilesTest, SearchMatchesDosWildcards) {
    for (const char* name : {"A.PAR", "bb.par", "C.LOG", "D.PARX"}) WriteFileBytes(name, "");
    DosSearch search;
    std::string name;
    std::vector<std::string> found;
    for (bool more = DosFindFirst("*.PAR", search, name); more; more = DosFindNext(search, name))
        found.push_back(name);
    EXPECT_EQ(found, (std::vector<std::string>{"A.PAR", "bb.par"}));
    EXPECT_TRUE(DosFindFirst("?.LOG", search, name));
    EXPECT_EQ(name, "C.LOG");
    EXPECT_GT(DosDiskFree(), 0u);
}

TEST_F(FilesTest, TextLinesEndAtCrLfOrCtrlZ) {
    WriteFileBytes("T.TXT", "first line is long\r\nsecond\rthird\n  -42 rest\r\n\x1A" "after");
    TextReader reader = OpenTextFile("T.TXT", "Read");
    EXPECT_EQ(ReadTextLine(reader, 5), "first");
    EXPECT_EQ(ReadTextLine(reader, 35), "second");
    EXPECT_EQ(ReadTextLine(reader, 35), "third");
    EXPECT_EQ(ReadTextNumber(reader), -42);
    SkipTextLine(reader);
    EXPECT_TRUE(TextEof(reader));
    EXPECT_EQ(ReadTextLine(reader, 35), "");
}

TEST_F(FilesTest, NumbersSkipLineEndsAndRejectOtherText) {
    WriteFileBytes("N.TXT", "\r\n\r\nFALSE\r\n");
    EXPECT_EQ(ExitCodeOf([] {
                  TextReader reader = OpenTextFile("N.TXT", "ReadStationParams");
                  ReadTextNumber(reader);
              }),
              106);
    EXPECT_EQ(RunErrorReport, "Runtime error 106 at ReadStationParams (N.TXT)");
    WriteFileBytes("E.TXT", "  \r\n");
    TextReader empty = OpenTextFile("E.TXT", "Read");
    EXPECT_EQ(ReadTextNumber(empty), 0);
}

TEST_F(FilesTest, MissingFileIsError2WithTheOperationAndName) {
    EXPECT_EQ(ExitCodeOf([] { DosReadFile("NONE.PAR", "ReadStationParams"); }), 2);
    EXPECT_EQ(RunErrorReport, "Runtime error 2 at ReadStationParams (NONE.PAR)");
}

TEST_F(FilesTest, RecordsAreWrittenInPlace) {
    DosWriteRecord("L.LOG", 0, "aaaa", 4, "SaveEntry");
    DosWriteRecord("L.LOG", 1, "bbbb", 4, "SaveEntry");
    DosWriteRecord("L.LOG", 0, "cccc", 4, "SaveEntry");
    EXPECT_EQ(ReadFileBytes("L.LOG"), "ccccbbbb");
    EXPECT_EQ(DosFileSize("l.log", "Size"), 8);
}

TEST_F(FilesTest, AFailedRewriteLeavesTheOldFileWhole) {
    WriteFileBytes("TEST.LOG", "old contents");
    DosFaults.failFile = "TEST.LOG";
    DosFaults.failAfterBytes = 3;
    EXPECT_EQ(ExitCodeOf([] { DosReplaceFile("TEST.LOG", "new contents, longer", "ConfirmQuit"); }), 101);
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), "old contents");
    EXPECT_FALSE(FileThere("TEST.LOG.new"));
    EXPECT_EQ(RunErrorReport, "Runtime error 101 at ConfirmQuit (TEST.LOG)");
}

TEST_F(FilesTest, MemoryThatCannotBeHadIsError203) {
    EXPECT_EQ(ExitCodeOf([] { std::get_new_handler()(); }), 203);
    EXPECT_EQ(RunErrorReport, "Runtime error 203 at memory allocation");
}

TEST_F(FilesTest, TextWriterEndsLinesWithCrLf) {
    TextWriter writer;
    TextWriteLn(writer, "A");
    TextWrite(writer, "B");
    TextWriteLn(writer);
    EXPECT_EQ(writer.data, "A\r\nB\r\n");
}

} // namespace
