// The log's calls indexed by their three-character pieces, so that the
// entries whose call holds a text are found from the few that hold its
// rarest piece rather than by reading the whole log: what a check costs
// follows its matches, not the log's length.
//
// The index follows the log as the program changes it: entries logged
// since it was made are read one by one until there are enough of them to
// make it again, and an old entry the cursor has stood on (the one the
// editor changes in place) is read one by one from the moment the cursor
// leaves it with another call. A log loaded or changed in any other way is
// made known with ForgetLogCallIndex.
#pragma once

#include <span>
#include <string_view>

// The entries 1 .. NextIndex - 1 whose call holds `text`, in log order,
// `skip` left out, at most found.size() of them; their number. An empty
// text is found nowhere.
int FindLoggedCalls(std::string_view text, int skip, std::span<int> found);

// Brings the index up to the log now: the entries logged and the entry the
// cursor left since the last time.
void FollowLog();

// The log may have changed anywhere: the index is made again at its next use.
void ForgetLogCallIndex();
