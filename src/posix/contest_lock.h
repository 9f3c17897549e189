// What the file pieces tell the contest lock: the .LOG was made by the run
// (and is locked from then on), or the locked .LOG is about to be replaced
// by a new file, which takes the lock before it takes the name.
#pragma once

#include <string>

// True when `target` (a name in the current folder) is the locked .LOG and
// the new file open at fd now holds the lock too; after the rename hand fd
// to KeepLockOn (it then stays open), else close it.
bool LockReplacement(const std::string& target, int fd);
void KeepLockOn(int fd);

// `name` (in the current folder) was just made: the contest's .LOG is
// locked as well when it is.
void LockMadeLog(const std::string& name);
