// `ravnlog --report CONTEST`: the contest at a glance written as CONTEST.HTM.
#pragma once

#include <string>

// Reads CONTEST.PAR and CONTEST.LOG as the exports do (a contest open in
// another process is read as it stands) and the known calls for the log
// check (the folder's MASTER.SCP, else `knownCallsPath` when one is named),
// writes CONTEST.HTM, prints its name and ends with exit code 0 through
// DosExit.
[[noreturn]] void RunReportCommand(const std::string& contest, const std::string& knownCallsPath = "");
