// The contest a run works on: its name from the command line or the chooser,
// checked, and held by this process alone.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct ContestFiles {
    std::string ContestName; // at most 8 characters
    std::string ParFileName; // ContestName + ".PAR"
    std::string LogFileName; // ContestName + ".LOG"
    // What the settling says of a journal of the .LOG it found and did not
    // play (one of another file, or none of ravnlog's); empty when none.
    std::string JournalNote;
};
extern ContestFiles Files;

// A contest name the chooser accepts: not empty, none of the characters
// DOS refuses in a file name.
bool ValidFileName(std::string_view name);

// The name as the command line gives it: upper-cased and cut to its first
// 8 characters, as the chooser's prompt keeps them.
std::string ContestNameFromArgument(const std::string& argument);
// Empty when the argument names a contest the chooser would accept;
// otherwise the message that refuses it.
std::string ContestArgumentProblem(const std::string& argument);
// The contest the argument names; one it does not name is refused (exit
// code 2, nothing written).
std::string NamedContest(const std::string& argument);
// Names the contest's files and takes its lock; a contest open in another
// process is refused (exit code 2, nothing written). A record write that an
// interrupted run left half-done is finished, and the temporary copies it
// left are removed: of the .PAR, the .LOG and of every file with one of
// the extensions the layers above write whole (the exports' table hands
// them down: WrittenFileExtensions).
void SettleContest(const std::string& name, std::span<const std::string_view> writtenAbove);
// The same for a run that only reads the .PAR and the .LOG: a contest open
// in another process is read as it stands on disk, unlocked and with the
// other run's temporary copies left alone (false then).
bool SettleContestForReading(const std::string& name, std::span<const std::string_view> writtenAbove);
// A run without the screen tells the journal's note on standard error.
void SayJournalNote();
// The message that refuses a contest open in another process.
std::string ContestOpenElsewhere(const std::string& name);
