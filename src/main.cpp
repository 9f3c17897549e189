// ravnlog: a contest log for short-wave listeners.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "entry/startup.h"
#include "exports/check_command.h"
#include "exports/export_command.h"
#include "exports/export_formats.h"
#include "exports/report_command.h"
#include "log/contest_files.h"
#include "log/log_repair.h"
#include "platform/console_start.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "platform/rig_link.h"

namespace {

// The usage's lines are at most this wide.
constexpr std::size_t UsageWidth = 76;

// "a", "a or b", "a, b or c".
std::string OneOf(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

std::vector<std::string> ExportWords() {
    std::vector<std::string> words;
    for (const ExportFormat& format : ExportFormats()) words.emplace_back(format.Word);
    return words;
}

std::string ExportWordsJoined() {
    std::string joined;
    for (const std::string& word : ExportWords()) joined += (joined.empty() ? "" : "|") + word;
    return joined;
}

// "  SYNTAX  TEXT", the text wrapped at UsageWidth under its first column.
// The words are cut at the blanks by hand: a string stream would bring the
// streams and locales of the C++ library (700 KB) into the program.
std::string OptionHelp(const std::string& syntax, const std::string& text) {
    const std::string hang(syntax.size() + 3, ' '); // every word follows a blank
    std::string help;
    std::string line = "  " + syntax + " ";
    constexpr std::string_view Blanks = " \t\n\r\v\f";
    const std::string_view all(text);
    for (std::size_t at = all.find_first_not_of(Blanks); at != std::string_view::npos;
         at = all.find_first_not_of(Blanks, at)) {
        const std::size_t end = std::min(all.find_first_of(Blanks, at), all.size());
        const std::string_view word = all.substr(at, end - at);
        at = end;
        if (line.size() > hang.size() && line.size() + 1 + word.size() > UsageWidth) {
            help += line + "\n";
            line = hang;
        }
        line += ' ';
        line += word;
    }
    return help + line + "\n";
}

std::string UsageText() {
    std::vector<std::string> files;
    for (const ExportFormat& format : ExportFormats()) files.push_back("CONTEST" + std::string(format.Extension));
    const std::string exportSyntax = "--export " + ExportWordsJoined() + " CONTEST";
    return "Usage: ravnlog [--rig HOST[:PORT]] [--scp FILE] [CONTEST]\n"
           "       ravnlog " + exportSyntax + "\n"
           "       ravnlog --report CONTEST\n"
           "       ravnlog --check CONTEST\n"
           "       ravnlog --repair CONTEST\n"
           "       ravnlog --keys | --help | --version\n"
           "\n"
           "A contest log for short-wave listeners. CONTEST names the contest's files\n"
           "CONTEST.PAR and CONTEST.LOG in the current folder (at most 8 characters);\n"
           "without it the stored contests are listed and a name is asked for.\n"
           "The prefix list is ZOVIDA.DAT in the current folder, else the installed one.\n"
           "\n" +
           OptionHelp(exportSyntax, "write " + OneOf(files) + " from the stored log and print the file's name") +
           "  --report CONTEST  write CONTEST.HTM, the contest at a glance (score, rate,\n"
           "                    multipliers, bands) as one page for any browser, and\n"
           "                    print the file's name; the logger may have it open\n"
           "  --check CONTEST   print the log check: calls likely misheard (with the\n"
           "                    calls they probably were, by MASTER.SCP and the log),\n"
           "                    unique calls, repeats, the multiplier check sheet and\n"
           "                    entries outside the contest's period\n"
           "  --repair CONTEST  cut a CONTEST.LOG whose last record is torn to its whole\n"
           "                    records, keeping the file as it was in CONTEST.LOG.torn\n"
           "  --rig HOST[:PORT]  follow the band and mode of the receiver behind a\n"
           "                     Hamlib rigctld at HOST (port 4532 unless given);\n"
           "                     also from RAVNLOG_RIG, which the option overrides\n"
           "  --scp FILE  the known contest calls (a MASTER.SCP) shown beside the log's\n"
           "              own while a call is typed, when the folder has no MASTER.SCP;\n"
           "              also from RAVNLOG_SCP, which the option overrides\n"
           "  --keys      print the code of every key pressed (Ctrl-C ends)\n"
           "  --help      this text\n"
           "  --version   the version\n";
}

void PrintUsage(std::FILE* to) { std::fputs(UsageText().c_str(), to); }

// What `--export FORMAT CONTEST` lacks, or has too much of; "" when the
// words are there (the format is checked on its own).
std::string MissingExportArgument(const std::vector<std::string>& args) {
    const std::string formats = "a format (" + OneOf(ExportWords()) + ")";
    if (args.size() == 1) return formats + " and a contest name";
    if (args.size() > 3) return "only a format and a contest name";
    if (args.size() == 3) return {};
    return FindExportFormat(args[1]) != nullptr ? "a contest name after the format"
                                                : formats + " before the contest name";
}

// A run without the screen (the exports, the report, the repair): its
// report, if any, and its exit code.
int RunWithoutScreen(void (*run)(const std::vector<std::string>&), const std::vector<std::string>& args) {
    UseSystemClock();
    try {
        EndOnHeapOverflow([&] { run(args); });
    } catch (const ProgramEnd& end) {
        if (!RunErrorReport.empty()) std::fprintf(stderr, "%s\n", RunErrorReport.c_str());
        return end.code;
    }
    return 0;
}

void TakeNamedContest(const std::vector<std::string>& args) {
    const std::string name = NamedContest(args[0]);
    if (!DosLockContest(name)) RefuseStart(ContestOpenElsewhere(name));
}

// Takes `option` and the value after it out of the arguments; false when
// the value is missing.
bool TakeOption(std::vector<std::string>& args, const char* option, std::string& value) {
    const auto at = std::find(args.begin(), args.end(), option);
    if (at == args.end()) return true;
    if (at + 1 == args.end()) return false;
    value = *(at + 1);
    args.erase(at, at + 2);
    return true;
}

int RunFullScreen(const std::vector<std::string>& args) {
    // A contest named here is checked and taken before the terminal is
    // opened, so that a refusal is one line on the normal screen.
    if (!args.empty())
        if (const int refused = RunWithoutScreen(TakeNamedContest, args); refused != 0) return refused;
    if (std::string whyNot; !StartConsole(whyNot)) {
        DosUnlockContest();
        std::fprintf(stderr, "ravnlog: %s\n", whyNot.c_str());
        return 1;
    }
    // RunProgram ends only through ProgramEnd.
    int code = 0;
    try {
        EndOnHeapOverflow([&] { RunProgram(args); });
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    // Notes to a console that stopped reading would hold the end up.
    if (!StopConsole(RunErrorReport.empty())) return code;
    if (!RunErrorReport.empty()) std::fprintf(stderr, "%s\n", RunErrorReport.c_str());
    return code;
}

// The options that stand first and take the command line whole, each row
// checking its own words: a new one is a row and its function.
int ShowHelp(const std::vector<std::string>&) {
    PrintUsage(stdout);
    return 0;
}

int ShowVersion(const std::vector<std::string>&) {
    PrintText("ravnlog 1.0\xC3\x9F\n"); // the version text 1.0 and sharp s
    return 0;
}

int ShowKeys(const std::vector<std::string>&) { return RunKeysDiagnostic(); }

int ExportContest(const std::vector<std::string>& args) {
    if (const std::string missing = MissingExportArgument(args); !missing.empty()) {
        std::fprintf(stderr, "ravnlog: --export needs %s\n", missing.c_str());
        PrintUsage(stderr);
        return 2;
    }
    if (FindExportFormat(args[1]) == nullptr) {
        std::fprintf(stderr, "ravnlog: unknown export format %s (%s)\n", args[1].c_str(),
                     OneOf(ExportWords()).c_str());
        return 2;
    }
    return RunWithoutScreen([](const std::vector<std::string>& a) { RunExportCommand(a[1], a[2]); }, args);
}

void RepairContest(const std::string& contest) { RunRepairCommand(contest, WrittenFileExtensions()); }

// The log check (of the report too) goes by the folder's MASTER.SCP, else
// the one the environment names.
void ReportContest(const std::string& contest) { RunReportCommand(contest, EnvironmentValue("RAVNLOG_SCP")); }
void CheckContest(const std::string& contest) { RunCheckCommand(contest, EnvironmentValue("RAVNLOG_SCP")); }

// `OPTION CONTEST`, run without the screen.
template <void (*Command)(const std::string& contest)>
int OnContest(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        PrintUsage(stderr);
        return 2;
    }
    return RunWithoutScreen([](const std::vector<std::string>& a) { Command(a[1]); }, args);
}

struct FirstOption {
    std::string_view word;
    int (*run)(const std::vector<std::string>& args);
};

const FirstOption FirstOptions[] = {
    {"--help", ShowHelp},
    {"-h", ShowHelp},
    {"--version", ShowVersion},
    {"--keys", ShowKeys},
    {"--export", ExportContest},
    {"--report", OnContest<ReportContest>},
    {"--check", OnContest<CheckContest>},
    {"--repair", OnContest<RepairContest>},
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = ProgramArguments(argc, argv);
    if (!args.empty())
        for (const FirstOption& option : FirstOptions)
            if (args[0] == option.word) return option.run(args);
    std::string rig = EnvironmentValue("RAVNLOG_RIG");
    std::string scp = EnvironmentValue("RAVNLOG_SCP");
    const bool scpNamed = std::find(args.begin(), args.end(), "--scp") != args.end();
    if (!TakeOption(args, "--rig", rig) || !TakeOption(args, "--scp", scp)) {
        PrintUsage(stderr);
        return 2;
    }
    // An empty name (a variable a script left unset) names no file; it is
    // not "no database".
    if (scpNamed && scp.empty()) {
        std::fputs("ravnlog: --scp needs a file name\n", stderr);
        return 2;
    }
    // A mistyped option must not become a contest of that name.
    for (const std::string& arg : args)
        if (arg.starts_with('-')) {
            std::fprintf(stderr, "ravnlog: unknown option %s (ravnlog --help shows the usage)\n", arg.c_str());
            return 2;
        }
    // Read now, so that a file that cannot be used is refused before the
    // screen is taken.
    if (const std::string problem = UseKnownCallsFile(scp); !problem.empty()) {
        PrintText("ravnlog: the call database " + scp + " " + problem + "\n", stderr);
        return 2;
    }
    if (std::string error; !rig.empty() && !StartReceiverLink(rig, error)) {
        std::fprintf(stderr, "ravnlog: %s\n", error.c_str());
        return 2;
    }
    return RunFullScreen(args);
}
