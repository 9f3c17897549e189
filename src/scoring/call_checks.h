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
// Scores a completed new entry and counts it on the band of new entries;
// true when it brought a new multiplier (its Mult).
bool ScoreNewEntry(int index);
void CountEntry(int index);
// Counts entries 1 .. NextIndex - 1 as loaded, in order.
void CountLog();
void ClearScoring();
// Every counter rebuilt from the log, the edited entry scored again by the
// rules and the others counted as stored.
void RescoreAfterEdit(int index);
std::string DupeKey(std::string_view call);
// DupeKey(call) == key, without forming the call's key.
bool HasDupeKey(std::string_view call, std::string_view key);
// Whether an entry before the one under the cursor has a call (a partner's
// call) of the same duplicate key.
bool IsDupeCall(std::string_view call);
bool IsDupeCall2(std::string_view call2);
// Everything back to the start state, the duplicate marks included.
void ResetScoring();
