// The help pages.
#pragma once

extern const char* const HelpText[32]; // lines 1..31
// Line 30 while a known-calls database is loaded: what the colours of the
// partial check mean.
extern const char* const KnownCallsHelp;
void ShowHelp();
