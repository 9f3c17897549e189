// The station parameters of a contest, kept in CONTEST.PAR: eight CR LF
// lines, the six texts, the active work time in ticks and the DBASE switch.
#include "log/station_params.h"

#include "log/contest_files.h"
#include "platform/dos.h"
#include "platform/state_resets.h"

StationParamsState StationParams;
bool NewContest = false;

void ReadStationParams() {
    TextReader par = OpenTextFile(Files.ParFileName, "ReadStationParams");
    StationParams.StationCall = ReadTextLine(par, 35);
    StationParams.StationMode = ReadTextLine(par, 3);
    StationParams.Operator = ReadTextLine(par, 35);
    StationParams.HomeAddress = ReadTextLine(par, 35);
    StationParams.PortableAddress = ReadTextLine(par, 35);
    StationParams.StationClass = ReadTextLine(par, 9);
    // The number skips blanks and line ends first, so an empty line 7 makes
    // the TRUE or FALSE of line 8 the number: error 106.
    StationParams.WorkTicks = static_cast<int32_t>(ReadTextNumber(par));
    SkipTextLine(par);
    // Anything but exactly FALSE, a missing line too, switches DBASE on.
    StationParams.DbaseOn = ReadTextLine(par, 6) != "FALSE";
}

void WriteStationParams() {
    TextWriter par;
    TextWriteLn(par, StationParams.StationCall);
    TextWriteLn(par, StationParams.StationMode);
    TextWriteLn(par, StationParams.Operator);
    TextWriteLn(par, StationParams.HomeAddress);
    TextWriteLn(par, StationParams.PortableAddress);
    TextWriteLn(par, StationParams.StationClass);
    TextWriteLn(par, std::to_string(StationParams.WorkTicks));
    TextWriteLn(par, StationParams.DbaseOn ? "TRUE" : "FALSE");
    // A new file renamed over the old one: a failed write leaves the old
    // parameters whole.
    DosReplaceFile(Files.ParFileName, par.data, "WriteStationParams");
}

void ResetStationParams() {
    StationParams = StationParamsState{};
    NewContest = false;
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetStationParams);
} // namespace
