// What a power cut in the middle of an edit of a stored entry can leave on
// disk, and what the next start makes of it. Entry 8 lives at bytes 462 to
// 527 of the .LOG, across a 512-byte sector boundary, so a cut while it is
// written may leave either sector old and the other new. Its journal may be
// cut anywhere while it is written (the .LOG then not yet touched), whole
// with the .LOG in any mix, its mark wiped (in part) after the edit, or
// gone. The start leaves entry 8 wholly old or wholly new, every other
// entry as it was, and no journal holding a record.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/startup.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/file_faults.h"
#include "support/harness.h"

namespace {

constexpr std::size_t Sector = 512;

struct Edit {
    std::string before;  // the .LOG before the edit
    std::string after;   // and after it
    std::string journal; // whole, as it stands while entry 8 is written
};

const char* EditKeys = "<Up><Up><Up><Enter><Enter>9<Enter>"; // entry 8 of 10 re-completed

// The edit with every file system call from the Nth on failing.
void RunEditFailingFrom(long n) {
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(EditKeys);
    PlanFileFaults();
    FileFaults.failAt = n;
    FileFaults.persists = true;
    FileFaults.error = EIO;
    try {
        RunProgram({"TEST"});
    } catch (const ProgramEnd&) {
    }
}

// The journal is the whole one left by a run whose file system calls
// fail from the Nth on, for an N of the edit.
Edit MakeEdit() {
    Edit edit;
    PrepareContest();
    WriteFileBytes("TEST.LOG", SampleLog(10));
    edit.before = ReadFileBytes("TEST.LOG");
    EXPECT_EQ(RunHeadless({"TEST"}, EditKeys), ScriptRanDry);
    edit.after = ReadFileBytes("TEST.LOG");
    for (long n = 1; n < 400; ++n) {
        WriteFileBytes("TEST.LOG", edit.before);
        std::filesystem::remove("TEST.LOG.jnl");
        RunEditFailingFrom(n);
        if (AJournalHoldsARecord()) edit.journal = ReadFileBytes("TEST.LOG.jnl");
    }
    std::filesystem::remove("TEST.LOG.jnl");
    return edit;
}

struct Image {
    std::string name;
    std::string log;
    std::string journal; // "-": none
    bool expectNew;
};

// The .LOG with each sector of entry 8 taken from the old or the new file.
std::vector<std::string> SectorMixes(const Edit& edit) {
    const std::size_t first = 7 * 66, last = 8 * 66 - 1;
    const std::size_t sectors = last / Sector - first / Sector + 1;
    std::vector<std::string> mixes;
    for (unsigned mask = 0; mask < (1u << sectors); ++mask) {
        std::string log = edit.before;
        for (std::size_t s = 0; s < sectors; ++s) {
            if ((mask & (1u << s)) == 0) continue;
            const std::size_t from = (first / Sector + s) * Sector;
            const std::size_t to = std::min(from + Sector, log.size());
            log.replace(from, to - from, edit.after.substr(from, to - from));
        }
        mixes.push_back(log);
    }
    return mixes;
}

std::vector<Image> PowerCutImages(const Edit& edit) {
    std::vector<Image> images;
    images.push_back({"before the journal", edit.before, "-", false});
    for (std::size_t cut = 0; cut < edit.journal.size(); ++cut) {
        images.push_back({"journal cut at " + std::to_string(cut), edit.before, edit.journal.substr(0, cut), false});
        // Its length on disk before its bytes.
        std::string zeros = edit.journal.substr(0, cut) + std::string(edit.journal.size() - cut, '\0');
        images.push_back({"journal cut at " + std::to_string(cut) + ", zeros after", edit.before, zeros, false});
    }
    const std::vector<std::string> mixes = SectorMixes(edit);
    for (std::size_t m = 0; m < mixes.size(); ++m)
        images.push_back({"journal whole, sectors " + std::to_string(m), mixes[m], edit.journal, true});
    // The mark, the first 8 bytes, wiped whole or in part: the journal kept
    // for the next edit.
    for (const std::size_t wiped : {std::size_t{8}, std::size_t{3}})
        images.push_back({"journal's mark wiped up to " + std::to_string(wiped), edit.after,
                          std::string(wiped, '\0') + edit.journal.substr(wiped), true});
    images.push_back({"journal gone", edit.after, "-", true});
    return images;
}

TEST(PowerCut, AnEditIsWhollyOldOrWhollyNewAtTheNextStart) {
    TempFolder folder;
    const Edit edit = MakeEdit();
    ASSERT_EQ(edit.before.size(), 660u);
    ASSERT_NE(edit.before.substr(462, 66), edit.after.substr(462, 66));
    ASSERT_EQ(edit.before.substr(0, 462) + edit.before.substr(528), edit.after.substr(0, 462) + edit.after.substr(528));
    ASSERT_GT(edit.journal.size(), 66u) << "no journal is written before entry 8";
    const std::vector<Image> images = PowerCutImages(edit);
    // Two of the sector mixes hold entry 8 half old and half new.
    EXPECT_EQ(images.size(), 4 + 2 * edit.journal.size() + 4);
    for (const Image& image : images) {
        SCOPED_TRACE(image.name);
        WriteFileBytes("TEST.LOG", image.log);
        std::filesystem::remove("TEST.LOG.jnl");
        if (image.journal != "-") WriteFileBytes("TEST.LOG.jnl", image.journal);
        EXPECT_EQ(RunHeadless({"TEST"}, ""), ScriptRanDry) << RunErrorReport;
        EXPECT_EQ(ReadFileBytes("TEST.LOG"), image.expectNew ? edit.after : edit.before);
        EXPECT_FALSE(AJournalHoldsARecord());
    }
}

} // namespace
