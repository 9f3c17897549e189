// The log check's findings. A call is judged by the known calls and by the
// log itself: one the database lacks and no other entry holds is likely
// misheard when a known or logged call is one edit from it. The
// multipliers are counted again entry by entry, as start-up counts them.
#include "exports/log_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "exports/report_figures.h"
#include "log/log_table.h"
#include "scoring/call_checks.h"
#include "scoring/known_calls.h"
#include "scoring/near_calls.h"

namespace {

// How often a call must be in the log for a known call one edit from it,
// heard once, to count as that call misheard.
constexpr int OftenHeard = 3;
// The band's places that count, as the statistics panel counts them.
constexpr int CountedPlaces = 16;

bool ValidBand(int band) { return band >= 1 && band <= BandCount; }

std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Known as it stands, or by one of its parts: G3ABC/P is G3ABC's.
bool IsKnown(const NearIndex& known, std::string_view call) {
    if (IndexHolds(known, call)) return true;
    for (std::size_t start = 0; start <= call.size();) {
        std::size_t end = call.find('/', start);
        if (end == std::string_view::npos) end = call.size();
        if (end - start >= 3 && end - start < call.size() && IndexHolds(known, call.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

// A change is the commonest slip of the ear, a lost or an extra character
// next, two swapped the rarest.
int EditRank(NearEdit edit) {
    switch (edit) {
    case NearEdit::Changed: return 0;
    case NearEdit::Dropped: return 1;
    case NearEdit::Added: return 2;
    default: return 3;
    }
}

struct CallJudge {
    const NearIndex& known;
    NearIndex logged;
    std::unordered_map<std::string_view, int> heard; // the entries' fields holding each call

    int TimesHeard(std::string_view call) const {
        const auto at = heard.find(call);
        return at == heard.end() ? 0 : at->second;
    }
    // The calls one edit away, best first; none when the call stands.
    std::vector<std::string> Candidates(std::string_view call) const {
        std::array<NearCall, MaxNearCalls> near;
        int count = FindNearCalls(logged, call, near);
        count += FindNearCalls(known, call, std::span(near).subspan(static_cast<std::size_t>(count)));
        std::vector<std::string_view> all(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = near[i].view();
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        std::stable_sort(all.begin(), all.end(), [&](std::string_view a, std::string_view b) {
            const int ha = TimesHeard(a), hb = TimesHeard(b);
            if (ha != hb) return ha > hb;
            return EditRank(EditBetween(call, a)) < EditRank(EditBetween(call, b));
        });
        return {all.begin(), all.end()};
    }
};

void JudgeCalls(LogCheck& check) {
    CallJudge judge{KnownNearIndex(), {}, {}};
    std::vector<std::string_view> calls;
    for (int k = 1; k <= check.entries; ++k)
        for (const ShortString<14>* call : {&LogEntry(k).Call, &LogEntry(k).Call2})
            if (!call->empty()) {
                calls.push_back(call->view());
                ++judge.heard[call->view()];
            }
    IndexCalls(judge.logged, calls);
    for (int k = 1; k <= check.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        for (const CheckField field : {CheckField::Heard, CheckField::Partner}) {
            const std::string_view call = (field == CheckField::Heard ? entry.Call : entry.Call2).view();
            if (call.empty() || judge.heard[call] > 1) continue;
            std::vector<std::string> candidates = judge.Candidates(call);
            // A known call heard once beside a call one edit away that the
            // log holds many times is most often that call misheard.
            if (IsKnown(judge.known, call)) {
                if (candidates.empty() || judge.TimesHeard(candidates.front()) < OftenHeard) continue;
                candidates.resize(1);
            }
            if (candidates.empty())
                check.unique.push_back({k, field, std::string(call), {}});
            else
                check.busted.push_back({k, field, std::string(call), std::move(candidates)});
        }
    }
}

void FindRepeats(LogCheck& check) {
    std::map<std::string, int> firstOnBandAndMode;
    std::unordered_map<std::string, int> firstAnywhere;
    for (int k = 1; k <= check.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const std::string key = DupeKey(entry.Call.view());
        if (!firstAnywhere.emplace(key, k).second) ++check.heardBefore;
        const auto [at, isNew] =
            firstOnBandAndMode.emplace(key + '\n' + entry.Band.str() + '\n' + entry.Mode.str(), k);
        if (!isNew) check.repeats.push_back({k, at->second});
    }
}

// The log counted again from empty counters; for each band, each
// multiplier that entered its places, with its first entry, and whether
// it holds one of the 16 that count at the end.
void SheetMults(LogCheck& check) {
    const ScoringState before = Scoring;
    ClearScoring();
    std::map<std::pair<int, std::string>, int> firstEntry;
    for (int k = 1; k <= check.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const int band = BandIndexOf(entry.Band.view());
        const int gained = ValidBand(band) ? Scoring.BandMultCount[band] : 0;
        CountEntry(k);
        if (!ValidBand(band) || Scoring.BandMultCount[band] == gained) continue;
        const std::string name = Trimmed(IsHomeCall(entry.Call.view()) ? entry.Ctrl.view() : entry.Mult.view());
        firstEntry.emplace(std::make_pair(band, name.empty() ? "(blank)" : name), k);
    }
    for (const auto& [key, entry] : firstEntry) {
        const auto& [band, name] = key;
        bool counted = false;
        for (int slot = 1; slot <= CountedPlaces; ++slot)
            counted = counted || Trimmed(Scoring.WorkedMults[band][slot].view()) == (name == "(blank)" ? "" : name);
        check.mults.push_back({band, name, entry, counted});
    }
    std::stable_sort(check.mults.begin(), check.mults.end(), [](const MultFinding& a, const MultFinding& b) {
        return a.band != b.band ? a.band < b.band : a.entry < b.entry;
    });
    Scoring = before;
}

// The contest's period as the report charts it; the entries outside it,
// and those without a readable time, in the log's order.
void FindPeriod(LogCheck& check) {
    std::vector<long> times;
    for (int k = 1; k <= check.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const long at = LogMinute(entry.Date.view(), entry.Utc.view());
        if (at != NoMinute) times.push_back(at);
    }
    const ContestPeriod period = FindContestPeriod(times);
    check.bulkFrom = period.from;
    check.bulkTo = period.to;
    for (int k = 1; k <= check.entries; ++k) {
        const QsoRecord& entry = LogEntry(k);
        const long at = LogMinute(entry.Date.view(), entry.Utc.view());
        if (at == NoMinute || at < period.from || at >= period.to) check.outside.push_back({k, at});
    }
}

} // namespace

LogCheck CheckLoadedLog() {
    LogCheck check;
    check.entries = Log.NextIndex - 1;
    check.knownCalls = KnownCalls.Loaded;
    JudgeCalls(check);
    FindRepeats(check);
    SheetMults(check);
    FindPeriod(check);
    return check;
}
