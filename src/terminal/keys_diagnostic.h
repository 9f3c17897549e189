// `ravnlog --keys`: shows what the program makes of every key the terminal
// sends, one line per key, as ReadKeyCode would return it.
#pragma once

// Runs until Ctrl-C; the terminal is given back as it was. Returns the exit code.
int RunKeysDiagnostic();
