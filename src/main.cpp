// ravnlog: a contest log for short-wave listeners.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry/startup.h"
#include "exports/check_command.h"
#include "exports/export_command.h"
#include "exports/report_command.h"
#include "log/contest_files.h"
#include "log/log_repair.h"
#include "platform/console_start.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "platform/rig_link.h"

namespace {

const char* const Usage =
    "Usage: ravnlog [--rig HOST[:PORT]] [--scp FILE] [CONTEST]\n"
    "       ravnlog --export cabrillo|adif CONTEST\n"
    "       ravnlog --report CONTEST\n"
    "       ravnlog --check CONTEST\n"
    "       ravnlog --repair CONTEST\n"
    "       ravnlog --keys | --help | --version\n"
    "\n"
    "A contest log for short-wave listeners. CONTEST names the contest's files\n"
    "CONTEST.PAR and CONTEST.LOG in the current folder (at most 8 characters);\n"
    "without it the stored contests are listed and a name is asked for.\n"
    "The prefix list is ZOVIDA.DAT in the current folder, else the installed one.\n"
    "\n"
    "  --export cabrillo|adif CONTEST  write CONTEST.CBR or CONTEST.ADI from the\n"
    "                                  stored log and print the file's name\n"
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

bool IsExportFormat(const std::string& word) { return word == "cabrillo" || word == "adif"; }

// What `--export FORMAT CONTEST` lacks, or has too much of; nullptr when the
// words are there (the format is checked on its own).
const char* MissingExportArgument(const std::vector<std::string>& args) {
    if (args.size() == 1) return "a format (cabrillo or adif) and a contest name";
    if (args.size() > 3) return "only a format and a contest name";
    if (args.size() == 3) return nullptr;
    return IsExportFormat(args[1]) ? "a contest name after the format"
                                   : "a format (cabrillo or adif) before the contest name";
}

// A run without the screen (the exports, the repair): its report, if any,
// and its exit code.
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

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = ProgramArguments(argc, argv);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        PrintText("ravnlog 1.0\xC3\x9F\n"); // the version text 1.0 and sharp s
        return 0;
    }
    if (!args.empty() && args[0] == "--keys") return RunKeysDiagnostic();
    if (!args.empty() && args[0] == "--export") {
        if (const char* missing = MissingExportArgument(args); missing != nullptr) {
            std::fprintf(stderr, "ravnlog: --export needs %s\n", missing);
            std::fputs(Usage, stderr);
            return 2;
        }
        if (!IsExportFormat(args[1])) {
            std::fprintf(stderr, "ravnlog: unknown export format %s (cabrillo or adif)\n", args[1].c_str());
            return 2;
        }
        return RunWithoutScreen([](const std::vector<std::string>& a) { RunExportCommand(a[1], a[2]); }, args);
    }
    if (!args.empty() && args[0] == "--report") {
        if (args.size() != 2) {
            std::fputs(Usage, stderr);
            return 2;
        }
        // The log check's known calls: the folder's MASTER.SCP, else the environment's.
        args.push_back(EnvironmentValue("RAVNLOG_SCP"));
        return RunWithoutScreen([](const std::vector<std::string>& a) { RunReportCommand(a[1], a[2]); }, args);
    }
    if (!args.empty() && args[0] == "--check") {
        if (args.size() != 2) {
            std::fputs(Usage, stderr);
            return 2;
        }
        // The folder's MASTER.SCP, else the one the environment names.
        args.push_back(EnvironmentValue("RAVNLOG_SCP"));
        return RunWithoutScreen([](const std::vector<std::string>& a) { RunCheckCommand(a[1], a[2]); }, args);
    }
    if (!args.empty() && args[0] == "--repair") {
        if (args.size() != 2) {
            std::fputs(Usage, stderr);
            return 2;
        }
        return RunWithoutScreen([](const std::vector<std::string>& a) { RunRepairCommand(a[1]); }, args);
    }
    std::string rig = EnvironmentValue("RAVNLOG_RIG");
    std::string scp = EnvironmentValue("RAVNLOG_SCP");
    const bool scpNamed = std::find(args.begin(), args.end(), "--scp") != args.end();
    if (!TakeOption(args, "--rig", rig) || !TakeOption(args, "--scp", scp)) {
        std::fputs(Usage, stderr);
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
