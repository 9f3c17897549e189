// The Win32 files: names found without regard to case in their own
// spelling, whole-file replaces that leave no copy, folders refused, and
// the contest lock against another holder of NAME.LCK.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

struct WindowsFilesTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override { HeadlessStart(DefaultStartUtc()); }
    void TearDown() override { DosUnlockContest(); }
};

TEST_F(WindowsFilesTest, NamesKeepTheirSpellingOnDisk) {
    WriteFileBytes("Test.Par", "x");
    EXPECT_TRUE(DosFileExists("TEST.PAR"));
    EXPECT_EQ(DosDiskName("test.par"), "Test.Par");
    DosReplaceFile("TEST.PAR", "new", "Write");
    EXPECT_EQ(ReadFileBytes("Test.Par"), "new");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Test.Par"}); // no .new left, the old spelling kept
}

TEST_F(WindowsFilesTest, RecordsAreWrittenInPlaceAndAStaleCopyGoes) {
    DosWriteRecord("TEST.LOG", 0, "AAAA", 4, "Write");
    DosWriteRecord("TEST.LOG", 2, "CCCC", 4, "Write");
    DosWriteRecord("TEST.LOG", 1, "BBBB", 4, "Write");
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), "AAAABBBBCCCC");
    WriteFileBytes("TEST.LOG.new", "half");
    DosRemoveStaleCopy("TEST.LOG");
    EXPECT_FALSE(FileThere("TEST.LOG.new"));
    DosCutFile("TEST.LOG", 6, "Cut");
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), "AAAABB");
}

TEST_F(WindowsFilesTest, AFolderIsRefusedAndAMissingFileIsError2) {
    std::filesystem::create_directory("TEST.LOG");
    EXPECT_EQ(ExitCodeOf([] { DosReadFile("TEST.LOG", "Read"); }), 5);
    EXPECT_EQ(ExitCodeOf([] { DosWriteRecord("TEST.LOG", 0, "A", 1, "Write"); }), 5);
    EXPECT_EQ(ExitCodeOf([] { DosReadFile("NONE.LOG", "Read"); }), 2);
    EXPECT_EQ(RunErrorReport, "Runtime error 2 at Read (NONE.LOG)");
}

TEST_F(WindowsFilesTest, TheLockRefusesAnotherHolderAndGoesWithTheLastHandle) {
    ASSERT_TRUE(DosLockContest("test"));
    ASSERT_TRUE(FileThere("TEST.LCK"));
    // Another process opens the file as this program does and asks for the lock.
    const HANDLE other = CreateFileW(L"TEST.LCK", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    EXPECT_FALSE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole));
    DosUnlockContest();
    EXPECT_TRUE(FileThere("TEST.LCK")); // the other handle still holds the file
    EXPECT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole));
    EXPECT_FALSE(DosLockContest("TEST")); // now this program is the other one
    CloseHandle(other);
    EXPECT_TRUE(DosLockContest("TEST"));
    DosUnlockContest();
    EXPECT_FALSE(FileThere("TEST.LCK"));
}

// Every file call of the lock failing in turn, as a full disk fails it:
// the start is refused, or the contest is locked; never opened unlocked.
TEST_F(WindowsFilesTest, ALockFileThatCannotBeMadeRefusesTheStart) {
    bool refused = false;
    for (long at = 1;; ++at) {
        DosUnlockContest();
        PlanFileFaults();
        FileFaults.failAt = at;
        FileFaults.error = ENOSPC;
        RunErrorReport.clear();
        bool locked = false;
        const int code = ExitCodeOf([] { (void)DosLockContest("TEST"); });
        if (code == 0) locked = FileThere("TEST.LCK");
        const bool reached = FileFaults.operations >= at;
        PlanFileFaults();
        if (!reached) break;
        EXPECT_TRUE(code != 0 || locked) << "call " << at << " failing left the contest open unlocked";
        if (code == 2) {
            EXPECT_EQ(RunErrorReport.rfind("ravnlog: the contest TEST cannot be locked against a second run: TEST.LCK "
                                           "cannot be ", 0), 0u) << RunErrorReport;
            refused = refused || RunErrorReport.ends_with("TEST.LCK cannot be made (disk full)");
        }
    }
    EXPECT_TRUE(refused);
}

} // namespace
