// The log check against a listener's contest made from Debian's MASTER.SCP:
// stations heard as often as a contest has them, some calls misheard the
// ways a listener mishears them, some real calls kept out of the database
// as new ones. Reports the time of a whole check (the database read and
// indexed, 3000 entries judged) and how well it tells the busted calls:
//   busted_flagged    the share of misheard calls it names as likely busted
//   true_first        the share of misheard calls whose true call it names first
//   known_flagged     the share of correct calls in the database it flags
//   new_flagged       the share of correct calls missing from the database it flags
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "exports/log_check.h"
#include "log/log_table.h"
#include "scoring/call_checks.h"
#include "scoring/known_calls.h"
#include "scoring/near_calls.h"
#include "support/harness.h"

namespace {

const char* const DebianCalls = "/usr/share/hamradio-files/MASTER.SCP";
constexpr int Entries = 3000;
constexpr int Stations = 1500;
constexpr int NewEvery = 15; // every 15th station's real call is missing from the database
constexpr double BustShare = 0.04;

// Characters a listener confuses: in Morse, by one element more or less or
// a mirrored pattern; in phone, by a similar sound.
const char* const Confusions[] = {"EI", "IS", "SH", "H5", "TM", "MO", "O0", "AN", "AW", "UV", "V4", "DB", "B6",
                                  "KR", "GW", "NM", "DT", "PB", "FS", "CK", "1J", "2U", "37", "89", "X0", "ZG"};

std::string Bust(const std::string& call, std::mt19937& random) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;;) {
        std::string busted = call;
        const std::size_t at = random() % call.size();
        const unsigned kind = random() % 20;
        if (kind < 12) { // a character misheard, mostly for a like-sounding one
            std::vector<char> like;
            for (const char* pair : Confusions) {
                if (pair[0] == call[at]) like.push_back(pair[1]);
                if (pair[1] == call[at]) like.push_back(pair[0]);
            }
            busted[at] = !like.empty() && random() % 4 != 0 ? like[random() % like.size()]
                                                           : alphabet[random() % alphabet.size()];
        } else if (kind < 15) {
            busted.erase(at, 1);
        } else if (kind < 18) {
            busted.insert(at, 1, alphabet[random() % alphabet.size()]);
        } else if (at + 1 < call.size()) {
            std::swap(busted[at], busted[at + 1]);
        }
        if (busted != call && !busted.empty() && busted.size() <= 14) return busted;
    }
}

struct Contest {
    std::string database;            // MASTER.SCP less the new stations
    std::vector<std::string> heard;  // per field: 2 * (entry - 1) + 0 heard, + 1 partner, as logged
    std::vector<std::string> truth;  // the calls really sent
    std::vector<bool> isNew;         // the true call is missing from the database
};

Contest MakeContest() {
    std::vector<std::string> calls;
    std::ifstream in(DebianCalls);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') calls.push_back(line);
    std::mt19937 random(2024);
    std::shuffle(calls.begin(), calls.end(), random);
    Contest contest;
    if (calls.size() < Stations) return contest;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (i >= Stations || i % NewEvery != 0) contest.database += calls[i] + "\n";
    // A station's share of the entries falls with its rank, as in a contest.
    std::vector<double> weights;
    for (int rank = 1; rank <= Stations; ++rank) weights.push_back(1.0 / std::pow(rank, 0.8));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::bernoulli_distribution bust(BustShare);
    for (int k = 0; k < 2 * Entries; ++k) {
        const int station = pick(random);
        const std::string& call = calls[static_cast<std::size_t>(station)];
        contest.truth.push_back(call);
        contest.isNew.push_back(station % NewEvery == 0);
        contest.heard.push_back(bust(random) ? Bust(call, random) : call);
    }
    return contest;
}

void LoadContestLog(const Contest& contest) {
    ResetLogState();
    ResetScoring();
    AllocateLogSlots(Entries);
    for (int k = 1; k <= Entries; ++k) {
        QsoRecord& entry = LogEntry(k);
        entry = MakeRecord(k, "010624", "1200", "20 ", contest.heard[2 * (k - 1)], contest.heard[2 * (k - 1) + 1],
                           "001", "C", "", 1);
    }
    Log.NextIndex = Entries + 1;
}

void BM_LogCheck(benchmark::State& state) {
    const Contest contest = MakeContest();
    if (contest.truth.empty()) {
        state.SkipWithError("no MASTER.SCP (hamradio-files)");
        return;
    }
    LoadContestLog(contest);
    LogCheck check;
    for (auto _ : state) {
        BuildKnownCalls(contest.database, "MASTER.SCP");
        ResetNearCalls();
        check = CheckLoadedLog();
        benchmark::DoNotOptimize(check.busted.data());
    }
    std::vector<const CallFinding*> flagged(2 * Entries, nullptr);
    for (const CallFinding& f : check.busted)
        flagged[static_cast<std::size_t>(2 * (f.entry - 1) + (f.field == CheckField::Partner ? 1 : 0))] = &f;
    double busted = 0, caught = 0, first = 0, known = 0, knownFlagged = 0, fresh = 0, freshFlagged = 0;
    for (std::size_t k = 0; k < contest.truth.size(); ++k) {
        if (contest.heard[k] != contest.truth[k]) {
            ++busted;
            caught += flagged[k] ? 1 : 0;
            first += flagged[k] && flagged[k]->candidates.front() == contest.truth[k] ? 1 : 0;
        } else if (contest.isNew[k]) {
            ++fresh;
            freshFlagged += flagged[k] ? 1 : 0;
        } else {
            ++known;
            knownFlagged += flagged[k] ? 1 : 0;
        }
    }
    state.counters["busted_flagged"] = caught / busted;
    state.counters["true_first"] = first / busted;
    state.counters["known_flagged"] = knownFlagged / known;
    state.counters["new_flagged"] = freshFlagged / fresh;
    state.SetLabel(std::to_string(static_cast<int>(busted)) + " busted calls of " +
                   std::to_string(contest.truth.size()));
    ReleaseLog();
    ResetKnownCalls();
    ResetNearCalls();
}
BENCHMARK(BM_LogCheck)->Unit(benchmark::kMillisecond);

} // namespace
