// The journal of an edit of an old entry (TEST.LOG.jnl) as every run that
// settles a contest meets it: the logger, the exports, the report, the
// check and the repair. A journal that is not played is named, dropped, and the .LOG is
// left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "entry/startup.h"
#include "exports/check_command.h"
#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "exports/report_command.h"
#include "headless/headless.h"
#include "log/log_repair.h"
#include "platform/program_end.h"
#include "platform/record_journal.h"
#include "platform/state_resets.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

enum class Command { Logger, Export, Report, Check, Repair };
const Command Commands[] = {Command::Logger, Command::Export, Command::Report, Command::Check, Command::Repair};

const char* NameOf(Command command) {
    switch (command) {
    case Command::Logger: return "logger";
    case Command::Export: return "export";
    case Command::Report: return "report";
    case Command::Check: return "check";
    case Command::Repair: break;
    }
    return "repair";
}

struct Outcome {
    int code = 0;
    std::string said;   // on standard error
    std::string screen; // the 25 rows, as they are, one after the other
};

// The run of `command` on TEST, the logger typing `keys`, with the faults
// planned.
Outcome RunCommand(Command command, const std::string& keys = "", const FileFaultPlan& faults = {}) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(keys);
    PlanFileFaults(faults);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Outcome run;
    try {
        EndOnHeapOverflow([&] {
            if (command == Command::Logger) RunProgram({"TEST"});
            if (command == Command::Export) RunExportCommand("cabrillo", "TEST");
            if (command == Command::Report) RunReportCommand("TEST");
            if (command == Command::Check) RunCheckCommand("TEST", "");
            if (command == Command::Repair) RunRepairCommand("TEST", WrittenFileExtensions());
        });
    } catch (const ProgramEnd& end) {
        run.code = end.code;
    }
    ::testing::internal::GetCapturedStdout();
    run.said = ::testing::internal::GetCapturedStderr();
    for (int row = 1; row <= 25; ++row) run.screen += ScreenRow(row);
    return run;
}

struct EditJournalTest : ::testing::Test {
    TempFolder folder;
    const std::string log = SampleLog(10);
    void SetUp() override { PrepareContest(); }
};

// Every run names a journal it drops, each after `prepare` has made the
// folder: the logger on its start-up lines, waiting for a key before the
// main screen, the others on standard error.
void ExpectNamed(Command command, const std::function<void()>& prepare, const std::string& note) {
    SCOPED_TRACE(NameOf(command));
    prepare();
    const Outcome run = RunCommand(command);
    if (command == Command::Logger) {
        EXPECT_EQ(run.code, ScriptRanDry) << RunErrorReport;
        EXPECT_NE(run.screen.find(note + " "), std::string::npos) << ScreenDump();
        EXPECT_NE(run.screen.find("Press a key to go on."), std::string::npos) << ScreenDump();
        EXPECT_EQ(run.screen.find("BAND"), std::string::npos) << "the main screen came at once";
        prepare();
        EXPECT_EQ(RunCommand(command, "<Enter>").code, ScriptRanDry) << RunErrorReport;
        EXPECT_EQ(CallOnRow(10), "DL10AA");
    } else {
        EXPECT_EQ(run.code, 0) << RunErrorReport;
        EXPECT_EQ(run.said, "ravnlog: " + note + "\n");
    }
}

// What a journal dropped or played leaves: at most the journal of one
// record, holding none to finish.
void ExpectNoRecordToFinish() {
    EXPECT_FALSE(AJournalHoldsARecord());
    if (FileThere("TEST.LOG.jnl")) {
        EXPECT_EQ(std::filesystem::file_size("TEST.LOG.jnl"), JournalSize(66));
    }
}

// A journal larger than that of one record is none of ours, and is never
// read: a sparse one of 64 GiB ended every start with the heap's run-time
// error.
TEST_F(EditJournalTest, AJournalLargerThanOneRecordsIsNamedAndNeverRead) {
    for (const uint64_t size : {uint64_t{64} << 30, uint64_t{1} << 20}) {
        for (const Command command : Commands) {
            SCOPED_TRACE(std::to_string(size) + " bytes");
            const auto prepare = [&] {
                WriteFileBytes("TEST.LOG", log);
                WriteFileBytes("TEST.LOG.jnl", "");
                std::filesystem::resize_file("TEST.LOG.jnl", size);
            };
            ExpectNamed(command, prepare, "TEST.LOG.jnl holds " + std::to_string(size) +
                                     " bytes, more than the journal of a record of TEST.LOG (172): no journal of "
                                     "ravnlog's, dropped; TEST.LOG left as it was");
            ExpectNoRecordToFinish();
            EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
        }
    }
}

