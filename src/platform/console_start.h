// The machine's own console for main(): the terminal through its terminfo
// entry on POSIX systems, the console window on Windows. The build links
// the back end of the system, and each implements these.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Takes the console full screen and makes it the program's; false, with
// the one line that says why, when there is none to take.
bool StartConsole(std::string& whyNot);

// Gives the console back. After an orderly end the text the program left on
// its screen (a closing message) is printed on the normal console, as it
// would have stayed on a DOS screen; a note of the back end's own follows.
// False when the console stopped reading and no further note may be
// written to it (it would hold the end up).
bool StopConsole(bool printScreenText);

// The program's arguments (after its name) as UTF-8: on Windows from the
// wide command line, elsewhere argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// An environment variable's value as UTF-8, empty when it is not set.
std::string EnvironmentValue(const char* name);

// Writes UTF-8 text, lines ending in \n, to the standard output (or the
// standard error) as the console shows it: a Windows console is given the
// characters themselves, whatever its code page; a terminal, a file or a
// pipe gets the bytes.
void PrintText(const std::string& utf8, std::FILE* stream = stdout);

// The clock of the real machine without the full screen (for the export
// options, which draw nothing).
void UseSystemClock();

// ravnlog --keys: prints the code of every key pressed until Ctrl-C; the
// exit code.
int RunKeysDiagnostic();
