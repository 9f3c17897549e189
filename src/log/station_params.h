// The station parameters of a contest and its .PAR file.
#pragma once

#include <cstdint>
#include <string>

struct StationParamsState {
    std::string StationCall;     // at most 35
    std::string StationMode;     // "CW", "SSB" or "MIX"
    std::string Operator;        // at most 35
    std::string HomeAddress;     // at most 35
    std::string PortableAddress; // at most 35
    std::string StationClass;    // "SINGLE-OP" or "MULTI-OP"
    int32_t WorkTicks = 0;       // ticks counted while the operator was active
    bool DbaseOn = false;
};
extern StationParamsState StationParams;
extern bool NewContest;

void ReadStationParams();
void WriteStationParams();
void ResetStationParams();
