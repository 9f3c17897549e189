// The near-call search: the calls packed into numbers, sorted as written
// and as read backwards, and the walk that looks for each kind of edit
// among the calls sharing the untouched part of the text.
#include "scoring/near_calls.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "platform/state_resets.h"
#include "scoring/known_calls.h"

namespace {

// Ten codes of six bits: the first character highest, 0 past the call's
// end, so that a shorter call sorts before the calls it begins.
constexpr int PackedLength = 10;
constexpr int CodeBits = 6;
constexpr uint64_t CodeMask = (uint64_t{1} << CodeBits) - 1;
constexpr int UnusedBits = 64 - CodeBits * PackedLength;
// The codes keep the characters' order: '/' before the digits, the digits
// before the letters.
constexpr std::string_view Alphabet = "/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr unsigned NoCode = 0;

constexpr std::array<uint8_t, 256> MakeCodes() {
    std::array<uint8_t, 256> codes{};
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        codes[static_cast<uint8_t>(Alphabet[i])] = static_cast<uint8_t>(i + 1);
    return codes;
}
constexpr std::array<uint8_t, 256> Codes = MakeCodes();

// Where the code of the character at `depth` stands.
constexpr int ShiftOf(int depth) { return CodeBits * (PackedLength - 1 - depth); }
// The bits of the characters from `depth` on.
constexpr uint64_t From(int depth) {
    return depth >= PackedLength ? 0 : (uint64_t{1} << (CodeBits * (PackedLength - depth))) - 1;
}
unsigned CodeAt(uint64_t key, int depth) { return static_cast<unsigned>(key >> ShiftOf(depth) & CodeMask); }
uint64_t Placed(unsigned code, int depth) { return uint64_t{code} << ShiftOf(depth); }
int LengthOf(uint64_t key) { return PackedLength - std::countr_zero(key) / CodeBits; }

// The call packed as written or as read backwards, if it packs.
std::optional<uint64_t> Pack(std::string_view call, bool backwards) {
    if (call.empty() || call.size() > PackedLength) return std::nullopt;
    const int n = static_cast<int>(call.size());
    uint64_t key = 0;
    for (int k = 0; k < n; ++k) {
        const unsigned code = Codes[static_cast<uint8_t>(call[static_cast<std::size_t>(backwards ? n - 1 - k : k)])];
        if (code == NoCode) return std::nullopt;
        key |= Placed(code, k);
    }
    return key;
}

// The codes at places k and k + 5 from the bottom.
constexpr uint64_t PlacesOf(int k) {
    return CodeMask << (CodeBits * k) | CodeMask << (CodeBits * (k + PackedLength / 2));
}

// The call read backwards: the ten places turned end for end (the halves
// of five swapped, then the places of each half), which puts the first
// code lowest, and moved up so that the last is highest.
uint64_t Backwards(uint64_t key) {
    constexpr int Half = CodeBits * PackedLength / 2;
    uint64_t turned = key >> Half | (key & ((uint64_t{1} << Half) - 1)) << Half;
    turned = (turned & PlacesOf(2)) | (turned & PlacesOf(0)) << 4 * CodeBits | (turned & PlacesOf(4)) >> 4 * CodeBits |
             (turned & PlacesOf(1)) << 2 * CodeBits | (turned & PlacesOf(3)) >> 2 * CodeBits;
    return turned << CodeBits * (PackedLength - LengthOf(key));
}

NearCall Unpack(uint64_t key) {
    NearCall call{};
    call.length = static_cast<uint8_t>(LengthOf(key));
    for (int k = 0; k < call.length; ++k) call.chars[k] = Alphabet[CodeAt(key, k) - 1];
    return call;
}

// Whether a packed call is one edit from the packed text, not the text
// itself. Past the first code where the two differ the rest of one must be
// the rest of the other, that code left out of one or of both, or the two
// codes there swapped; the lengths follow. The codes are moved to the top
// of the number, the differing one first.
bool NearKey(uint64_t text, uint64_t call) {
    const uint64_t t = text << UnusedBits, c = call << UnusedBits;
    if (t == c) return false;
    const int before = std::countl_zero(t ^ c) / CodeBits * CodeBits;
    const uint64_t tHere = t << before, cHere = c << before;
    const uint64_t tPast = tHere << CodeBits, cPast = cHere << CodeBits;
    constexpr int Top = 64 - CodeBits;
    const uint64_t tSwapped =
        (tHere >> Top << (Top - CodeBits)) | (tPast >> Top << Top) | (tPast << CodeBits >> 2 * CodeBits);
    return (tPast == cPast) | (cPast == tHere) | (cHere == tPast) | (tSwapped == cHere);
}

struct Range {
    const uint64_t* begin;
    const uint64_t* end;
    std::ptrdiff_t size() const { return end - begin; }
};

Range Whole(const NearOrder& order) { return {order.keys.data(), order.keys.data() + order.keys.size()}; }

bool Holds(Range range, uint64_t key) {
    const uint64_t* at = std::lower_bound(range.begin, range.end, key);
    return at != range.end && *at == key;
}

// The order's tables say where the calls of each first character begin,
// and those of each second character among them: the two codes as one
// number, the pair.
constexpr std::size_t CodeCount = Alphabet.size() + 1;
constexpr std::size_t PairCount = CodeCount * CodeCount;
std::size_t PairOf(uint64_t key) { return CodeAt(key, 0) * CodeCount + CodeAt(key, 1); }

const uint64_t* StartOf(const NearOrder& order, std::size_t pair) {
    return order.keys.data() + order.firstStarts[pair / CodeCount] + order.starts[pair];
}

Range Part(const NearOrder& order, std::size_t from, std::size_t to) {
    return {StartOf(order, from), StartOf(order, to)};
}

// The calls of a range that begin with `prefix`'s first `depth` + 1
// characters, the range's calls sharing the first `depth`.
Range Narrowed(Range range, uint64_t prefix, int depth) {
    const uint64_t* low = std::lower_bound(range.begin, range.end, prefix);
    return {low, std::lower_bound(low, range.end, prefix + Placed(1, depth))};
}

// The first of the sorted calls after `at`, which is below `key`, that is
// not below it: looked for in steps that double, then halved, so that a
// near one takes few steps and a far one not many more.
const uint64_t* GallopTo(const uint64_t* at, const uint64_t* end, uint64_t key) {
    std::ptrdiff_t step = 1;
    while (end - at > step && at[step] < key) {
        at += step;
        step *= 2;
    }
    return std::lower_bound(at + 1, end - at > step ? at + step : end, key);
}

// Each pair's first call is looked up from the last one's on: far fewer
// steps than the calls of a database, and none for the many pairs no call
// begins with.
void MakeStarts(NearOrder& order) {
    order.starts.assign(PairCount + 1, 0);
    order.firstStarts.assign(CodeCount + 1, 0);
    const Range whole = Whole(order);
    const uint64_t* at = whole.begin;
    for (std::size_t pair = 0; pair < PairCount; ++pair) {
        const std::size_t first = pair / CodeCount, second = pair % CodeCount;
        const uint64_t begins = Placed(static_cast<unsigned>(first), 0) | Placed(static_cast<unsigned>(second), 1);
        if (at != whole.end && *at < begins) at = GallopTo(at, whole.end, begins);
        const auto offset = static_cast<uint32_t>(at - whole.begin);
        if (second == 0) order.firstStarts[first] = offset;
        order.starts[pair] = offset - order.firstStarts[first];
    }
    order.firstStarts[CodeCount] = static_cast<uint32_t>(whole.size());
}

bool OrderHolds(const NearOrder& order, uint64_t key) {
    return !order.keys.empty() && Holds(Part(order, PairOf(key), PairOf(key) + 1), key);
}

struct Found {
    std::array<uint64_t, MaxNearCalls> keys;
    int count = 0;
    bool backwards = false; // the keys being added are read backwards
    void Add(uint64_t key) {
        if (count < MaxNearCalls) keys[static_cast<std::size_t>(count++)] = backwards ? Backwards(key) : key;
    }
    void AddIfIn(Range range, uint64_t key) {
        if (Holds(range, key)) Add(key);
    }
};

// So few calls are each compared whole sooner than looked at edit by edit.
constexpr std::ptrdiff_t ScanBelow = 8;
// Up to so many calls are read in one pass for the edits at one position
// (sequential reads of a few cache lines); more are looked up one by one.
constexpr std::ptrdiff_t PassBelow = 512;
// No call packs to this: a test that must not match.
constexpr uint64_t NoKey = ~uint64_t{0};

// The text as one reading sees it: packed, and the calls beginning with
// its first i characters for each i.
struct Reading {
    uint64_t text;
    int n;
    std::array<Range, PackedLength + 2> ranges;
};

Reading Read(const NearOrder& order, uint64_t text, int n) {
    Reading reading; // ranges 0 .. n are set, no more are read
    reading.text = text;
    reading.n = n;
    reading.ranges[0] = Whole(order);
    if (order.keys.empty()) {
        std::fill_n(reading.ranges.begin() + 1, n, reading.ranges[0]);
        return reading;
    }
    const std::size_t first = CodeAt(text, 0) * CodeCount;
    reading.ranges[1] = Part(order, first, first + CodeCount);
    if (n >= 2) reading.ranges[2] = Part(order, PairOf(text), PairOf(text) + 1);
    for (int i = 2; i < n; ++i)
        reading.ranges[static_cast<std::size_t>(i) + 1] =
            Narrowed(reading.ranges[static_cast<std::size_t>(i)], text & ~From(i + 1), i);
    return reading;
}

// The calls one edit from the text whose edit, in this reading, is at
// position `from` or later: the walk keeps to the calls that begin as the
// text does up to the edit. A few calls are compared whole; more are read
// in one pass for the edits at the position; many are looked up, edit by
// edit, among the calls of each next character.
void Walk(const Reading& reading, int from, Found& found) {
    const uint64_t text = reading.text;
    const int n = reading.n;
    for (int i = from; i <= n; ++i) {
        const Range range = reading.ranges[static_cast<std::size_t>(i)];
        if (range.size() < ScanBelow) {
            for (const uint64_t* item = range.begin; item != range.end; ++item)
                if (NearKey(text, *item)) found.Add(*item);
            return;
        }
        if (i == PackedLength) return;
        const uint64_t head = text & ~From(i); // the first i characters
        const uint64_t dropped = i < n && n > 1 ? head | (text & From(i + 1)) << CodeBits : NoKey;
        const uint64_t swapped = i + 1 < n && CodeAt(text, i) != CodeAt(text, i + 1)
                                     ? head | Placed(CodeAt(text, i + 1), i) | Placed(CodeAt(text, i), i + 1) |
                                           (text & From(i + 2))
                                     : NoKey;
        // A code dropped or swapped at i makes one call: looked up.
        if (dropped != NoKey) found.AddIfIn(range, dropped);
        if (swapped != NoKey) found.AddIfIn(range, swapped);
        if (range.size() < PassBelow) {
            // The calls of the range begin as the text does. Changed: the
            // codes after i as the text's (at i == n, a code added at the
            // end). Added: the codes after i as the text's from i. The calls
            // that go on as the text at i are left to the next position:
            // an edit at i that keeps its code is one there too.
            const uint64_t changed = text & From(i + 1);
            const uint64_t added = n < PackedLength ? (text & From(i)) >> CodeBits : NoKey;
            const auto pass = [&](const uint64_t* item, const uint64_t* end) {
                for (; item != end; ++item) {
                    const uint64_t rest = *item & From(i + 1);
                    if ((rest == changed || rest == added) && *item != text) found.Add(*item);
                }
            };
            if (i == n) {
                pass(range.begin, range.end);
                return;
            }
            const Range next = reading.ranges[static_cast<std::size_t>(i) + 1];
            pass(range.begin, next.begin);
            pass(next.end, range.end);
            continue;
        }
        for (const uint64_t* child = range.begin; child != range.end;) {
            const unsigned c = CodeAt(*child, i);
            const Range calls{child, std::lower_bound(child, range.end, head | Placed(c + 1, i))};
            if (c != NoCode) {
                const uint64_t with = head | Placed(c, i);
                if (i < n && c != CodeAt(text, i)) found.AddIfIn(calls, with | (text & From(i + 1))); // changed
                if (n < PackedLength) found.AddIfIn(calls, with | (text & From(i)) >> CodeBits);  // added
            }
            child = calls.end;
        }
    }
}

// The text packs: the edits from position h on are looked for among the
// calls that begin with its first h characters, those before h among the
// calls that end with the rest; h is where the two together are fewest.
// Only a swap across h is in neither, and is looked up. Whether the text
// is itself a call of the index (the first of those it begins), and if so
// and `stopIfHeld`, nothing is looked for.
bool FindPacked(const NearIndex& index, uint64_t text, int n, bool stopIfHeld, Found& found) {
    const Reading front = Read(index.forward, text, n);
    const Range beginning = front.ranges[static_cast<std::size_t>(n)];
    const bool held = beginning.size() > 0 && *beginning.begin == text;
    if (held && stopIfHeld) return true;
    const Reading rear = Read(index.backward, Backwards(text), n);
    const auto cost = [&](int h) {
        return front.ranges[static_cast<std::size_t>(h)].size() + rear.ranges[static_cast<std::size_t>(n - h)].size();
    };
    int h = 0;
    for (int k = 1; k <= n; ++k)
        if (cost(k) < cost(h)) h = k;
    Walk(front, h, found);
    if (h > 0 && h < n && CodeAt(text, h - 1) != CodeAt(text, h)) {
        const uint64_t swapped = (text & ~From(h - 1)) | Placed(CodeAt(text, h), h - 1) |
                                 Placed(CodeAt(text, h - 1), h) | (text & From(h + 1));
        if (OrderHolds(index.forward, swapped)) found.Add(swapped);
    }
    if (h == 0) return held;
    found.backwards = true;
    Walk(rear, n - h, found);
    found.backwards = false;
    return held;
}


// A text that does not pack has near calls among the packed ones only by
// losing its one odd character (or one of eleven), or by that character
// changed: each such call is looked up.
void FindForOddText(const NearIndex& index, std::string_view text, Found& found) {
    const std::size_t n = text.size();
    std::size_t odd = n;
    for (std::size_t k = 0; k < n; ++k)
        if (Codes[static_cast<uint8_t>(text[k])] == NoCode) {
            if (odd != n) return; // two odd characters
            odd = k;
        }
    const auto lookUp = [&](const std::string& call) {
        if (const std::optional<uint64_t> key = Pack(call, false); key && OrderHolds(index.forward, *key))
            found.Add(*key);
    };
    for (std::size_t k = 0; k < n; ++k)
        if (odd == n || k == odd) lookUp(std::string(text.substr(0, k)).append(text.substr(k + 1)));
    if (odd == n || n > PackedLength) return;
    std::string changed(text);
    for (char c : Alphabet) {
        changed[odd] = c;
        lookUp(changed);
    }
}

// Fewer calls are sorted by comparing them whole.
constexpr std::size_t RadixBelow = 32;

// Sorts calls that share their first `depth` characters, code by code,
// in place: each call is moved straight to the part of its code.
void RadixSort(uint64_t* items, std::size_t count, int depth) {
    if (count < RadixBelow || depth == PackedLength) {
        std::sort(items, items + count);
        return;
    }
    std::array<std::size_t, CodeMask + 2> start{};
    for (std::size_t i = 0; i < count; ++i) ++start[CodeAt(items[i], depth) + 1];
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::array<std::size_t, CodeMask + 1> next{};
    std::copy_n(start.begin(), next.size(), next.begin());
    for (std::size_t c = 0; c <= CodeMask; ++c)
        while (next[c] < start[c + 1]) {
            uint64_t item = items[next[c]];
            for (unsigned d = CodeAt(item, depth); d != c; d = CodeAt(item, depth)) std::swap(item, items[next[d]++]);
            items[next[c]++] = item;
        }
    // Part 0 holds the calls that ended: equal, nothing more to sort.
    for (std::size_t c = 1; c <= CodeMask; ++c)
        if (start[c + 1] - start[c] > 1) RadixSort(items + start[c], start[c + 1] - start[c], depth + 1);
}

// The forward order sorted, once each, and the backward one made from it.
void SortBoth(NearIndex& index) {
    std::vector<uint64_t>& forward = index.forward.keys;
    RadixSort(forward.data(), forward.size(), 0);
    forward.erase(std::unique(forward.begin(), forward.end()), forward.end());
    std::vector<uint64_t>& backward = index.backward.keys;
    backward.resize(forward.size());
    std::transform(forward.begin(), forward.end(), backward.begin(), Backwards);
    RadixSort(backward.data(), backward.size(), 0);
    MakeStarts(index.forward);
    MakeStarts(index.backward);
    std::sort(index.odd.begin(), index.odd.end(),
              [](const NearCall& a, const NearCall& b) { return a.view() < b.view(); });
    index.odd.erase(std::unique(index.odd.begin(), index.odd.end(),
                                [](const NearCall& a, const NearCall& b) { return a.view() == b.view(); }),
                    index.odd.end());
}

// Calls not in the order, sorted, once each, moved in at their places in
// one sweep from the back, so that a call of the order moves once however
// many come in before it; then the tables follow.
void InsertAll(NearOrder& order, std::span<const uint64_t> fresh) {
    if (order.starts.empty()) MakeStarts(order);
    std::vector<uint64_t>& keys = order.keys;
    std::size_t end = keys.size(); // the calls before end are where the tables say
    keys.resize(end + fresh.size());
    for (std::size_t k = fresh.size(); k-- > 0;) {
        const std::size_t pair = PairOf(fresh[k]);
        const Range part = Part(order, pair, pair + 1);
        const uint64_t* at =
            std::lower_bound(part.begin, std::min<const uint64_t*>(part.end, keys.data() + end), fresh[k]);
        const auto place = at - keys.data();
        const auto last = static_cast<std::ptrdiff_t>(end);
        std::move_backward(keys.begin() + place, keys.begin() + last,
                           keys.begin() + last + static_cast<std::ptrdiff_t>(k) + 1);
        keys[static_cast<std::size_t>(place) + k] = fresh[k];
        end = static_cast<std::size_t>(place);
    }
    for (uint64_t key : fresh) {
        const std::size_t pair = PairOf(key), first = pair / CodeCount;
        for (std::size_t later = pair + 1; later < (first + 1) * CodeCount; ++later) ++order.starts[later];
        for (std::size_t code = first + 1; code <= CodeCount; ++code) ++order.firstStarts[code];
    }
}

void Collect(NearIndex& index, std::string_view call) {
    if (call.empty() || call.size() > NearCallMaxLength) return;
    if (const std::optional<uint64_t> key = Pack(call, false)) {
        index.forward.keys.push_back(*key);
    } else {
        NearCall odd{};
        odd = call;
        index.odd.push_back(odd);
    }
}

// The near calls of FindNearCalls; `held` whether the text is itself a
// call of the index, and if so and `stopIfHeld`, none.
int Find(const NearIndex& index, std::string_view text, std::span<NearCall> found, bool stopIfHeld, bool& held) {
    held = false;
    const std::size_t n = text.size();
    if (n == 0 || n > NearCallMaxLength || (index.forward.keys.empty() && index.odd.empty())) return 0;
    Found packed;
    if (const std::optional<uint64_t> key = Pack(text, false)) {
        held = FindPacked(index, *key, static_cast<int>(n), stopIfHeld, packed);
    } else {
        held = std::any_of(index.odd.begin(), index.odd.end(), [&](const NearCall& odd) { return odd.view() == text; });
        if (!held || !stopIfHeld) FindForOddText(index, text, packed);
    }
    if (held && stopIfHeld) return 0;
    std::sort(packed.keys.begin(), packed.keys.begin() + packed.count);
    const auto last = std::unique(packed.keys.begin(), packed.keys.begin() + packed.count);
    int count = 0;
    for (auto item = packed.keys.begin(); item != last && count < static_cast<int>(found.size()); ++item)
        found[static_cast<std::size_t>(count++)] = Unpack(*item);
    // The packed calls come in the order of their characters already.
    const int unpacked = count;
    for (const NearCall& odd : index.odd)
        if (count < static_cast<int>(found.size()) && odd.size() + 1 >= n && odd.size() <= n + 1 &&
            EditBetween(text, odd.view()) != NearEdit::Same && EditBetween(text, odd.view()) != NearEdit::Far)
            found[static_cast<std::size_t>(count++)] = odd;
    if (count > unpacked)
        std::sort(found.begin(), found.begin() + count,
                  [](const NearCall& a, const NearCall& b) { return a.view() < b.view(); });
    return count;
}

struct KnownNearState {
    NearIndex index;
    // The database it was made from.
    const char* calls = nullptr;
    std::size_t bytes = 0;
    long count = -1;
};
KnownNearState KnownNear;

} // namespace

