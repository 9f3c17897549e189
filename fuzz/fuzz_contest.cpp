/*
 * Plays one fuzz input through the whole program in the fuzzer's own process. RunContest empties
 * the shared folder, writes the input files, resets the program's state, queues the keys and then
 * runs to the end. The clearing matters because folder and globals outlive a run.
 */
#include "fuzz_contest.h"

#include <filesystem>
#include <memory>

#include "entry/startup.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/state_resets.h"
#include "support/harness.h"

namespace {

constexpr int KeyGapMs = 100;

// Made on the first run; it goes, with everything in it, when the fuzzer ends.
void EnterFolder() {
    static const std::unique_ptr<TempFolder> folder = std::make_unique<TempFolder>();
}

// Deletes everything in the current directory, so EnterFolder must have run first.
void EmptyFolder() {
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
}

} // namespace

ContestFilesText PlainContest(int entries) {
    return {SmallPrefixList(), ParText(), SampleLog(entries)};
}

void RunContest(const ContestFilesText& files, const std::string& script,
                const std::vector<uint8_t>& keys) {
    EnterFolder();
    EmptyFolder();
    WriteFileBytes("ZOVIDA.DAT", files.prefixList);
    WriteFileBytes("TEST.PAR", files.par);
    if (!files.log.empty()) WriteFileBytes("TEST.LOG", files.log);
    ResetProgramState();
    HeadlessStart(DefaultStartUtc());
    HeadlessType(script);
    if (!keys.empty()) {
        HeadlessTypeKeys(keys, KeyGapMs);
        HeadlessTypeKeys({27}, KeyGapMs);
    }
    // Only ProgramEnd is caught here; another exception escapes to the fuzzer.
    try {
        RunProgram({"TEST"});
    } catch (const ProgramEnd&) {
    }
}

std::string BytesText(const uint8_t* data, std::size_t size) {
    // The explicit size keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(data), size);
}
