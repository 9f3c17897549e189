// Whole-program runs in the headless console, and the files around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "log/qso_record.h"

// A fresh folder as the current directory for the life of the object.
struct TempFolder {
    std::string path;
    std::string previous;
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

void WriteFileBytes(const std::string& name, const std::string& bytes);
std::string ReadFileBytes(const std::string& name);
bool FileThere(const std::string& name);
// Whether a journal of the current folder (NAME.jnl, which stays beside its
// file for good) still holds a record to finish.
bool AJournalHoldsARecord();

// 2024-06-01 12:00:00 UTC, the default start of a run.
int64_t DefaultStartUtc();

// Resets every piece of global state, starts the headless console with the
// key script and runs the program with the arguments; returns the exit
// code, or ScriptRanDry when the script ran out first.
int RunHeadless(const std::vector<std::string>& args, const std::string& script,
                int64_t utcMicros = DefaultStartUtc());

// A small prefix list: SP home (0 points), DL (1), G (1), OK (1), K (3),
// JA (3) and a few more; see harness.cpp.
std::string SmallPrefixList();
// .PAR contents with CR LF lines.
std::string ParText(const std::string& call = "SP9XYZ", long workTicks = 0, bool dbase = false);
// A folder ready for `ravnlog TEST`: ZOVIDA.DAT and TEST.PAR.
void PrepareContest(const std::string& name = "TEST", const std::string& call = "SP9XYZ");

// Runs an operation that may end the program; its exit code, 0 when it
// returned.
int ExitCodeOf(void (*operation)());

// The call shown on log window row `row` (1..12), and a row's text from the
// band column on, trailing blanks cut.
std::string CallOnRow(int row);
std::string LogRowText(int row);

// One log record built from the layout, field by field.
QsoRecord MakeRecord(int nr, const std::string& date, const std::string& utc, const std::string& band,
                     const std::string& call, const std::string& call2, const std::string& ctrl,
                     const std::string& mode, const std::string& mult, int points);
std::string RecordBytes(const QsoRecord& record);
// A .LOG of n entries with calls DL1AA, DL2AA, ... (20 m, CW).
std::string SampleLog(int entries);
// The text without the blanks at its end (a screen row as the eye reads it).
std::string TrimmedRight(std::string text);