NearEdit EditBetween(std::string_view text, std::string_view call) {
    const std::size_t n = text.size(), m = call.size();
    std::size_t head = 0;
    while (head < n && head < m && text[head] == call[head]) ++head;
    if (head == n && head == m) return NearEdit::Same;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && text[n - 1 - tail] == call[m - 1 - tail]) ++tail;
    const std::size_t textLeft = n - head - tail, callLeft = m - head - tail;
    if (textLeft == 1 && callLeft == 1) return NearEdit::Changed;
    if (textLeft == 0 && callLeft == 1) return NearEdit::Added;
    if (textLeft == 1 && callLeft == 0) return NearEdit::Dropped;
    if (textLeft == 2 && callLeft == 2 && text[head] == call[head + 1] && text[head + 1] == call[head])
        return NearEdit::Swapped;
    return NearEdit::Far;
}

void IndexCallText(NearIndex& index, std::string_view text) {
    index = NearIndex{};
    index.forward.keys.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        Collect(index, text.substr(at, end - at));
        at = end + 1;
    }
    SortBoth(index);
}

void IndexCalls(NearIndex& index, std::span<const std::string_view> calls) {
    index = NearIndex{};
    index.forward.keys.reserve(calls.size());
    for (std::string_view call : calls) Collect(index, call);
    SortBoth(index);
}

