// The checks of every entry: home-country stations and their provinces,
// multipliers per band, duplicates, points, and the counters beside the log.
#include "scoring/call_checks.h"

#include <algorithm>
#include <cstring>

#include "log/log_table.h"
#include "platform/state_resets.h"
#include "scoring/prefix_table.h"

ScoringState Scoring;

namespace {

constexpr std::size_t CallWidth = 14;
// A province is looked for among the first 16 slots of a band only.
constexpr int HomeMultSlots = 16;

bool ValidBand(int band) { return band >= 1 && band <= BandCount; }
bool ValidMode(int mode) { return mode >= 1 && mode <= ModeCount; }

// The scan shared by both multiplier checks. The key is looked for in the
// band's slots up to the first empty one or slot `limit`. A home province
// takes over the last slot of a full scan; a prefix multiplier on a band
// whose 200 slots are taken is not recorded. An entry on a band outside the
// table, or with an empty key, brings nothing.
bool CheckMult(int index, std::string_view key, int limit, bool takeLastSlot) {
    QsoRecord& entry = LogEntry(index);
    const int band = BandIndexOf(entry.Band.view());
    bool isNew = ValidBand(band) && !key.empty();
    if (isNew) {
        ShortString<5>* slots = Scoring.WorkedMults[band];
        int stop = 1;
        for (;; ++stop) {
            if (slots[stop] == key) isNew = false;
            if (slots[stop].empty() || stop == limit) break;
        }
        if (isNew && (slots[stop].empty() || takeLastSlot)) {
            slots[stop] = key;
            ++Scoring.BandMultCount[band];
        } else {
            isNew = false;
        }
    }
    if (!isNew) entry.Mult = "";
    return isNew;
}

void AddToBand(int band, const QsoRecord& entry) {
    if (!ValidBand(band)) return;
    ++Scoring.BandQsoCount[band];
    Scoring.BandPoints[band] += entry.Points;
}

// A stored entry counted by its own band and mode.
void AddToTotals(const QsoRecord& entry) {
    const int mode = ModeIndexOf(entry.Mode.view());
    if (ValidMode(mode)) ++Scoring.ModeQsoCount[mode];
    AddToBand(BandIndexOf(entry.Band.view()), entry);
}

// Mult and Points of a completed entry by the rules; true when it brought a
// new multiplier.
bool ScoreEntry(int index) {
    QsoRecord& entry = LogEntry(index);
    if (IsHomeCall(entry.Call.view())) {
        const bool isNew = CheckHomeMult(index);
        if (isNew) entry.Mult = entry.Ctrl;
        entry.Points = isNew ? 3 : 0;
        return isNew;
    }
    LookupPrefix(index);
    return CheckForeignMult(index);
}

// Whether an entry before the one under the cursor has a field of the same
// duplicate key.
template <typename Field>
bool IsDupe(std::string_view call, Field field) {
    const std::string key = DupeKey(call);
    for (int k = 1; k < Log.CursorIndex; ++k)
        if (HasDupeKey(field(LogEntry(k)).view(), key)) return true;
    return false;
}

} // namespace

bool IsHomeCall(std::string_view call) {
    const std::string_view start = call.substr(0, 2);
    for (const char* prefix : HomePrefixes)
        if (start == prefix) return true;
    return false;
}

bool IsProvinceLetter(std::string_view text) {
    // Two characters are kept, so "B " is no province.
    const std::string_view start = text.substr(0, 2);
    for (int i = 1; i <= ProvinceCount; ++i)
        if (start == ProvinceTable[i].letter) return true;
    return false;
}

bool CheckHomeMult(int index) {
    const QsoRecord& entry = LogEntry(index);
    return CheckMult(index, entry.Ctrl.view(), HomeMultSlots, true);
}

bool CheckForeignMult(int index) {
    const QsoRecord& entry = LogEntry(index);
    return CheckMult(index, entry.Mult.view(), MultSlots, false);
}

bool ScoreNewEntry(int index) {
    const bool isNew = ScoreEntry(index);
    AddToBand(Log.CurrentBand, LogEntry(index));
    return isNew;
}

void CountEntry(int index) {
    const QsoRecord& entry = LogEntry(index);
    if (IsHomeCall(entry.Call.view()))
        CheckHomeMult(index);
    else
        CheckForeignMult(index);
    AddToTotals(entry);
}

void CountLog() {
    for (int i = 1; i < Log.NextIndex; ++i) CountEntry(i);
}

void ClearScoring() {
    std::memset(Scoring.WorkedMults, 0, sizeof Scoring.WorkedMults);
    std::memset(Scoring.BandMultCount, 0, sizeof Scoring.BandMultCount);
    std::memset(Scoring.BandQsoCount, 0, sizeof Scoring.BandQsoCount);
    std::memset(Scoring.BandPoints, 0, sizeof Scoring.BandPoints);
    std::memset(Scoring.ModeQsoCount, 0, sizeof Scoring.ModeQsoCount);
}

void ResetScoring() {
    ClearScoring();
    Scoring.CallIsDupe = false;
    Scoring.Call2IsDupe = false;
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetScoring);
} // namespace

void RescoreAfterEdit(int index) {
    ClearScoring();
    for (int i = 1; i < Log.NextIndex; ++i) {
        if (i != index) {
            CountEntry(i);
            continue;
        }
        ScoreEntry(i);
        AddToTotals(LogEntry(i));
    }
}

bool IsWorkedOnBand(std::string_view text, int band) {
    const std::string_view letter = text.substr(0, 1);
    for (int s = 1; s <= MultSlots; ++s)
        if (Scoring.WorkedMults[band][s].view() == letter) return true;
    return false;
}

std::string DupeKey(std::string_view call) {
    std::string key(call.substr(0, CallWidth));
    for (std::size_t p = key.size(); p >= 1; --p) {
        if (key[p - 1] != '/') continue;
        if (p >= 5)
            key.erase(p - 1); // a suffix: G3ABC/P is G3ABC
        else if (p >= 2)
            key.erase(p - 1, 1); // a short prefix joins the call: DL/G3ABC is DLG3ABC
    }
    return key;
}

// DupeKey(call) == key, with the call's key compared character by character
// as it is formed, so that most calls are told apart by their first one:
// a slash at position 5 or later cuts the call there, one at positions 2 to
// 4 is dropped, one at position 1 stays.
bool HasDupeKey(std::string_view call, std::string_view key) {
    const std::size_t length = std::min(call.size(), CallWidth);
    std::size_t k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = call[i];
        if (c == '/' && i >= 4) break;
        if (c == '/' && i >= 1) continue;
        if (k == key.size() || key[k] != c) return false;
        ++k;
    }
    return k == key.size();
}

bool IsDupeCall(std::string_view call) {
    return IsDupe(call, [](const QsoRecord& entry) -> const ShortString<14>& { return entry.Call; });
}

bool IsDupeCall2(std::string_view call2) {
    return IsDupe(call2, [](const QsoRecord& entry) -> const ShortString<14>& { return entry.Call2; });
}
