// The check's findings as tables: each row begins with the entry's number,
// time and band and the call it is about, the columns of --check.
#include "exports/report_check.h"

#include "exports/report_figures.h"
#include "exports/report_text.h"
#include "log/log_table.h"
#include "scoring/known_calls.h"

namespace {

// Turns a finished LogCheck into one HTML section: an introduction naming what the calls were
// compared with, then five tables. CheckSection hands each list of findings to Table together with
// a small function that makes the cells of one row, and Table adds the heading, the count and the
// row limit. Findings carry entry numbers rather than copies, so the loaded log must still be the
// one the check was made from. Cell puts its text in as given, so text from the log goes through
// HtmlText first.
std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }

std::string FieldName(CheckField field) { return field == CheckField::Heard ? "heard" : "partner's"; }

// These three cells match the three columns of EntryHead; a change here must be made in every head
// below.
std::string EntryCells(int entry) {
    const QsoRecord& e = LogEntry(entry);
    return Cell(std::to_string(entry)) + Cell(HtmlText(e.Utc.view())) + Cell(BandName(BandIndexOf(e.Band.view())));
}

// A heading with the count, what the findings are, and their table, a row
// of cells from `row` each, the first MaxCheckRows; a line for the rest.
template <typename Finding, typename Row>
std::string Table(const char* id, const char* heading, const char* explanation, const char* head,
                  const std::vector<Finding>& findings, Row row) {
    // The heading counts all findings, also those the row limit leaves out.
    std::string html = std::string("<h3>") + heading + " (" + std::to_string(findings.size()) + ")</h3><p>" +
                       explanation + "</p>";
    // The id moves to the paragraph when there is no table, so it is on the page either way.
    if (findings.empty()) return html + "<p id=\"" + id + "\">None.</p>";
    html += std::string("<div class=\"wide\"><table class=\"findings\" id=\"") + id + "\"><thead><tr>" + head +
            "</tr></thead><tbody>";
    // With 53 findings, 50 rows are written and the line below the table says "and 3 more".
    const std::size_t shown = std::min(findings.size(), MaxCheckRows);
    for (std::size_t i = 0; i < shown; ++i) html += "<tr>" + row(findings[i]) + "</tr>";
    html += "</tbody></table></div>";
    if (shown < findings.size())
        html += "<p>and " + std::to_string(findings.size() - shown) + " more: ravnlog --check lists them all.</p>";
    return html;
}

constexpr const char* EntryHead = "<th>Entry</th><th>UTC</th><th>Band</th>";

} // namespace

std::string CheckSection(const LogCheck& check) {
    std::string html = "<section id=\"check\"><h2>Log check</h2><p>";
    // The second arm is made a std::string because the first one is: the two must have a common
    // type.
    html += check.knownCalls ? "Against the known calls of " + HtmlTextOfName(KnownCalls.Source) + " (" +
                                   std::to_string(KnownCalls.CallCount) + ") and the log itself."
                             : std::string("No MASTER.SCP: against the log's own calls only.");
    html += "</p>";
    // Serves two tables: a busted call gives six cells, a unique call has no candidates and gives
    // five, which is what their heads hold.
    const auto callRow = [](const CallFinding& f) {
        std::string row = EntryCells(f.entry) + Cell(FieldName(f.field)) + Cell(HtmlText(f.call));
        if (f.candidates.empty()) return row;
        std::string candidates;
        for (const std::string& c : f.candidates) candidates += (candidates.empty() ? "" : " ") + HtmlText(c);
        return row + Cell(candidates);
    };
    html += Table("check-busted", "Likely busted calls",
                  "Not known, heard only here, and one edit from a known or logged call: the calls it probably "
                  "was, the one heard most often first.",
                  "<th>Entry</th><th>UTC</th><th>Band</th><th>Field</th><th>Call</th><th>Possibly</th>", check.busted,
                  callRow);
    html += Table("check-unique", "Unique calls", "Not known, heard only here, nothing one edit away.",
                  "<th>Entry</th><th>UTC</th><th>Band</th><th>Field</th><th>Call</th>", check.unique, callRow);
    // The joined head is a temporary that lives until the whole statement ends, so its c_str()
    // stays valid while Table copies from it.
    html += Table("check-repeats", "Repeats on the same band and mode",
                  "The same call on the same band and mode as an earlier entry.",
                  std::string(EntryHead).append("<th>Call</th><th>Repeats entry</th>").c_str(), check.repeats,
                  [](const RepeatFinding& f) {
                      return EntryCells(f.entry) + Cell(HtmlText(LogEntry(f.entry).Call.view())) +
                             Cell(std::to_string(f.repeats));
                  });
    html += Table("check-mults", "Multiplier check sheet",
                  "Each band's multipliers with their first entries; not counted: logged after the band's 16 "
                  "places were full.",
                  "<th>Entry</th><th>UTC</th><th>Band</th><th>Multiplier</th><th>Counted</th>", check.mults,
                  [](const MultFinding& f) {
                      return EntryCells(f.entry) + Cell(HtmlText(f.mult)) + Cell(f.counted ? "yes" : "no");
                  });
    // Kept in a named variable because Table takes a plain pointer to the explanation.
    const std::string period = check.bulkFrom == NoMinute
                                   ? std::string("No entry has a readable time.")
                                   : "The contest's period: " + TimeText(check.bulkFrom) + " to " +
                                         TimeText(check.bulkTo) + "; the charts show only it.";
    // Only this row function captures: it needs the period's bounds from `check` to tell how far
    // off an entry is.
    html += Table("check-outside", "Entries outside the contest's period", period.c_str(),
                  std::string(EntryHead).append("<th>Call</th><th>Date and time</th><th>Off by</th>").c_str(),
                  check.outside, [&](const OutsideFinding& f) {
                      const std::string call = Cell(HtmlText(LogEntry(f.entry).Call.view()));
                      // NoMinute is a marker and no time, so it must not reach TimeText or
                      // DistanceFromPeriod; the empty last cell keeps the row at six columns.
                      if (f.minute == NoMinute) return EntryCells(f.entry) + call + Cell("no date or time") + Cell("");
                      return EntryCells(f.entry) + call + Cell(TimeText(f.minute)) +
                             Cell(DistanceFromPeriod(f.minute, check.bulkFrom, check.bulkTo));
                  });
    return html + "</section>";
}