void AddToIndex(NearIndex& index, std::span<const std::string_view> calls) {
    std::vector<uint64_t> fresh;
    for (std::string_view call : calls) {
        if (call.empty() || call.size() > NearCallMaxLength) continue;
        if (const std::optional<uint64_t> key = Pack(call, false)) {
            if (!OrderHolds(index.forward, *key)) fresh.push_back(*key);
        } else if (!IndexHolds(index, call)) {
            NearCall odd{};
            odd = call;
            index.odd.push_back(odd);
        }
    }
    if (fresh.empty()) return;
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    InsertAll(index.forward, fresh);
    std::transform(fresh.begin(), fresh.end(), fresh.begin(), Backwards);
    std::sort(fresh.begin(), fresh.end());
    InsertAll(index.backward, fresh);
}

bool IndexHolds(const NearIndex& index, std::string_view call) {
    if (const std::optional<uint64_t> key = Pack(call, false)) return OrderHolds(index.forward, *key);
    return std::any_of(index.odd.begin(), index.odd.end(), [&](const NearCall& odd) { return odd.view() == call; });
}

int FindNearCalls(const NearIndex& index, std::string_view text, std::span<NearCall> found) {
    bool held = false;
    return Find(index, text, found, false, held);
}

int FindNearCallsUnlessHeld(const NearIndex& index, std::string_view text, std::span<NearCall> found, bool& held) {
    return Find(index, text, found, true, held);
}

const NearIndex& KnownNearIndex() {
    const std::string& calls = KnownCalls.Calls;
    if (KnownNear.calls != calls.data() || KnownNear.bytes != calls.size() || KnownNear.count != KnownCalls.CallCount) {
        IndexCallText(KnownNear.index, KnownCalls.Loaded ? std::string_view(calls) : std::string_view());
        KnownNear.calls = calls.data();
        KnownNear.bytes = calls.size();
        KnownNear.count = KnownCalls.CallCount;
    }
    return KnownNear.index;
}

void ResetNearCalls() { KnownNear = KnownNearState{}; }

namespace {
[[maybe_unused]] const bool StateResetRegistered = RegisterStateReset(ResetNearCalls);
} // namespace
