// DOS files: names without regard to case, text input rules, records and
// whole files written safely, run-time errors.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "platform/dos.h"
#include "platform/system_files.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/record_journal.h"
#include "support/file_faults.h"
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

// Only a name found absent is absent: a lookup that fails otherwise ends
// the run naming the file, for the file may well be there (a contest once
// opened empty over a stored log after two such errors).
TEST_F(FilesTest, ALookupThatFailsIsNoAbsentFile) {
    WriteFileBytes("TEST.LOG", "stored");
    static std::string Name;
    static bool Found;
    const struct {
        const char* name;
        long failAt; // 1: the name's lookup; 2: the folder's list, for another spelling
        int error;
        int code; // 0: the lookup went on
    } cases[] = {
        {"TEST.LOG", 1, ENOENT, 0}, {"TEST.LOG", 1, ENOTDIR, 0}, {"TEST.LOG", 1, EIO, 100},
        {"TEST.LOG", 1, EACCES, 5}, {"TEST.LOG", 1, ENOMEM, 100}, {"test.log", 2, EIO, 100},
        {"test.log", 2, EACCES, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " errno " + std::to_string(c.error));
        PlanFileFaults();
        FileFaults.failAt = c.failAt;
        FileFaults.error = c.error;
        Name = c.name;
        Found = false;
        EXPECT_EQ(ExitCodeOf([] { Found = DosFileExists(Name); }), c.code);
        if (c.code == 0) {
            EXPECT_TRUE(Found); // found under the name the folder scan gave
        } else {
            EXPECT_EQ(RunErrorReport, "Runtime error " + std::to_string(c.code) + " at FindFile (" + c.name + ")");
        }
    }
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), "stored");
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
    PlanFileFaults();
    FileFaults.failFile = "TEST.LOG";
    FileFaults.failAfterBytes = 3;
    EXPECT_EQ(ExitCodeOf([] { DosReplaceFile("TEST.LOG", "new contents, longer", "ConfirmQuit"); }), 101);
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), "old contents");
    EXPECT_FALSE(FileThere("TEST.LOG.new"));
    EXPECT_EQ(RunErrorReport, "Runtime error 101 at ConfirmQuit (TEST.LOG)");
}

long RecordIndex = 0;

// Every file operation of a record write fails in turn, with every kind of
// error: the file is as it was (or absent, when the write was to make it),
// unless the record had already been synced when the close, the wiping of
// the journal's mark or its close failed. What the next start finds is the
// same, with no journal holding a record. The journal is the one kept
// beside the file, or one the edit makes.
TEST_F(FilesTest, AFailedRecordWriteLeavesTheFileAsItWas) {
    const struct {
        const char* name;
        std::string before; // "-": no file
        long index;
        bool journalKept;
        long afterSync; // operations after the record's sync
    } cases[] = {{"append", "aaaabbbb", 2, false, 1},
                 {"in place", "aaaabbbbcccc", 1, true, 4},
                 {"in place, the journal made", "aaaabbbbcccc", 1, false, 4},
                 {"first", "-", 0, false, 2}};
    const struct {
        int error;
        int code;
    } errors[] = {{ENOSPC, 101}, {EIO, 101}, {EFBIG, 101}, {EACCES, 5}};
    for (const auto& c : cases) {
        const auto prepare = [&] {
            std::remove("L.LOG");
            std::remove("L.LOG.jnl");
            if (c.before != "-") WriteFileBytes("L.LOG", c.before);
            if (c.journalKept) WriteFileBytes("L.LOG.jnl", std::string(JournalSize(4), '\0'));
            PlanFileFaults();
        };
        prepare();
        DosWriteRecord("L.LOG", c.index, "XXXX", 4, "SaveEntry");
        const std::string after = ReadFileBytes("L.LOG");
        const long operations = FileFaults.operations;
        const long synced = operations - c.afterSync;
        for (long n = 1; n <= operations; ++n) {
            for (const auto& e : errors) {
                SCOPED_TRACE(std::string(c.name) + " operation " + std::to_string(n) + " errno " + std::to_string(e.error));
                prepare();
                PlanFileFaults();
                FileFaults.failAt = n;
                FileFaults.error = e.error;
                RecordIndex = c.index;
                const int code = ExitCodeOf([] { DosWriteRecord("L.LOG", RecordIndex, "XXXX", 4, "SaveEntry"); });
                // No fault is passed over, not even one after the record's sync.
                EXPECT_EQ(code, e.code);
                EXPECT_EQ(RunErrorReport.rfind("Runtime error " + std::to_string(code) + " at SaveEntry (L.LOG", 0), 0u)
                    << RunErrorReport;
                for (const bool restarted : {false, true}) {
                    SCOPED_TRACE(restarted ? "at the next start" : "after the error");
                    if (code == 0 || n > synced) EXPECT_EQ(ReadFileBytes("L.LOG"), after);
                    else if (c.before == "-") EXPECT_FALSE(FileThere("L.LOG"));
                    else EXPECT_EQ(ReadFileBytes("L.LOG"), c.before);
                    PlanFileFaults();
                    EXPECT_EQ(DosFinishRecordWrites("L.LOG", 4), "");
                }
                EXPECT_FALSE(AJournalHoldsARecord());
            }
        }
    }
}

