// Start-up and the main screen: the program's main line up to the entry loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scoring/prefix_table.h"

// Runs the program with its arguments (the contest name, if any); ends only
// through DosExit.
[[noreturn]] void RunProgram(const std::vector<std::string>& args);
// The known calls from `path` (--scp, RAVNLOG_SCP; "" for none), unless the
// folder has a MASTER.SCP of its own that can be used, which wins. "" or why
// the named file cannot be used.
std::string UseKnownCallsFile(const std::string& path);

// The start-up lines of a prefix list just loaded: its headings, then the
// count of the prefixes installed (and of those dropped).
void ShowPrefixTableLoad(const PrefixTableLoad& load);

void DrawMainScreen();
void DrawTitleArea();
