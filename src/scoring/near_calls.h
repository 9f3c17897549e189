// Calls one edit away from a text: one character changed, added or dropped,
// or two neighbouring characters swapped, the ways a call is misheard. The
// calls are kept sorted twice, by their characters from the front and from
// the back: an edit in the second half of the text is looked for among the
// calls that begin with its first half, one in the first half among those
// that end with its second half, so that each search reads a few calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class NearEdit { Same, Changed, Added, Dropped, Swapped, Far };

// How `call` is made from `text` by one edit, Same when they are equal, Far
// when one edit does not do it.
NearEdit EditBetween(std::string_view text, std::string_view call);

struct NearIndex {
    std::string_view text; // the calls, each ended by '\n'
    std::string own;       // the text when the index holds its own copy
    // Each call as its offset in `text` shifted by 4 and its length in the
    // low 4 bits, once each, sorted from the front and from the back.
    std::vector<uint32_t> forward, backward;
};

// Longer calls are left out (no call field holds them).
constexpr std::size_t NearCallMaxLength = 15;
// More is never asked for: the panel has 28 cells, a log check names a few.
constexpr int MaxNearCalls = 64;

// The index of the calls of `text` (each ended by '\n'), which must outlive it.
void IndexCallText(NearIndex& index, std::string_view text);
// The index of a copy of `calls`.
void IndexCalls(NearIndex& index, std::span<const std::string_view> calls);
// One more call into an index of a copy (IndexCalls), in its place in both
// orders: a few moves instead of sorting again.
void AddToIndex(NearIndex& index, std::string_view call);
bool IndexHolds(const NearIndex& index, std::string_view call);
// The calls of the index one edit away from `text` (never the text itself),
// at most found.size() of them, in the order of the front index; their number.
int FindNearCalls(const NearIndex& index, std::string_view text, std::span<std::string_view> found);

// The index of the known calls (MASTER.SCP), made at its first use after the
// database was read, so that start-up does not wait for it.
const NearIndex& KnownNearIndex();
void ResetNearCalls();