// A full disk or a file-size limit lets the first bytes of a record through
// and refuses the rest: they are taken back.
TEST_F(FilesTest, APartWrittenRecordIsTakenBack) {
    WriteFileBytes("L.LOG", "aaaabbbb");
    PlanFileFaults();
    FileFaults.failFile = "L.LOG";
    FileFaults.failAfterBytes = 2;
    EXPECT_EQ(ExitCodeOf([] { DosWriteRecord("L.LOG", 2, "cccc", 4, "SaveEntry"); }), 101);
    EXPECT_EQ(ReadFileBytes("L.LOG"), "aaaabbbb");
    EXPECT_EQ(ExitCodeOf([] { DosWriteRecord("L.LOG", 0, "cccc", 4, "SaveEntry"); }), 101);
    EXPECT_EQ(ReadFileBytes("L.LOG"), "aaaabbbb");
}

TEST_F(FilesTest, AFailedReplaceLeavesTheOldFileAndNoTemporaryCopy) {
    const auto prepare = [] {
        WriteFileBytes("T.PAR", "old");
        PlanFileFaults();
    };
    prepare();
    DosReplaceFile("T.PAR", "new and longer", "WriteStationParams");
    const long operations = FileFaults.operations;
    for (long n = 1; n <= operations; ++n) {
        for (const int error : {ENOSPC, EIO, EFBIG, EACCES}) {
            SCOPED_TRACE("operation " + std::to_string(n) + " errno " + std::to_string(error));
            prepare();
            PlanFileFaults();
            FileFaults.failAt = n;
            FileFaults.error = error;
            const int code = ExitCodeOf([] { DosReplaceFile("T.PAR", "new and longer", "WriteStationParams"); });
            // Only the folder's sync comes after the rename.
            const bool renamed = n > operations - 1;
            if (!renamed || code != 0) {
                EXPECT_EQ(code, error == EACCES ? 5 : 101);
            }
            EXPECT_EQ(ReadFileBytes("T.PAR"), renamed ? "new and longer" : "old");
            EXPECT_FALSE(FileThere("T.PAR.new"));
        }
    }
}

TEST_F(FilesTest, TemporaryCopiesAreMadeNewAndNeverThroughALink) {
    WriteFileBytes("T.PAR", "old");
    WriteFileBytes("T.PAR.new", "stale");
    DosReplaceFile("T.PAR", "new", "Write");
    EXPECT_EQ(ReadFileBytes("T.PAR"), "new");
    EXPECT_FALSE(FileThere("T.PAR.new"));
    WriteFileBytes("victim", "precious");
    for (const char* kind : {"link", "dangling link", "folder", "FIFO"}) {
        SCOPED_TRACE(kind);
        const std::string k = kind;
        if (k == "link") symlink("victim", "T.PAR.new");
        if (k == "dangling link") symlink("gone", "T.PAR.new");
        if (k == "folder") mkdir("T.PAR.new", 0755);
        if (k == "FIFO") mkfifo("T.PAR.new", 0644);
        EXPECT_EQ(ExitCodeOf([] { DosReplaceFile("T.PAR", "newer", "Write"); }), 5);
        EXPECT_EQ(RunErrorReport, "Runtime error 5 at Write (T.PAR.new)");
        EXPECT_EQ(ReadFileBytes("T.PAR"), "new");
        EXPECT_EQ(ReadFileBytes("victim"), "precious");
        EXPECT_FALSE(FileThere("gone"));
        if (k == "folder") rmdir("T.PAR.new");
        else unlink("T.PAR.new");
    }
}

// The run that held the lock removes NAME.LCK at its end, maybe just after
// this run opened it: the name then leads nowhere, and the lock is taken
// again on a file of that name rather than on the removed one.
FileCallTable SystemCalls;
int LockFileRemovals = 0;

TEST_F(FilesTest, ALockFileRemovedWhileItIsLockedIsMadeAgain) {
    SystemCalls = FileCalls;
    LockFileRemovals = 0;
    FileCalls.open = [](const std::string& path, OpenMode mode, FileHandle& file, int64_t& size) {
        const int error = SystemCalls.open(path, mode, file, size);
        if (error == 0 && mode == OpenMode::HoldOrMake && LockFileRemovals++ == 0) SystemCalls.remove(path);
        return error;
    };
    ASSERT_TRUE(DosLockContest("TEST")) << RunErrorReport;
    EXPECT_EQ(LockFileRemovals, 2);
    EXPECT_TRUE(FileThere("TEST.LCK"));
    DosUnlockContest();
    EXPECT_FALSE(FileThere("TEST.LCK"));
    FileCalls = SystemCalls;
}

TEST_F(FilesTest, MemoryThatCannotBeHadIsError203) {
    EXPECT_THROW(std::get_new_handler()(), std::bad_alloc) << "a new-handler may throw nothing else";
    EXPECT_EQ(ExitCodeOf([] { std::get_new_handler()(); }), 203);
    EXPECT_EQ(RunErrorReport, "Runtime error 203 at memory allocation");
}

TEST_F(FilesTest, TextWriterEndsLinesWithCrLf) {
    TextWriter writer;
    TextWriteLn(writer, "A");
    TextWriteLn(writer);
    TextWriteLn(writer, "B");
    EXPECT_EQ(writer.data, "A\r\n\r\nB\r\n");
}

} // namespace
