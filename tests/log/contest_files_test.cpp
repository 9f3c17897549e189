// The contest a run may work on: names from the command line, one process
// per contest, temporary copies left by a crash, files that are no files,
// and the repair of a torn .LOG.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "entry/startup.h"
#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "exports/report_command.h"
#include "log/contest_files.h"
#include "log/log_repair.h"
#include "log/log_file.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

std::set<std::string> FolderNames(const std::string& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// An end without the screen, as main() runs the exports and the repair:
// the exit code and what went to standard output.
std::pair<int, std::string> RunCommand(const std::function<void()>& command) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    ::testing::internal::CaptureStdout();
    int code = 1000;
    try {
        command();
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    return {code, ::testing::internal::GetCapturedStdout()};
}

// The contest runs in contest/ inside the test's own folder, so that a name
// that reached outside would still write only into the test's folder.
struct ContestFilesTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        std::filesystem::create_directory("contest");
        std::filesystem::current_path("contest");
        PrepareContest();
    }
    void TearDown() override {
        ResetProgramState();
        HeadlessStart(DefaultStartUtc());
        std::filesystem::current_path(folder.path);
    }
};

TEST_F(ContestFilesTest, NamesTheChooserWouldRefuseAreRefusedBeforeAnythingIsWritten) {
    WriteFileBytes("../X.PAR", "outside");
    for (const char* name : {"../x", "", "a/b", "/tmp/x", "a b", ".hidden", "ab.c", "x?", "*"}) {
        SCOPED_TRACE(name);
        const std::string message = std::string("ravnlog: \"") + name +
                                    "\" is not a contest name (its first 8 characters are used; none may be "
                                    "a blank or one of ( ) * + , . / : ; < = > ? [ \\ ])";
        EXPECT_EQ(RunHeadless({name}, "SP9XYZ<Enter>"), 2);
        EXPECT_EQ(RunErrorReport, message);
        EXPECT_EQ(RunCommand([&] { RunExportCommand("cabrillo", name); }), std::make_pair(2, std::string()));
        EXPECT_EQ(RunErrorReport, message);
        EXPECT_EQ(RunCommand([&] { RunRepairCommand(name, WrittenFileExtensions()); }),
                  std::make_pair(2, std::string()));
        EXPECT_EQ(RunErrorReport, message);
        EXPECT_EQ(FolderNames(), (std::set<std::string>{"TEST.PAR", "ZOVIDA.DAT"}));
        EXPECT_EQ(FolderNames(".."), (std::set<std::string>{"X.PAR", "contest"}));
    }
    EXPECT_EQ(ReadFileBytes("../X.PAR"), "outside");
}

TEST_F(ContestFilesTest, LongNamesAreCutToEightAsTheChooserCutsThem) {
    EXPECT_EQ(ContestNameFromArgument("winter2024log"), "WINTER20");
    EXPECT_EQ(ContestArgumentProblem("winter2024log"), "");
    // The prompt keeps the first 8 characters and checks those alone.
    EXPECT_EQ(ContestArgumentProblem("abcdefgh.PAR"), "");
    EXPECT_NE(ContestArgumentProblem("abcdefg.PAR"), "");
}

// A second process on the contest holds the lock: here another open file
// description of the lock file, which conflicts just as another process's.
TEST_F(ContestFilesTest, AContestOpenElsewhereIsRefusedBeforeAnythingIsWritten) {
    std::remove("TEST.PAR"); // a new contest: the setup form would write it
    WriteFileBytes("TEST.LOG", SampleLog(2));
    const int other = open("TEST.LCK", O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    const std::string message = "ravnlog: the contest TEST is open elsewhere; close it there first";
    for (const char* name : {"TEST", "test"}) {
        EXPECT_EQ(RunHeadless({name}, "SP9XYZ<Enter>"), 2);
        EXPECT_EQ(RunErrorReport, message);
        EXPECT_EQ(RunCommand([&] { RunExportCommand("adif", name); }), std::make_pair(2, std::string()));
        EXPECT_EQ(RunErrorReport, message);
        EXPECT_EQ(RunCommand([&] { RunRepairCommand(name, WrittenFileExtensions()); }),
                  std::make_pair(2, std::string()));
        EXPECT_EQ(RunErrorReport, message);
    }
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"TEST.LCK", "TEST.LOG", "ZOVIDA.DAT"}));
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), SampleLog(2));
    close(other);
    // With the other process gone the lock file left behind blocks nothing.
    WriteFileBytes("TEST.PAR", ParText());
    EXPECT_EQ(RunCommand([] { RunExportCommand("adif", "test"); }).first, 0);
}

TEST_F(ContestFilesTest, TheLockIsHeldForTheRunAndGivenBackAtItsEnd) {
    EXPECT_EQ(RunHeadless({"TEST"}, "dl1abc<Enter><Enter>7<Enter>"), ScriptRanDry);
    const int other = open("TEST.LCK", O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0); // still held while the program waits for a key
    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-X>y"), 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0); // the quit gave it back
    EXPECT_FALSE(FileThere("TEST.LCK"));            // and took the file away
    close(other);
    EXPECT_EQ(ReadFileBytes("TEST.LOG").size(), 66u);
}

