// The exports, one row each: the word of `ravnlog --export WORD CONTEST`,
// the file's extension, the command word typed into the call field, and
// the writer. The usage and the checks of --export, the export command,
// the command words and the removal of stale copies all read this table,
// so that a new export is one row here and one writer.
//
// The stale copies are removed by SettleContest in log/, which stands
// below the writers. Rather than split each row between a list of words and
// extensions down in log/ and the writers bound up here, the table stays
// whole in exports/ and those who settle a contest hand the extensions down
// (WrittenFileExtensions): log/ knows the files it owns, the .PAR and the
// .LOG, and is told of the others.
#pragma once

#include <span>
#include <string_view>

// Whom a file is written for: a script gets it at once; the operator, who
// typed the command word, may first be asked what the log does not keep
// (the Cabrillo dialog).
enum class ExportFor { Script, Operator };

// What the command word shows once the file is written: Note, the file's
// name and " !" on screen row NoteRow. Most command words leave "SP" in the
// call field while FIXSP is on; KeepsSpPreset says whether this one does.
struct ExportCommandWord {
    std::string_view Word;
    std::string_view Note;
    int NoteRow;
    bool KeepsSpPreset;
};

struct ExportFormat {
    std::string_view Word;      // ravnlog --export WORD CONTEST
    std::string_view Extension; // the file CONTEST + Extension, written whole
    ExportCommandWord Command;  // typed into the call field
    void (*Write)(ExportFor who); // from the loaded log and its totals
};

// In the order the usage names them.
std::span<const ExportFormat> ExportFormats();
// The row of `--export WORD`, nullptr for a word of none.
const ExportFormat* FindExportFormat(std::string_view word);
// The extensions of every file written whole beside the .PAR and the .LOG:
// the exports' and the report's, for SettleContest.
std::span<const std::string_view> WrittenFileExtensions();
