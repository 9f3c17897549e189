// The prefix list a run reads: the contest folder's own ZOVIDA.DAT, else the
// installed one (named on the first start-up line), else the run stops.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/startup.h"
#include "log/log_table.h"
#include "platform/data_files.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Scores DL 3 points under the multiplier DLX, unlike the folder's list.
const std::string InstalledList = "*# installed list\r\n"
                                  "3 DLX  ,DL,\r\n";

struct InstalledPrefixListTest : ::testing::Test {
    TempFolder folder;
    std::string installed; // a data folder beside the contest folder
    void SetUp() override {
        PrepareContest();
        installed = folder.path + "/installed";
        fs::create_directories(installed);
        WriteFileBytes(installed + "/ZOVIDA.DAT", InstalledList);
    }
    void TearDown() override { ResetLogState(); }

    // A whole run with `dataFolders` as the installed data folders.
    int Run(const std::vector<std::string>& args, const std::string& script,
            const std::vector<std::string>& dataFolders) {
        ResetProgramState();
        HeadlessStart(DefaultStartUtc());
        DataFolders = dataFolders;
        HeadlessType(script);
        try {
            RunProgram(args);
        } catch (const ProgramEnd& end) {
            return end.code;
        }
        return 0;
    }
};

struct ListCase {
    const char* what;
    bool ownList;
    bool installedList;
    std::string row1, row2; // row 2: the start of the next line (the chooser covers the rest)
};

TEST_F(InstalledPrefixListTest, StartUpLinesNameTheListRead) {
    const ListCase cases[] = {
        {"own list wins", true, true, "*# test prefix list", "43 prefixes installed."},
        {"own list alone", true, false, "*# test prefix list", "43 prefixes installed."},
        {"installed list", false, true, "No ZOVIDA.DAT in this folder; using ", "*# i"},
        {"no list", false, false, "ZOVIDA.DAT - missing-program aborted..", ""},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.ownList) std::remove("ZOVIDA.DAT");
        const std::vector<std::string> folders = {folder.path + "/nothing-here",
                                                  c.installedList ? installed : folder.path + "/none"};
        // Without a contest name the start-up lines stay above the chooser.
        const int code = Run({}, "", folders);
        std::string row1 = c.row1;
        if (!c.ownList && c.installedList) row1 += installed + "/ZOVIDA.DAT";
        // An 80-column row: a longer line runs on into the next.
        const std::string top = TrimmedRight(ScreenRow(1)) +
                                (row1.size() > 80 ? TrimmedRight(ScreenRow(2)) : std::string());
        EXPECT_EQ(top.substr(0, row1.size()), row1);
        const int next = row1.size() > 80 ? 3 : 2;
        EXPECT_EQ(ScreenText(1, next, static_cast<int>(c.row2.size())), c.row2);
        EXPECT_EQ(code, c.ownList || c.installedList ? ScriptRanDry : 0);
        PrepareContest();
    }
}

TEST_F(InstalledPrefixListTest, EntriesAreScoredFromTheInstalledList) {
    std::remove("ZOVIDA.DAT");
    ASSERT_EQ(Run({"TEST"}, "dl1abc<Enter><Enter>7<Enter>", {installed}), ScriptRanDry);
    EXPECT_EQ(LogEntry(1).Mult.str(), "DLX  ");
    EXPECT_EQ(LogEntry(1).Points, 3);
    EXPECT_FALSE(FileThere("ZOVIDA.DAT")); // nothing is copied into the folder
}

} // namespace
