// ravnlog: a contest log for short-wave listeners.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/startup.h"
#include "exports/export_command.h"
#include "platform/keys_diagnostic.h"
#include "platform/program_end.h"
#include "platform/terminal_console.h"

namespace {

const char* const Usage =
    "Usage: ravnlog [CONTEST]\n"
    "       ravnlog --export cabrillo|adif CONTEST\n"
    "       ravnlog --keys | --help | --version\n"
    "\n"
    "A contest log for short-wave listeners. CONTEST names the contest's files\n"
    "CONTEST.PAR and CONTEST.LOG in the current folder (at most 8 characters);\n"
    "without it the stored contests are listed and a name is asked for.\n"
    "The prefix list ZOVIDA.DAT must be in the current folder.\n"
    "\n"
    "  --export cabrillo|adif CONTEST  write CONTEST.CBR or CONTEST.ADI from the\n"
    "                                  stored log and print the file's name\n"
    "  --keys      print the code of every key pressed (Ctrl-C ends)\n"
    "  --help      this text\n"
    "  --version   the version\n";

int RunFullScreen(const std::vector<std::string>& args) {
    if (!StartTerminalConsole()) {
        std::fprintf(stderr, "ravnlog: the standard input and output must be a terminal\n");
        return 1;
    }
    try {
        RunProgram(args);
    } catch (const ProgramEnd& end) {
        StopTerminalConsole(RunErrorReport.empty());
        if (!RunErrorReport.empty()) std::fprintf(stderr, "%s\n", RunErrorReport.c_str());
        return end.code;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::puts("ravnlog 1.0\xC3\x9F"); // the version text 1.0 and sharp s
        return 0;
    }
    if (!args.empty() && args[0] == "--keys") return RunKeysDiagnostic();
    if (!args.empty() && args[0] == "--export") {
        if (args.size() != 3 || (args[1] != "cabrillo" && args[1] != "adif")) {
            std::fputs(Usage, stderr);
            return 2;
        }
        UseSystemClock();
        try {
            RunExportCommand(args[1], args[2]);
        } catch (const ProgramEnd& end) {
            if (!RunErrorReport.empty()) std::fprintf(stderr, "%s\n", RunErrorReport.c_str());
            return end.code;
        }
    }
    if (!args.empty() && args[0].rfind("--", 0) == 0) {
        std::fprintf(stderr, "ravnlog: unknown option %s\n", args[0].c_str());
        std::fputs(Usage, stderr);
        return 2;
    }
    return RunFullScreen(args);
}
