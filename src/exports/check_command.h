// `ravnlog --check CONTEST`: the log check printed as plain text, a section
// per kind of finding, one line per finding that a script can take apart.
#pragma once

#include <string>

#include "exports/log_check.h"

// The check as text: a line naming the contest, then each section's
// heading with its count, its findings each on a line that begins with the
// entry number, the time, the band and both calls ("-" for an empty one).
std::string CheckText(const LogCheck& check);

// The entry's number, UTC, band and both calls, in aligned columns.
std::string FindingHead(int entry);

// The known calls the check goes by: the folder's MASTER.SCP, else the file
// at `knownCallsPath` when one is named; a file refused is said on stderr
// and the check goes on without it.
void LoadKnownCallsForCheck(const std::string& knownCallsPath);

// Reads CONTEST.PAR and CONTEST.LOG as the report does (a contest open in
// another process is read as it stands), and the known calls: the folder's
// MASTER.SCP, else `knownCallsPath` when one is named; prints the check and
// ends with exit code 0 through DosExit.
[[noreturn]] void RunCheckCommand(const std::string& contest, const std::string& knownCallsPath);
