// The quit dialog and the save that ends the program.
#pragma once

void ConfirmQuit();
// Removes the tick handler, writes .PAR and the whole .LOG and ends with
// exit code 0: what "Y" in the quit dialog does, also on SIGTERM and SIGHUP.
// Both reach it only once the clock runs, so a loaded log is always there.
[[noreturn]] void SaveAndQuit();
