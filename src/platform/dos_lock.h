// The contest lock.
#pragma once

#include <string>

// One contest is open in one process at a time: a lock on NAME.LCK, the
// sign others see, and on NAME.LOG itself; the locks go with the process
// that held them (NAME.LCK goes at an orderly end; one left by a killed run
// blocks nothing). False when another process holds either. Where no
// NAME.LCK can be made, NAME.LOG alone holds the lock (made empty when
// there is none); where neither can be locked, the start is refused.
bool DosLockContest(const std::string& name);
void DosUnlockContest();
