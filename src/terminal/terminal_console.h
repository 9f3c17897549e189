// The real terminal as the program's console, for main().
#pragma once

// Opens the terminal full screen and makes it the console; false when the
// standard input or output is not a terminal.
bool StartTerminalConsole();

// Gives the terminal back. After an orderly end the text the program left on
// its screen (a closing message) is printed on the normal terminal, as it
// would have stayed on a DOS screen.
void StopTerminalConsole(bool printScreenText);

// The clock and keyboard of the real machine without the full screen (for
// the export options, which draw nothing).
void UseSystemClock();
