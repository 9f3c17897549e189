// The contest's name, its files and the lock that keeps a second process
// off them.
#include "log/contest_files.h"

#include <cstdio>

#include "log/qso_record.h"
#include "platform/dos.h"
#include "platform/state_resets.h"

ContestFiles Files;

namespace {
// The variable exists only so that the registration runs during static initialisation; a reset
// puts back an empty ContestFiles.
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset([] { Files = ContestFiles{}; });
} // namespace

bool ValidFileName(std::string_view name) {
    return !name.empty() && name.find_first_of(" ()*+,./:;<=>?[\\]") == std::string_view::npos;
}

std::string ContestNameFromArgument(const std::string& argument) { return UpperText(argument).substr(0, 8); }

// Judges only the name after the cut: "summer24.log" is accepted as SUMMER24, because its dot is
// the ninth character, while "a.log" is refused.
std::string ContestArgumentProblem(const std::string& argument) {
    if (ValidFileName(ContestNameFromArgument(argument))) return {};
    return "ravnlog: \"" + argument +
           "\" is not a contest name (its first 8 characters are used; none may be a blank or one of "
           "( ) * + , . / : ; < = > ? [ \\ ])";
}

// RefuseStart ends the run, so only a valid name reaches the return.
std::string NamedContest(const std::string& argument) {
    if (const std::string problem = ContestArgumentProblem(argument); !problem.empty()) RefuseStart(problem);
    return ContestNameFromArgument(argument);
}

std::string ContestOpenElsewhere(const std::string& name) {
    return "ravnlog: the contest " + UpperText(name) + " is open elsewhere; close it there first";
}

namespace {

// Expects a name already cut and checked; it is used as given.
void NameFiles(const std::string& name) {
    Files.ContestName = name;
    Files.ParFileName = name + ".PAR";
    Files.LogFileName = name + ".LOG";
}

// The contest's own files first, then those the layers above write whole.
void RemoveStaleCopies(const std::string& name, std::span<const std::string_view> writtenAbove) {
    for (const char* extension : {".PAR", ".LOG"}) DosRemoveStaleCopy(name + extension);
    for (const std::string_view extension : writtenAbove) DosRemoveStaleCopy(name + std::string(extension));
}

} // namespace

// The order matters. The names come first because the journal step uses LogFileName; the lock
// comes before anything on disk is changed, since another process may be using the same files; the
// half-done record write is finished before stale copies are removed.
void SettleContest(const std::string& name, std::span<const std::string_view> writtenAbove) {
    NameFiles(name);
    if (!DosLockContest(name)) RefuseStart(ContestOpenElsewhere(name));
    Files.JournalNote = DosFinishRecordWrites(Files.LogFileName, sizeof(QsoRecord));
    RemoveStaleCopies(name, writtenAbove);
}

// Names the files even when the lock is refused, so the caller can still open them after false.
// The journal and the temporary copies are touched only with the lock held.
bool SettleContestForReading(const std::string& name, std::span<const std::string_view> writtenAbove) {
    NameFiles(name);
    if (!DosLockContest(name)) return false;
    Files.JournalNote = DosFinishRecordWrites(Files.LogFileName, sizeof(QsoRecord));
    RemoveStaleCopies(name, writtenAbove);
    return true;
}

void SayJournalNote() {
    if (!Files.JournalNote.empty()) std::fprintf(stderr, "ravnlog: %s\n", Files.JournalNote.c_str());
}
