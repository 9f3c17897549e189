// Calls one edit away from a text: one character changed, added or dropped,
// or two neighbouring characters swapped, the ways a call is misheard. A
// call of at most ten characters of A-Z, 0-9 and '/' is packed into one
// number whose order is the calls' order, and the numbers are kept sorted
// twice, the calls read from the front and from the back: an edit late in
// the text is looked for among the calls that begin as the text does, an
// early one among those that end as it does, the text cut where the two
// groups together are smallest. A search reads a few cache lines of plain
// numbers: between two keys the memory has often gone cold.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "log/short_string.h"

enum class NearEdit { Same, Changed, Added, Dropped, Swapped, Far };

// How `call` is made from `text` by one edit, Same when they are equal, Far
// when one edit does not do it.
NearEdit EditBetween(std::string_view text, std::string_view call);

// A call field's length: no call is longer.
constexpr std::size_t NearCallMaxLength = 14;
using NearCall = ShortString<NearCallMaxLength>;

// The packed calls in one order, and where the calls of each first
// character begin among them, and of each second character among those.
struct NearOrder {
    std::vector<uint64_t> keys;
    std::vector<uint32_t> firstStarts, starts;
};

struct NearIndex {
    // The packed calls, once each, sorted as written and as read backwards.
    NearOrder forward, backward;
    // The calls that do not pack (longer, or with other characters): few,
    // read one by one.
    std::vector<NearCall> odd;
};

// More is never asked for: the panel has 28 cells, a log check names a few.
constexpr int MaxNearCalls = 64;

// The index of the calls of `text`, each ended by '\n'.
void IndexCallText(NearIndex& index, std::string_view text);
void IndexCalls(NearIndex& index, std::span<const std::string_view> calls);
// More calls into an index, moved in at their places in both orders.
void AddToIndex(NearIndex& index, std::span<const std::string_view> calls);
bool IndexHolds(const NearIndex& index, std::string_view call);
// The calls of the index one edit away from `text` (never the text itself),
// at most found.size() of them, in the order of their characters; their
// number.
int FindNearCalls(const NearIndex& index, std::string_view text, std::span<NearCall> found);
// The same, unless the text is itself a call of the index: then `held`,
// and nothing is looked for.
int FindNearCallsUnlessHeld(const NearIndex& index, std::string_view text, std::span<NearCall> found, bool& held);

// The index of the known calls (MASTER.SCP), made at its first use after the
// database was read, so that start-up does not wait for it.
const NearIndex& KnownNearIndex();
void ResetNearCalls();