// The journal as the first version wrote it: the place, the size, the
// record and an FNV-1a checksum of them, numbers of 8 bytes little-endian.
std::string EarlierJournal(uint64_t offset, const std::string& record) {
    std::string image = "RAVNJNL1";
    for (const uint64_t number : {offset, uint64_t{record.size()}})
        for (int i = 0; i < 8; ++i) image += static_cast<char>((number >> (8 * i)) & 0xFF);
    image += record;
    uint64_t sum = 14695981039346656037ULL;
    for (const char c : image) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    for (int i = 0; i < 8; ++i) image += static_cast<char>((sum >> (8 * i)) & 0xFF);
    return image;
}

std::string Entry(int nr, const std::string& call) {
    return RecordBytes(MakeRecord(nr, "010624", "1300", "20 ", call, "", "009", "C", "", 1));
}

// A whole journal is played only where it fits the .LOG: a record of 66
// bytes at a record's place inside the file, the file of the size it had
// when the journal was written, and at that place the old record, the new
// one or a mix of the two. Any other (another contest's journal left under
// this name, one made by hand, one the first version wrote, which tells
// nothing of its file) is named and dropped, and the .LOG left as it was.
// Each once overwrote entries: at byte 0 for an offset of 2^64 - 10 (the
// bounds check overflowed), entries 2 and 3 torn for one at byte 100, ten
// entries for a record of 660 bytes.
TEST_F(EditJournalTest, AJournalThatDoesNotFitTheLogIsNamedAndNeverPlayed) {
    const std::string entry3 = log.substr(2 * 66, 66);
    const std::string edited3 = Entry(3, "SP1NEW");
    const auto journal = [&](uint64_t offset, uint64_t fileSize, const std::string& old, const std::string& record) {
        return JournalImage(JournalEntry{offset, fileSize, old, record});
    };
    const std::string prefix = "TEST.LOG.jnl is no journal of TEST.LOG (";
    const std::string suffix = "): dropped unplayed, TEST.LOG left as it was";
    const std::string earlier = "TEST.LOG.jnl, left by an earlier version of ravnlog, does not tell the file it "
                                "belongs to: dropped unplayed, TEST.LOG left as it was (its ";
    const struct {
        const char* what;
        std::string journal;
        std::string note;
    } cases[] = {
        {"an offset of 2^64 - 10", journal(~uint64_t{0} - 9, 660, entry3, edited3),
         prefix + "its record is at byte 18446744073709551606, no record's place" + suffix},
        {"a record's place past 2^64 - 66", journal(18446744073709551600ULL, 660, entry3, edited3),
         prefix + "its record is beyond the end of TEST.LOG" + suffix},
        {"at byte 100", journal(100, 660, log.substr(100, 66), edited3),
         prefix + "its record is at byte 100, no record's place" + suffix},
        {"entry 11 of 10", journal(660, 660, entry3, Entry(11, "SP1NEW")),
         prefix + "its record is beyond the end of TEST.LOG" + suffix},
        {"a record of 4 bytes", journal(0, 660, "abcd", "wxyz"),
         prefix + "its record is of 4 bytes, those of TEST.LOG of 66" + suffix},
        {"a record of 660 bytes", journal(0, 660, log, std::string(660, 'x')),
         "TEST.LOG.jnl holds 1360 bytes, more than the journal of a record of TEST.LOG (172): no journal of "
         "ravnlog's, dropped; TEST.LOG left as it was"},
        {"a .LOG of another size", journal(2 * 66, 726, entry3, edited3),
         prefix + "it was written when TEST.LOG held 726 bytes, not 660" + suffix},
        {"another contest's", journal(2 * 66, 660, Entry(3, "G3OLD"), Entry(3, "G3NEW")),
         prefix + "its record 3 is neither the one it replaces nor the one it holds" + suffix},
        {"the first version's, an offset of 2^64 - 10", EarlierJournal(~uint64_t{0} - 9, edited3),
         earlier + "byte 18446744073709551606 may be torn)"},
        {"the first version's, at byte 100", EarlierJournal(100, edited3), earlier + "byte 100 may be torn)"},
        {"the first version's, a record of 660 bytes", EarlierJournal(0, std::string(660, 'x')),
         "TEST.LOG.jnl holds 692 bytes, more than the journal of a record of TEST.LOG (172): no journal of "
         "ravnlog's, dropped; TEST.LOG left as it was"},
        {"the first version's, another contest's", EarlierJournal(2 * 66, Entry(3, "G3NEW")),
         earlier + "record 3 may be torn)"},
    };
    for (const auto& c : cases) {
        for (const Command command : Commands) {
            SCOPED_TRACE(c.what);
            const auto prepare = [&] {
                WriteFileBytes("TEST.LOG", log);
                WriteFileBytes("TEST.LOG.jnl", c.journal);
            };
            ExpectNamed(command, prepare, c.note);
            ExpectNoRecordToFinish();
            EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
        }
    }
    // Without a .LOG there is nothing it could be played on.
    std::remove("TEST.LOG");
    WriteFileBytes("TEST.LOG.jnl", journal(2 * 66, 660, entry3, edited3));
    EXPECT_EQ(RunCommand(Command::Report).said, "ravnlog: " + prefix + "there is no TEST.LOG" + suffix + "\n");
    ExpectNoRecordToFinish();
    EXPECT_FALSE(FileThere("TEST.LOG"));
}

