// `ravnlog --export FORMAT CONTEST`: an export without the screen.
#pragma once

#include <string>

// Reads CONTEST.PAR and CONTEST.LOG, computes the score as the statistics
// panel would, writes the file of the export whose word is `word` (one of
// the table's: the command line is checked first) for a script, prints the
// file's name and ends with exit code 0 through DosExit.
[[noreturn]] void RunExportCommand(const std::string& word, const std::string& contest);

// The settled contest read by the road of start-up: counters cleared, slots
// numbered, the parameters read, the stored entries counted in, and the
// totals set as the statistics panel has them.
void ReadStoredContest();
// A script gets the news the screen shows as "log full (+N on disk)":
// "ravnlog: log full: N entries on disk not <missingFrom>" on stderr.
void WarnOfUnloadedEntries(const char* missingFrom);
