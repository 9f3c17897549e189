// The log check's text and `--check`: the sections in a fixed order, each
// finding a line of blank-separated words after a fixed head, so that a
// person reads the columns and a script splits the words.
#include "exports/check_command.h"

#include <cstdio>

#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "exports/report_figures.h"
#include "exports/report_text.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "platform/dos.h"
#include "scoring/known_calls.h"

namespace {

// Only trailing blanks go. A text of nothing but blanks comes back empty, which CallWord then
// turns into "-".
std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Pads but never cuts: a longer text pushes the later columns to the right and loses nothing.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The "-" holds the place of an empty field; without it a script splitting at blanks would find
// one word fewer and take the next field for this one.
std::string CallWord(std::string_view call) { return call.empty() ? "-" : std::string(call); }

std::string Number(long value) { return std::to_string(value); }

// Needs a real minute: callers test for NoMinute first. The result is two words, date and time,
// such as "2024-03-09 07:05".
std::string Clock(long minute) {
    const CivilTime t = CivilOf(minute);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

std::string FieldName(CheckField field) { return field == CheckField::Heard ? "heard" : "partner"; }

// The heading is written for a count of 0 too, so an empty section still shows that its check was
// made.
void Section(std::string& text, const std::string& heading, std::size_t count) {
    text += "\n" + heading + ": " + Number(static_cast<long>(count)) + "\n";
}

} // namespace

// The head is 45 columns wide while each field fits its width: 6 for the entry number and its
// blank, then 5, 4, 15 and 15. Entry 7 begins with four blanks, "7" and a blank. The band is
// trimmed before CallWord sees it, since a label of blanks would not count as empty.
std::string FindingHead(int entry) {
    const QsoRecord& e = LogEntry(entry);
    char head[16];
    std::snprintf(head, sizeof head, "%5d ", entry);
    return head + Padded(CallWord(e.Utc.view()), 4) + " " + Padded(CallWord(Trimmed(e.Band.view())), 3) + " " +
           Padded(CallWord(e.Call.view()), 14) + " " + Padded(CallWord(e.Call2.view()), 14) + " ";
}

std::string CheckText(const LogCheck& check) {
    std::string text = "Log check of " + Files.ContestName + ": " + Number(check.entries) + " entries, ";
    text += check.knownCalls ? "known calls from " + KnownCalls.Source + " (" + Number(KnownCalls.CallCount) + ")"
                             : std::string("no MASTER.SCP: the log's own calls only");
    text += "\nEach finding: entry, UTC, band, heard call, partner's call, then what was found.\n";

    Section(text, "Likely busted calls (not known, heard only here, one edit from a known or logged call)",
            check.busted.size());
    for (const CallFinding& f : check.busted) {
        // The candidates come last because their number varies; the words before them keep their
        // places.
        text += FindingHead(f.entry) + FieldName(f.field) + " " + f.call + " possibly";
        for (const std::string& c : f.candidates) text += " " + c;
        text += "\n";
    }
    Section(text, "Unique calls (not known, heard only here, nothing one edit away)", check.unique.size());
    for (const CallFinding& f : check.unique) text += FindingHead(f.entry) + FieldName(f.field) + " " + f.call + "\n";
    Section(text, "Repeated on the same band and mode", check.repeats.size());
    for (const RepeatFinding& f : check.repeats) text += FindingHead(f.entry) + "repeats " + Number(f.repeats) + "\n";
    text += "\nHeard before on any band (the log's Dupe rule, shown in light red): " + Number(check.heardBefore) +
            " entries\n";

    Section(text, "Multiplier check sheet (each band's multipliers and their first entries; not counted: logged "
                  "after the band's 16 places were full)",
            check.mults.size());
    // 0 stands for no band yet. The findings must come grouped by band: a band that turned up
    // again later would get its subtotal line a second time.
    int band = 0;
    for (const MultFinding& f : check.mults) {
        if (f.band != band) {
            band = f.band;
            long counted = 0, all = 0;
            // The subtotal stands above its findings, so the whole list is gone through ahead for
            // this band. With 18 findings, 16 of them counted, the line reads "16 counted, 2 not
            // counted".
            for (const MultFinding& g : check.mults)
                if (g.band == band) {
                    ++all;
                    counted += g.counted ? 1 : 0;
                }
            text += Trimmed(BandLabels[band]) + " m: " + Number(counted) + " counted, " + Number(all - counted) +
                    " not counted\n";
        }
        text += FindingHead(f.entry) + "mult " + f.mult + (f.counted ? " counted" : " not counted") + "\n";
    }

    Section(text, "Entries outside the contest's period", check.outside.size());
    // Without a bulk period there are no two times to print, and the line is left out.
    if (check.bulkFrom != NoMinute)
        text += "The bulk of the log: " + Clock(check.bulkFrom) + " to " + Clock(check.bulkTo) + " UTC\n";
    for (const OutsideFinding& f : check.outside) {
        text += FindingHead(f.entry);
        text += f.minute == NoMinute ? "no date or time\n"
                                     : Clock(f.minute) + " " + DistanceFromPeriod(f.minute, check.bulkFrom, check.bulkTo) + "\n";
    }
    return text;
}

void LoadKnownCallsForCheck(const std::string& knownCallsPath) {
    const std::string database = DosFileExists(KnownCallsFileName) ? DosDiskName(KnownCallsFileName) : knownCallsPath;
    if (!database.empty())
        if (const std::string problem = ReadKnownCalls(database); !problem.empty())
            std::fprintf(stderr, "ravnlog: %s %s; the check goes on without it\n", database.c_str(), problem.c_str());
}

// The order matters: the contest is settled before its log is read, and the known calls are loaded
// before CheckLoadedLog runs, as the report names their source and count. DosExit ends the program
// here.
void RunCheckCommand(const std::string& contest, const std::string& knownCallsPath) {
    SettleContestForReading(NamedContest(contest), WrittenFileExtensions());
    ReadStoredContest();
    LoadKnownCallsForCheck(knownCallsPath);
    std::fputs(CheckText(CheckLoadedLog()).c_str(), stdout);
    std::fflush(stdout);
    WarnOfUnloadedEntries("checked");
    DosExit(0);
}
