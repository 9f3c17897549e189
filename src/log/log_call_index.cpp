// The log's calls by their three-character pieces: for each bucket of
// pieces, the entries whose call holds one, in log order, all the buckets'
// lists in one block.
#include "log/log_call_index.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "log/log_table.h"
#include "platform/state_resets.h"

namespace {

// The pieces are hashed to buckets: a bucket may hold the entries of more
// than one piece, and every entry taken from it is compared whole.
constexpr int BucketBits = 11;
constexpr int Buckets = 1 << BucketBits;
constexpr std::size_t PieceLength = 3;
// Entries logged since the index was made, and old entries it may hold
// wrongly, read one by one up to these numbers; past them it is made again.
constexpr int RecentLimit = 16;
constexpr std::size_t ChangedLimit = 16;

struct LogCallIndexState {
    bool made = false;
    int madeTo = 1; // entries 1 .. madeTo - 1 are in the lists
    // Bucket b's entries, ascending: entries[starts[b] .. starts[b + 1]);
    // an entry with two pieces of one bucket stands there twice. Fewer
    // than 3002 entries of at most 12 pieces each: 16 bits do.
    std::vector<uint16_t> starts;
    std::vector<uint16_t> entries;
    // Entries below madeTo whose call may have changed since, ascending.
    std::vector<uint16_t> changed;
    int watched = 0; // the old entry under the cursor at the last look; 0 none
    ShortString<14> watchedCall{}; // its call then
};
LogCallIndexState Index;

int BucketOf(const char* piece) {
    const uint32_t bytes = static_cast<uint32_t>(static_cast<uint8_t>(piece[0])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(piece[1])) << 8 |
                           static_cast<uint8_t>(piece[2]);
    return static_cast<int>((bytes * 0x9E3779B1u) >> (32 - BucketBits));
}

// The bucket of each of the call's pieces.
template <typename Visit>
void ForEachBucket(std::string_view call, Visit visit) {
    for (std::size_t at = 0; at + PieceLength <= call.size(); ++at) visit(BucketOf(call.data() + at));
}

// Counted first, then filled from the last entry back, so that each list
// comes out in log order.
void Make() {
    std::vector<uint16_t>& starts = Index.starts;
    starts.assign(Buckets + 1, 0);
    const int end = Log.NextIndex;
    for (int j = 1; j < end; ++j) ForEachBucket(LogEntry(j).Call.view(), [&](int bucket) { ++starts[bucket]; });
    for (int bucket = 1; bucket < Buckets; ++bucket) starts[bucket] += starts[bucket - 1];
    starts[Buckets] = starts[Buckets - 1];
    Index.entries.resize(starts[Buckets]);
    for (int j = end - 1; j >= 1; --j)
        ForEachBucket(LogEntry(j).Call.view(),
                      [&](int bucket) { Index.entries[--starts[bucket]] = static_cast<uint16_t>(j); });
    Index.made = true;
    Index.madeTo = end;
    Index.changed.clear();
    Index.watched = 0;
}

void MarkChanged(int j) {
    const auto at = std::lower_bound(Index.changed.begin(), Index.changed.end(), j);
    if (at == Index.changed.end() || *at != j) Index.changed.insert(at, static_cast<uint16_t>(j));
}

} // namespace

void FollowLog() {
    if (!Index.made || Log.NextIndex < Index.madeTo) Make();
    if (Index.watched != 0 && Index.watched != Log.CursorIndex) {
        if (Index.watched < Index.madeTo && !(LogEntry(Index.watched).Call == Index.watchedCall))
            MarkChanged(Index.watched);
        Index.watched = 0;
    }
    if (Log.NextIndex - Index.madeTo > RecentLimit || Index.changed.size() > ChangedLimit) Make();
    if (Index.watched == 0 && Log.CursorIndex >= 1 && Log.CursorIndex < Index.madeTo) {
        Index.watched = Log.CursorIndex;
        Index.watchedCall = LogEntry(Index.watched).Call;
    }
}

int FindLoggedCalls(std::string_view text, int skip, std::span<int> found) {
    if (text.empty() || found.empty()) return 0;
    FollowLog();
    std::size_t count = 0;
    const auto take = [&](int j) {
        if (j != skip && LogEntry(j).Call.contains(text)) found[count++] = j;
        return count == found.size();
    };
    if (text.size() < PieceLength) {
        for (int j = 1; j < Log.NextIndex; ++j)
            if (take(j)) break;
        return static_cast<int>(count);
    }
    // The bucket of the text's pieces that holds the fewest entries, and
    // beside it the entries it may hold wrongly, both in log order.
    int rarest = BucketOf(text.data());
    for (std::size_t at = 1; at + PieceLength <= text.size(); ++at) {
        const int bucket = BucketOf(text.data() + at);
        if (Index.starts[bucket + 1] - Index.starts[bucket] < Index.starts[rarest + 1] - Index.starts[rarest])
            rarest = bucket;
    }
    const uint16_t* listed = Index.entries.data() + Index.starts[rarest];
    const uint16_t* listedEnd = Index.entries.data() + Index.starts[rarest + 1];
    const uint16_t* changed = Index.changed.data();
    const uint16_t* changedEnd = changed + Index.changed.size();
    int last = 0;
    while (listed != listedEnd || changed != changedEnd) {
        int j;
        if (changed == changedEnd || (listed != listedEnd && *listed < *changed)) j = *listed++;
        else j = *changed++;
        if (j == last) continue;
        last = j;
        if (take(j)) return static_cast<int>(count);
    }
    for (int j = Index.madeTo; j < Log.NextIndex; ++j)
        if (take(j)) break;
    return static_cast<int>(count);
}

void ForgetLogCallIndex() {
    Index.made = false;
    Index.changed.clear();
    Index.watched = 0;
}

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ForgetLogCallIndex);
} // namespace
