// The help pages.
#pragma once

extern const char* const HelpText[32]; // lines 1..31
void ShowHelp();