// A .LOG or a .LCK that is a link, to a file or to nothing, refuses every
// start, saying so, where it once ended it with "Runtime error 5 at
// LockContest (TEST.LOG)". The start leaves nothing it made (a TEST.LCK
// left behind is what another user takes for a running contest), nor does
// one refused for a folder without locks; what a link leads to is never
// touched.
TEST_F(ContestFilesTest, AStartRefusedAtTheLockSaysWhyAndLeavesNothing) {
    WriteFileBytes("elsewhere.LOG", SampleLog(2));
    const std::string never = ", and a contest's files are never written through one: ";
    const struct {
        const char* link;
        const char* target;
        std::string message;
    } cases[] = {
        {"TEST.LOG", "elsewhere.LOG", "ravnlog: TEST.LOG is a link" + never + "put the file it leads to in its place"},
        {"TEST.LOG", "gone.LOG", "ravnlog: TEST.LOG is a link that leads nowhere" + never +
                                     "remove it, or put the file in its place"},
        {"TEST.LCK", "elsewhere.LOG", "ravnlog: TEST.LCK is a link" + never + "put the file it leads to in its place"},
        {"TEST.LCK", "gone.LCK", "ravnlog: TEST.LCK is a link that leads nowhere" + never +
                                     "remove it, or put the file in its place"},
    };
    const std::function<void()> commands[] = {
        [] { RunProgram({"TEST"}); }, [] { RunExportCommand("adif", "TEST"); }, [] { RunReportCommand("TEST"); },
        [] { RunRepairCommand("TEST", WrittenFileExtensions()); }};
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.target, c.link);
        const std::set<std::string> before = FolderNames();
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(c.link) + " -> " + c.target);
            EXPECT_EQ(RunCommand(command).first, 2);
            EXPECT_EQ(RunErrorReport, c.message);
            EXPECT_EQ(FolderNames(), before);
            EXPECT_EQ(ReadFileBytes("elsewhere.LOG"), SampleLog(2));
        }
        std::filesystem::remove(c.link);
    }
    std::filesystem::remove("elsewhere.LOG");
    const std::set<std::string> before = FolderNames();
    for (const auto& command : commands) {
        static std::function<void()> Command;
        Command = command;
        EXPECT_EQ(RunCommand([] {
                      FileFaultPlan noLocks;
                      noLocks.failAt = 1;
                      noLocks.persists = true;
                      noLocks.error = ENOLCK;
                      noLocks.onlyCall = FileCall::Lock;
                      PlanFileFaults(noLocks);
                      Command();
                  }).first,
                  2);
        EXPECT_EQ(RunErrorReport.rfind("ravnlog: the contest TEST cannot be locked against a second run: ", 0), 0u)
            << RunErrorReport;
        EXPECT_EQ(FolderNames(), before);
    }
}

// Whatever an interrupted run left as NAME.new or as the journal NAME.LOG.jnl
// (a file, a link, a FIFO) goes at the start, a link itself and never what
// it leads to, so that the quit can write its new files; a folder there
// refuses the start and is named. The journal the logger keeps in its place
// is a file of its own, holding no record.
TEST_F(ContestFilesTest, StaleTemporaryCopiesGoAtTheStartAndLinksAreNeverFollowed) {
    WriteFileBytes("OTHER.LOG.new", "another contest's");
    WriteFileBytes("victim", "precious");
    EXPECT_EQ(RunHeadless({"TEST"}, "dl1abc<Enter><Enter>7<Enter>"), ScriptRanDry);
    const std::string log = ReadFileBytes("TEST.LOG");
    for (const char* stale : {"TEST.LOG.new", "TEST.PAR.new", "test.adi.new", "TEST.CBR.new", "TEST.LOG.jnl"}) {
        for (const char* kind : {"file", "link", "dangling link", "FIFO"}) {
            SCOPED_TRACE(std::string(stale) + " " + kind);
            std::filesystem::remove(stale);
            const std::string k = kind;
            if (k == "file") WriteFileBytes(stale, "half a file");
            if (k == "link") std::filesystem::create_symlink("victim", stale);
            if (k == "dangling link") std::filesystem::create_symlink("gone", stale);
            if (k == "FIFO") {
                ASSERT_EQ(mkfifo(stale, 0644), 0);
            }
            EXPECT_EQ(RunHeadless({"TEST"}, "ADIF<Enter><Alt-X>y"), 0) << RunErrorReport;
            EXPECT_EQ(FolderNames(), (std::set<std::string>{"OTHER.LOG.new", "TEST.ADI", "TEST.LOG", "TEST.LOG.jnl",
                                                             "TEST.PAR", "ZOVIDA.DAT", "victim"}));
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("TEST.LOG.jnl")));
            EXPECT_FALSE(AJournalHoldsARecord());
            EXPECT_EQ(ReadFileBytes("victim"), "precious");
            EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
            std::remove("TEST.ADI");
        }
    }
    ASSERT_EQ(mkdir("TEST.LOG.new", 0755), 0);
    const std::string par = ReadFileBytes("TEST.PAR");
    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-X>y"), 2);
    EXPECT_EQ(RunErrorReport, "ravnlog: TEST.LOG.new is a folder, where the new copy of TEST.LOG is written "
                              "whenever it is saved whole; move it away first");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"OTHER.LOG.new", "TEST.LOG", "TEST.LOG.jnl", "TEST.LOG.new",
                                                     "TEST.PAR", "ZOVIDA.DAT", "victim"}));
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
    EXPECT_EQ(ReadFileBytes("TEST.PAR"), par);
    rmdir("TEST.LOG.new");
    // So for the journal of an edit.
    std::remove("TEST.LOG.jnl");
    ASSERT_EQ(mkdir("TEST.LOG.jnl", 0755), 0);
    EXPECT_EQ(RunHeadless({"TEST"}, "<Alt-X>y"), 2);
    EXPECT_EQ(RunErrorReport, "ravnlog: TEST.LOG.jnl is a folder, where a record of TEST.LOG is kept while it is "
                              "rewritten; move it away first");
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
}

