// The global state of the program's pieces above the platform, put back as
// at start-up between two runs in one process (the tests): each file that
// owns some registers the function that resets it, so none is left out.
#pragma once

// Registers `reset`; true, for the constant through which an owner's file
// registers while the program's statics are made.
bool RegisterStateReset(void (*reset)());

// Runs every registered reset. Each puts back only its own file's state and
// reads no other, so they may run in any order; the platform's state is
// put back by the start of a back end (HeadlessStart), after these.
void ResetProgramState();
