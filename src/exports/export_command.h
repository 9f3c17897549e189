// `ravnlog --export cabrillo|adif CONTEST`: an export without the screen.
#pragma once

#include <string>

// Reads CONTEST.PAR and CONTEST.LOG, computes the score as the statistics
// panel would, writes CONTEST.CBR (empty dialog answers) or CONTEST.ADI,
// prints the file's name and ends with exit code 0 through DosExit.
[[noreturn]] void RunExportCommand(const std::string& kind, const std::string& contest);
