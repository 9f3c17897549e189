// Home stations, provinces, multipliers, duplicates and points.
#pragma once

#include <string>
#include <string_view>

#include "log/qso_record.h"

constexpr int MultSlots = 200;

struct ScoringState {
    ShortString<5> WorkedMults[BandCount + 1][MultSlots + 1]; // [band][slot], both from 1
    int BandMultCount[BandCount + 1];
    int BandQsoCount[BandCount + 1];
    long BandPoints[BandCount + 1];
    int ModeQsoCount[ModeCount + 1];
    bool CallIsDupe;
    bool Call2IsDupe;
};
extern ScoringState Scoring;

bool IsHomeCall(std::string_view call);
bool IsProvinceLetter(std::string_view text);
bool CheckHomeMult(int index);
bool CheckForeignMult(int index);
// True when the first letter of text is among the band's multipliers: a
// province worked on that band.
bool IsWorkedOnBand(std::string_view text, int band);
void ScoreNewEntry(int index);
void CountEntry(int index);
// Counts entries 1 .. NextIndex - 1 as loaded, in order.
void CountLog();
void ClearScoring();
void RescoreAfterEdit(int index);
std::string DupeKey(std::string_view call);
// DupeKey(call) == key, without forming the call's key.
bool HasDupeKey(std::string_view call, std::string_view key);
bool CheckDupeCall(std::string_view call);
bool CheckDupeCall2(std::string_view call2);
// Everything back to the start state, the duplicate marks included.
void ResetScoring();
