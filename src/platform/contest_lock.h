// What the file protocols tell the contest lock (platform/dos_lock.h): the
// .LOG was made by the run (and is locked from then on, where the .LOG is
// locked at all), or the locked .LOG is about to be replaced by a new file,
// which takes the lock before it takes the name. Each system's lock
// (contest_lock.cpp in src/posix/, src/windows/) answers.
#pragma once

#include <string>

#include "platform/system_files.h"

// True when `target` (a name in the current folder) is the locked .LOG and
// the new file open as `file` now holds the lock too; after the rename hand
// the file to KeepLockOn (it then stays open), else close it.
bool LockReplacement(const std::string& target, FileHandle file);
void KeepLockOn(FileHandle file);

// `name` (in the current folder) was just made: the contest's .LOG is
// locked as well when it is.
void LockMadeLog(const std::string& name);
