/*
 * Runs the whole program inside a test and builds the data it works on. A test makes a TempFolder,
 * which becomes the current folder, fills it with PrepareContest, and calls RunHeadless with the
 * keys to type; afterwards it looks at files, the exit code or rows of the screen. Names are taken
 * relative to the current folder, so the TempFolder has to outlive each use of them. MakeRecord,
 * RecordBytes and SampleLog make log contents as raw record bytes.
 */
#include "support/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "entry/startup.h"
#include "platform/dos.h"
#include "headless/headless.h"
#include "platform/program_end.h"
#include "platform/record_journal.h"
#include "platform/state_resets.h"

// Made new, never one that is there (std::filesystem has no mkdtemp); six
// letters and digits, as mkdtemp makes them, keep paths shown on the screen
// as long as they always were.
TempFolder::TempFolder() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        std::string name = "ravn-test-";
        // The array also holds its closing zero byte, which the `- 1` keeps out of the names.
        for (int i = 0; i < 6; ++i) name.push_back(letters[random() % (sizeof letters - 1)]);
        path = (std::filesystem::temp_directory_path() / name).string();
        // False when the folder is already there, and then another name is drawn; an error such as
        // a missing parent throws and so ends the loop.
        if (std::filesystem::create_directory(path)) break;
    }
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

TempFolder::~TempFolder() {
    // Left before it is removed, as Windows does not delete a current folder. Nested TempFolders
    // must go in reverse order, each returning to the one before.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor,
    // which would end the test program.
    std::filesystem::remove_all(path, ignored);
}

void WriteFileBytes(const std::string& name, const std::string& bytes) {
    // Binary, so that CR LF and record bytes reach the disk unchanged on Windows too.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFileBytes(const std::string& name) {
    // A file that cannot be opened gives an empty string, just as an empty file does; FileThere
    // tells the two apart.
    std::ifstream in(name, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

bool FileThere(const std::string& name) { return std::filesystem::exists(name); }

bool AJournalHoldsARecord() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().extension() != ".jnl" || !entry.is_regular_file()) continue;
        JournalEntry found;
        // Any result but NotWhole counts as a record, and the first such journal ends the search.
        if (ReadJournal(ReadFileBytes(entry.path().filename().string()), found) != JournalRead::NotWhole) return true;
    }
    return false;
}

int64_t DefaultStartUtc() { return UtcMicros(2024, 6, 1, 12, 0, 0); }

int RunHeadless(const std::vector<std::string>& args, const std::string& script, int64_t utcMicros) {
    // State left by an earlier run in the same process is cleared first; the keys go in last,
    // before the program starts reading them.
    ResetProgramState();
    HeadlessStart(utcMicros);
    HeadlessType(script);
    int code = 0;
    try {
        EndOnHeapOverflow([&] { RunProgram(args); });
    } catch (const ProgramEnd& end) {
        // The program's end arrives as an exception carrying the exit code; a plain return from
        // RunProgram leaves 0.
        code = end.code;
    }
    return code;
}

std::string SmallPrefixList() {
    // Names are padded to five columns, so the first comma stands in the same place in each entry.
    return "*# test prefix list\r\n"
           "0 SP   ,SP,SQ,SR,SN,SO,3Z,HF,\r\n"
           "1 DL   ,DL,DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DM,DN,DO,DP,DQ,DR,\r\n"
           "1 G    ,G,M,2E,\r\n"
           "1 GM   ,GM,MM,2M,\r\n"
           "1 OK   ,OK,OL,\r\n"
           "1 OH   ,OH,\r\n"
           "1 OH0  ,OH0,\r\n"
           "2 EA8  ,EA8,\r\n"
           "3 K    ,K,W,N,AA,\r\n"
           "3 VE   ,VE,VA,\r\n"
           "3 JA   ,JA,JR,\r\n";
}

std::string ParText(const std::string& call, long workTicks, bool dbase) {
    // Eight lines told apart by position alone; the empty fifth one counts.
    return call + "\r\nCW\r\nJAN KOWALSKI\r\nUL. DLUGA 1, KRAKOW\r\n\r\nSINGLE-OP\r\n" +
           std::to_string(workTicks) + "\r\n" + (dbase ? "TRUE" : "FALSE") + "\r\n";
}

void PrepareContest(const std::string& name, const std::string& call) {
    WriteFileBytes("ZOVIDA.DAT", SmallPrefixList());
    WriteFileBytes(name + ".PAR", ParText(call));
}

QsoRecord MakeRecord(int nr, const std::string& date, const std::string& utc, const std::string& band,
                     const std::string& call, const std::string& call2, const std::string& ctrl,
                     const std::string& mode, const std::string& mult, int points) {
    QsoRecord record;
    // RecordBytes copies the whole object, so bytes the assignments below do not touch must be the
    // same in every run.
    std::memset(&record, 0, sizeof record);
    char number[8];
    std::snprintf(number, sizeof number, "%4d", nr);
    record.Nr = number;
    record.Date = date;
    record.Utc = utc;
    record.Band = band;
    record.Call = call;
    record.Call2 = call2;
    record.Ctrl = ctrl;
    record.Mode = mode;
    record.Mult = mult;
    // One byte: points must lie within 0 to 255, as 300 would be stored as 44.
    record.Points = static_cast<uint8_t>(points);
    return record;
}

std::string RecordBytes(const QsoRecord& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string SampleLog(int entries) {
    std::string bytes;
    for (int i = 1; i <= entries; ++i) {
        char call[16];
        std::snprintf(call, sizeof call, "DL%dAA", i);
        char serial[8];
        // Kept to three digits: entry 7 gives 007, entry 1000 gives 000.
        std::snprintf(serial, sizeof serial, "%03d", i % 1000);
        bytes += RecordBytes(MakeRecord(i, "010624", "1200", "20 ", call, "", serial, "C", i == 1 ? "DL   " : "", 1));
    }
    return bytes;
}

std::string TrimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int ExitCodeOf(void (*operation)()) {
    try {
        // Unlike RunHeadless, nothing is reset here, so the operation works on the state the test
        // has set up.
        EndOnHeapOverflow(operation);
    } catch (const ProgramEnd& end) {
        return end.code;
    }
    return 0;
}

// Rows count from 0, so row 3 is read at 8; the padding is cut off so that a test can compare with
// the bare call.
std::string CallOnRow(int row) { return TrimmedRight(ScreenText(15, 5 + row, 14)); }

std::string LogRowText(int row) { return TrimmedRight(ScreenText(6, 5 + row, 54)); }