// A FIFO would block an open for reading until a writer came; a folder or a
// FIFO is refused at once with error 5.
TEST_F(ContestFilesTest, FilesThatAreNoRegularFilesAreRefusedAndNeverWaitedOn) {
    const struct {
        const char* name;
        const char* place;
    } cases[] = {{"ZOVIDA.DAT", "LoadPrefixTable"}, {"TEST.PAR", "ReadStationParams"}, {"TEST.LOG", "LoadLog"}};
    for (const auto& c : cases) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fifo ? " FIFO" : " folder"));
            const std::string kept = ReadFileBytes(c.name);
            std::remove(c.name);
            ASSERT_EQ(fifo ? mkfifo(c.name, 0644) : mkdir(c.name, 0755), 0);
            EXPECT_EQ(RunHeadless({"TEST"}, "dl1abc<Enter><Enter>7<Enter>"), 5);
            EXPECT_EQ(RunErrorReport, std::string("Runtime error 5 at ") + c.place + " (" + c.name + ")");
            std::filesystem::remove(c.name);
            if (!kept.empty()) WriteFileBytes(c.name, kept);
        }
    }
    // A FIFO where the first entry would create the log.
    ASSERT_EQ(mkfifo("TEST.LOG", 0644), 0);
    std::filesystem::rename("TEST.LOG", "FIFO");
    EXPECT_EQ(RunHeadless({"TEST"}, ""), ScriptRanDry);
    std::filesystem::rename("FIFO", "TEST.LOG");
    EXPECT_EQ(ExitCodeOf([] { SaveEntry(1); }), 5);
    EXPECT_EQ(RunErrorReport, "Runtime error 5 at SaveEntry (TEST.LOG)");
}

TEST_F(ContestFilesTest, RepairKeepsTheTornFileAsideAndCutsItToWholeRecords) {
    const std::string torn = SampleLog(3) + std::string(10, 'z');
    WriteFileBytes("TEST.LOG", torn);
    // The start refuses it, leaves it as it is, and says what to do.
    EXPECT_EQ(RunHeadless({"TEST"}, ""), 100);
    EXPECT_EQ(RunErrorReport, "Runtime error 100 at LoadLog (TEST.LOG)\n"
                              "The last record of TEST.LOG is torn: ravnlog --repair TEST keeps a copy and cuts "
                              "the file to whole records");
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), torn);

    WriteFileBytes("TEST.LOG.torn", "an earlier copy");
    EXPECT_EQ(RunCommand([] { RunRepairCommand("test", WrittenFileExtensions()); }),
              std::make_pair(0, std::string("TEST.LOG: 10 bytes of a torn last record removed, 3 whole records "
                                            "kept; the file as it was is in TEST.LOG.torn2\n")));
    EXPECT_EQ(ReadFileBytes("TEST.LOG"), SampleLog(3));
    EXPECT_EQ(ReadFileBytes("TEST.LOG.torn2"), torn);
    EXPECT_EQ(ReadFileBytes("TEST.LOG.torn"), "an earlier copy");

    EXPECT_EQ(RunCommand([] { RunRepairCommand("TEST", WrittenFileExtensions()); }),
              std::make_pair(0, std::string("TEST.LOG holds 3 whole records: nothing to repair\n")));
    EXPECT_FALSE(FileThere("TEST.LOG.torn3"));
    EXPECT_EQ(RunHeadless({"TEST"}, ""), ScriptRanDry);
    EXPECT_EQ(Log.NextIndex, 4);

    std::remove("TEST.LOG");
    EXPECT_EQ(RunCommand([] { RunRepairCommand("TEST", WrittenFileExtensions()); }),
              std::make_pair(2, std::string()));
    EXPECT_EQ(RunErrorReport, "Runtime error 2 at RepairLog (TEST.LOG)");
}

} // namespace
