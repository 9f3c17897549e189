// The heap, random numbers and the program's end.
#pragma once

#include <cstdint>
#include <string>

// ---- Heap, random numbers, program end.
[[noreturn]] void HeapOverflow(const char* operation);
void DosRandomize(uint32_t seed);     // tests put the generator back to its start
uint32_t DosRandom(uint32_t range);   // uniform 0 .. range - 1, fixed seed at start

// Ends the program with the exit code; the one way out for every end.
[[noreturn]] void DosExit(int code);
// An exit procedure: run by every DosExit, the latest added first, as a
// piece that holds something for the run (the timer vector, the lock)
// asks. Adding one that is there already changes nothing.
void AddExitProc(void (*proc)());
// "Runtime error " code " at " place (and a line of advice when given);
// the exit code is the error number.
[[noreturn]] void RunError(int code, const std::string& place, const std::string& advice = {});
// A start refused before anything was done: the message, exit code 2.
[[noreturn]] void RefuseStart(const std::string& message);
// The program's orderly end for SIGTERM and SIGHUP (save and quit), called at
// the next wait after the signal arrived.
void SetTerminationHandler(void (*handler)());
