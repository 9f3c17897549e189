// The exports' table against what reads it: every row's command word
// writes at the keys the very file `--export WORD` writes for a script, the
// stale copies of every file written whole go whichever way a contest is
// settled, and the man page and the README name every row.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "exports/report_command.h"
#include "exports/report_page.h"
#include "headless/headless.h"
#include "log/log_repair.h"
#include "log/qso_record.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

// Runs an export, the report or the repair as main() would, standard
// output and error taken away; its exit code.
template <typename Run>
int RunScript(Run run) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = 1000;
    try {
        run();
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    ResetProgramState();
    return code;
}

// A contest of home and foreign stations on two bands, so that the score
// and the records are not trivial.
std::string StoredLog() {
    return RecordBytes(MakeRecord(1, "010624", "1200", "20 ", "DL1ABC", "DL2BB", "005", "S", "DL   ", 1)) +
           RecordBytes(MakeRecord(2, "010624", "1201", "20 ", "SP9ABC", "OK1RZ", "B", "S", "B", 3)) +
           RecordBytes(MakeRecord(3, "010624", "1202", "40 ", "OK1AB", "SP9AA", "012", "C", "OK   ", 1));
}

TEST(ExportFormats, EveryCommandWordWritesWhatTheScriptGets) {
    for (const ExportFormat& format : ExportFormats()) {
        SCOPED_TRACE(std::string(format.Word));
        TempFolder folder;
        PrepareContest();
        WriteFileBytes("TEST.LOG", StoredLog());
        const std::string file = "TEST" + std::string(format.Extension);
        // Enter answers whatever the export asks the operator.
        EXPECT_EQ(RunHeadless({"TEST"}, std::string(format.Command.Word) + "<Enter>" +
                                            "<Enter><Enter><Enter><Enter><Enter>"),
                  ScriptRanDry);
        // A note is cut to 35 characters and shown in capitals.
        const std::string note = " " + UpperText((std::string(format.Command.Note) + file + " !").substr(0, 35));
        EXPECT_EQ(ScreenText(14, format.Command.NoteRow, static_cast<int>(note.size())), note);
        const std::string typed = ReadFileBytes(file);
        EXPECT_FALSE(typed.empty());
        std::remove(file.c_str());
        ASSERT_EQ(RunScript([&] { RunExportCommand(std::string(format.Word), "test"); }), 0);
        EXPECT_EQ(ReadFileBytes(file), typed);
        EXPECT_EQ(FindExportFormat(format.Word), &format);
    }
    EXPECT_EQ(FindExportFormat("ADIF"), nullptr); // the format words are lower case
}

TEST(ExportFormats, WordsAndFilesAreOneARow) {
    std::set<std::string_view> words, extensions{".PAR", ".LOG", ReportExtension}, commandWords;
    for (const ExportFormat& format : ExportFormats()) {
        EXPECT_TRUE(words.insert(format.Word).second) << format.Word;
        EXPECT_TRUE(extensions.insert(format.Extension).second) << format.Extension;
        EXPECT_TRUE(commandWords.insert(format.Command.Word).second) << format.Command.Word;
    }
    std::vector<std::string_view> written;
    for (const ExportFormat& format : ExportFormats()) written.push_back(format.Extension);
    written.push_back(ReportExtension);
    EXPECT_EQ(std::vector<std::string_view>(WrittenFileExtensions().begin(), WrittenFileExtensions().end()),
              written);
}

// A copy that an interrupted run left of any file written whole goes
// whichever way the contest is settled: the logger's start, an export, the
// report and the repair.
TEST(ExportFormats, StaleCopiesOfEveryWrittenFileGoWheneverTheContestIsSettled) {
    const struct {
        const char* way;
        void (*run)();
    } ways[] = {
        {"start", [] { RunHeadless({"TEST"}, ""); }},
        {"export", [] { RunScript([] { RunExportCommand("adif", "TEST"); }); }},
        {"report", [] { RunScript([] { RunReportCommand("TEST"); }); }},
        {"repair", [] { RunScript([] { RunRepairCommand("TEST", WrittenFileExtensions()); }); }},
    };
    for (const auto& way : ways) {
        TempFolder folder;
        PrepareContest();
        WriteFileBytes("TEST.LOG", StoredLog());
        for (const std::string_view extension : WrittenFileExtensions())
            WriteFileBytes("TEST" + std::string(extension) + ".new", "half a file");
        way.run();
        for (const std::string_view extension : WrittenFileExtensions())
            EXPECT_FALSE(FileThere("TEST" + std::string(extension) + ".new")) << way.way << " " << extension;
    }
}

// The man page and the README are written by hand: each must name every
// export's format word, file and command word.
TEST(ExportFormats, TheManPageAndTheReadmeNameEveryExport) {
    for (const char* document : {RAVN_SOURCE_DIR "/man/ravnlog.1", RAVN_SOURCE_DIR "/README.md"}) {
        const std::string text = ReadFileBytes(document);
        ASSERT_FALSE(text.empty()) << document;
        for (const ExportFormat& format : ExportFormats())
            for (const std::string_view word : {format.Word, format.Extension, format.Command.Word})
                EXPECT_NE(text.find(word), std::string::npos) << document << " does not name " << word;
    }
}

} // namespace