// The journal of this .LOG is played on its record whether the write was
// cut off before it, half-way through or after it, and on no other.
TEST_F(EditJournalTest, TheJournalOfThisLogIsPlayed) {
    const std::string entry3 = log.substr(2 * 66, 66);
    const std::string edited3 = Entry(3, "SP1NEW");
    const std::string edited = log.substr(0, 2 * 66) + edited3 + log.substr(3 * 66);
    for (const std::size_t written : {std::size_t{0}, std::size_t{30}, std::size_t{66}}) {
        for (const Command command : Commands) {
            SCOPED_TRACE(std::string(NameOf(command)) + ", " + std::to_string(written) + " bytes written");
            std::string cut = edited;
            cut.replace(2 * 66 + written, 66 - written, entry3.substr(written));
            WriteFileBytes("TEST.LOG", cut);
            WriteFileBytes("TEST.LOG.jnl", JournalImage(JournalEntry{2 * 66, 660, entry3, edited3}));
            const Outcome run = RunCommand(command);
            EXPECT_EQ(run.code, command == Command::Logger ? ScriptRanDry : 0) << RunErrorReport;
            EXPECT_EQ(run.said, "");
            EXPECT_EQ(ReadFileBytes("TEST.LOG"), edited);
            ExpectNoRecordToFinish();
        }
    }
}

// An edit of an old entry takes no new room: the logger keeps the journal
// beside the .LOG from the contest's opening, its bytes given room, and
// writes it in place. On a disk with no room left, or (where a folder's
// lock file need not be made, not on Windows) no inodes, an edit goes
// through where a new entry cannot be added; it once ended the run with
// "Runtime error 101 at SaveEntry (TEST.LOG)" and the edit lost. Without a
// journal kept, or where even its write in place fails, the edit fails
// naming the journal and leaves the .LOG as it was.
TEST_F(EditJournalTest, AnEditTakesNoNewRoom) {
    const std::string editKeys = "<Up><Up><Up><Enter><Enter>9<Enter>"; // entry 8 of 10
    WriteFileBytes("TEST.LOG", log);
    ASSERT_EQ(RunCommand(Command::Logger, editKeys).code, ScriptRanDry) << RunErrorReport;
    const std::string edited = ReadFileBytes("TEST.LOG");
    ASSERT_NE(edited, log);
    std::remove("TEST.LOG.jnl");

    // The opening keeps it.
    WriteFileBytes("TEST.LOG", log);
    ASSERT_EQ(RunCommand(Command::Logger).code, ScriptRanDry) << RunErrorReport;
    ASSERT_TRUE(FileThere("TEST.LOG.jnl"));
    EXPECT_EQ(std::filesystem::file_size("TEST.LOG.jnl"), JournalSize(66));

    FileFaultPlan noRoom;
    noRoom.diskFull = true;
    FileFaultPlan noInodes = noRoom;
    noInodes.noNewFiles = true;
    FileFaultPlan journalFull;
    journalFull.failFile = "TEST.LOG.jnl";
    const struct {
        const char* what;
        const FileFaultPlan& faults;
    } full[] = {
        {"no room", noRoom},
#ifndef _WIN32
        {"no room, no inodes", noInodes},
#endif
    };
    for (const auto& c : full) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("TEST.LOG", log);
        EXPECT_EQ(RunCommand(Command::Logger, editKeys, c.faults).code, ScriptRanDry) << RunErrorReport;
        EXPECT_EQ(ReadFileBytes("TEST.LOG"), edited);
        EXPECT_FALSE(AJournalHoldsARecord());
        EXPECT_EQ(RunCommand(Command::Logger, "dl9zz<Enter><Enter>7<Enter>", c.faults).code, 101);
        EXPECT_EQ(RunErrorReport, "Runtime error 101 at SaveEntry (TEST.LOG)");
        EXPECT_EQ(ReadFileBytes("TEST.LOG"), edited);
    }

    const struct {
        const char* what;
        bool kept;
        const FileFaultPlan& faults;
    } failing[] = {{"no journal kept, no room", false, noRoom}, {"the journal's write fails", true, journalFull}};
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("TEST.LOG", log);
        if (!c.kept) std::remove("TEST.LOG.jnl");
        EXPECT_EQ(RunCommand(Command::Logger, editKeys, c.faults).code, 101);
        EXPECT_EQ(RunErrorReport, "Runtime error 101 at SaveEntry (TEST.LOG.jnl)");
        EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
        EXPECT_FALSE(AJournalHoldsARecord());
        EXPECT_EQ(RunCommand(Command::Logger).code, ScriptRanDry) << RunErrorReport;
        EXPECT_EQ(ReadFileBytes("TEST.LOG"), log);
    }
}

} // namespace
