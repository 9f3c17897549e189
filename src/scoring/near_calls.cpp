// The near-call search: both sorted orders of the calls made by a radix sort
// of their characters, and the walk that looks for each kind of edit among
// the calls sharing the untouched part of the text.
#include "scoring/near_calls.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "scoring/known_calls.h"

namespace {

constexpr uint32_t LengthBits = 4;
constexpr uint32_t LengthMask = (1u << LengthBits) - 1;
constexpr std::size_t SmallSort = 24; // fewer calls are sorted by insertion

uint32_t Pack(std::size_t offset, std::size_t length) {
    return static_cast<uint32_t>(offset << LengthBits | length);
}
std::size_t LengthOf(uint32_t item) { return item & LengthMask; }
std::size_t OffsetOf(uint32_t item) { return item >> LengthBits; }

// The calls seen from one end: character `depth` counted from the front or
// from the back, 0 past the call's end (so a shorter call sorts first).
template <bool FromBack>
struct Reading {
    const unsigned char* text;
    const char* Text() const { return reinterpret_cast<const char*>(text); }
    unsigned At(uint32_t item, std::size_t depth) const {
        const std::size_t length = LengthOf(item);
        if (depth >= length) return 0;
        return text[OffsetOf(item) + (FromBack ? length - 1 - depth : depth)];
    }
    bool Less(uint32_t a, uint32_t b, std::size_t depth) const {
        for (;; ++depth) {
            const unsigned ca = At(a, depth), cb = At(b, depth);
            if (ca != cb) return ca < cb;
            if (ca == 0) return false;
        }
    }
};

// Sorts items whose first `depth` characters are equal.
template <typename R>
void RadixSort(const R& read, uint32_t* items, std::size_t count, std::size_t depth, uint32_t* spare) {
    if (count < SmallSort) {
        for (std::size_t i = 1; i < count; ++i) {
            const uint32_t item = items[i];
            std::size_t j = i;
            for (; j > 0 && read.Less(item, items[j - 1], depth); --j) items[j] = items[j - 1];
            items[j] = item;
        }
        return;
    }
    std::array<std::size_t, 257> start{};
    for (std::size_t i = 0; i < count; ++i) ++start[read.At(items[i], depth) + 1];
    for (std::size_t c = 1; c <= 256; ++c) start[c] += start[c - 1];
    std::array<std::size_t, 256> next{};
    std::copy_n(start.begin(), 256, next.begin());
    for (std::size_t i = 0; i < count; ++i) spare[next[read.At(items[i], depth)]++] = items[i];
    std::copy_n(spare, count, items);
    // Bucket 0 holds the calls that ended: equal, nothing more to sort.
    for (std::size_t c = 1; c < 256; ++c)
        if (start[c + 1] - start[c] > 1)
            RadixSort(read, items + start[c], start[c + 1] - start[c], depth + 1, spare);
}

// A text to look for as a reading sees it: the characters in the order of
// that reading.
struct Pattern {
    std::array<unsigned char, NearCallMaxLength + 1> chars{};
    std::size_t size = 0;
    void Push(unsigned c) { chars[size++] = static_cast<unsigned char>(c); }
};

struct Range {
    const uint32_t* begin;
    const uint32_t* end;
    bool empty() const { return begin == end; }
};

// The items of `range` whose character at `depth` is c; the range's items
// share their first `depth` characters.
template <typename R>
Range Narrow(const R& read, Range range, std::size_t depth, unsigned c) {
    const uint32_t* low = std::partition_point(range.begin, range.end,
                                               [&](uint32_t item) { return read.At(item, depth) < c; });
    const uint32_t* high =
        std::partition_point(low, range.end, [&](uint32_t item) { return read.At(item, depth) <= c; });
    return {low, high};
}

// Whether the item comes before `pattern`, both sharing their first
// `depth` characters.
template <typename R>
bool Before(const R& read, uint32_t item, std::size_t depth, const Pattern& pattern) {
    for (;; ++depth) {
        const unsigned a = read.At(item, depth);
        const unsigned b = depth < pattern.size ? pattern.chars[depth] : 0;
        if (a != b) return a < b;
        if (a == 0) return false;
    }
}

// The item equal to `pattern` in a range whose items share its first
// `depth` characters, or nullptr.
template <typename R>
const uint32_t* Exact(const R& read, Range range, std::size_t depth, const Pattern& pattern) {
    const uint32_t* at = std::partition_point(range.begin, range.end,
                                              [&](uint32_t item) { return Before(read, item, depth, pattern); });
    if (at == range.end || LengthOf(*at) != pattern.size) return nullptr;
    for (std::size_t k = depth; k < pattern.size; ++k)
        if (read.At(*at, k) != pattern.chars[k]) return nullptr;
    return at;
}

struct Found {
    std::array<uint32_t, MaxNearCalls> items;
    int count = 0;
    void Add(const uint32_t* item) {
        if (item != nullptr && count < MaxNearCalls) items[count++] = *item;
    }
};

// So few calls are read one by one sooner than looked up edit by edit.
constexpr std::size_t ScanBelow = 48;

// The calls one edit from `text` whose edit, in the reading's order, is
// at position `from` or later: the walk keeps to the calls that begin as
// the text does up to the edit, and reads them all once they are few.
template <typename R>
void Walk(const R& read, const std::vector<uint32_t>& sorted, std::string_view plain, const Pattern& text,
          std::size_t from, Found& found) {
    const std::size_t n = text.size;
    Range range{sorted.data(), sorted.data() + sorted.size()};
    Pattern probe;
    for (std::size_t i = 0; i <= n && !range.empty(); ++i) {
        if (i >= from && static_cast<std::size_t>(range.end - range.begin) < ScanBelow) {
            for (const uint32_t* item = range.begin; item != range.end; ++item) {
                const std::size_t length = LengthOf(*item);
                if (length + 1 < n || length > n + 1) continue;
                const std::string_view call(read.Text() + OffsetOf(*item), length);
                if (const NearEdit edit = EditBetween(plain, call); edit != NearEdit::Same && edit != NearEdit::Far)
                    found.Add(item);
            }
            return;
        }
        if (i >= from) {
            // probe: the first i characters, then the edit's, then the rest.
            const auto probeWith = [&](std::initializer_list<unsigned> middle, std::size_t restFrom) {
                probe.size = 0;
                for (std::size_t k = 0; k < i; ++k) probe.Push(text.chars[k]);
                for (unsigned c : middle) probe.Push(c);
                for (std::size_t k = restFrom; k < n; ++k) probe.Push(text.chars[k]);
            };
            if (i < n && n > 1) {
                probeWith({}, i + 1); // dropped
                found.Add(Exact(read, range, i, probe));
            }
            if (i + 1 < n && text.chars[i] != text.chars[i + 1]) {
                probeWith({text.chars[i + 1], text.chars[i]}, i + 2); // swapped
                found.Add(Exact(read, range, i, probe));
            }
            if (n < NearCallMaxLength)
                for (const uint32_t* child = range.begin; child != range.end;) {
                    const unsigned c = read.At(*child, i);
                    const uint32_t* next =
                        std::partition_point(child, range.end, [&](uint32_t item) { return read.At(item, i) <= c; });
                    if (c != 0) {
                        if (i < n && c != text.chars[i]) {
                            probeWith({c}, i + 1); // changed
                            found.Add(Exact(read, {child, next}, i + 1, probe));
                        }
                        probeWith({c}, i); // added
                        found.Add(Exact(read, {child, next}, i + 1, probe));
                    }
                    child = next;
                }
        }
        if (i < n) range = Narrow(read, range, i, text.chars[i]);
    }
}

void SortBoth(NearIndex& index, std::vector<uint32_t>& items) {
    const auto* text = reinterpret_cast<const unsigned char*>(index.text.data());
    std::vector<uint32_t> spare(items.size());
    const Reading<false> front{text};
    RadixSort(front, items.data(), items.size(), 0, spare.data());
    // Once each: a call listed twice would be found twice.
    items.erase(std::unique(items.begin(), items.end(),
                            [&](uint32_t a, uint32_t b) { return !front.Less(a, b, 0) && !front.Less(b, a, 0); }),
                items.end());
    index.forward = items;
    index.backward = std::move(items);
    RadixSort(Reading<true>{text}, index.backward.data(), index.backward.size(), 0, spare.data());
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
    index.text = text;
    std::vector<uint32_t> items;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at && end - at <= NearCallMaxLength) items.push_back(Pack(at, end - at));
        at = end + 1;
    }
    SortBoth(index, items);
}

void IndexCalls(NearIndex& index, std::span<const std::string_view> calls) {
    index.own.clear();
    for (std::string_view call : calls)
        if (!call.empty() && call.size() <= NearCallMaxLength) index.own.append(call).push_back('\n');
    IndexCallText(index, index.own);
}

void AddToIndex(NearIndex& index, std::string_view call) {
    if (call.empty() || call.size() > NearCallMaxLength || IndexHolds(index, call)) return;
    const std::size_t offset = index.own.size();
    index.own.append(call).push_back('\n');
    index.text = index.own;
    const auto* chars = reinterpret_cast<const unsigned char*>(index.text.data());
    const uint32_t item = Pack(offset, call.size());
    const auto insert = [&](std::vector<uint32_t>& sorted, const auto& read) {
        sorted.insert(std::partition_point(sorted.begin(), sorted.end(),
                                           [&](uint32_t other) { return read.Less(other, item, 0); }),
                      item);
    };
    insert(index.forward, Reading<false>{chars});
    insert(index.backward, Reading<true>{chars});
}

bool IndexHolds(const NearIndex& index, std::string_view call) {
    if (call.empty() || call.size() > NearCallMaxLength) return false;
    Pattern pattern;
    for (char c : call) pattern.Push(static_cast<unsigned char>(c));
    const Reading<false> front{reinterpret_cast<const unsigned char*>(index.text.data())};
    return Exact(front, {index.forward.data(), index.forward.data() + index.forward.size()}, 0, pattern) != nullptr;
}

int FindNearCalls(const NearIndex& index, std::string_view text, std::span<std::string_view> found) {
    const std::size_t n = text.size();
    if (n == 0 || n > NearCallMaxLength || found.empty()) return 0;
    const auto* chars = reinterpret_cast<const unsigned char*>(index.text.data());
    Pattern front, back;
    for (std::size_t k = 0; k < n; ++k) {
        front.Push(static_cast<unsigned char>(text[k]));
        back.Push(static_cast<unsigned char>(text[n - 1 - k]));
    }
    // An edit at position i of the text (a character added before it, a
    // pair swapped from it) is found from the front when i >= half, from
    // the back when i <= n - 1 - back's start: the two cover every i.
    const std::size_t half = n / 2;
    Found all;
    Walk(Reading<false>{chars}, index.forward, text, front, half, all);
    Walk(Reading<true>{chars}, index.backward, text, back, n - 1 - half, all);
    // In the front index's order, each once: the walks meet some calls twice.
    const auto frontOrder = [&](uint32_t a, uint32_t b) { return Reading<false>{chars}.Less(a, b, 0); };
    std::sort(all.items.begin(), all.items.begin() + all.count, frontOrder);
    const auto last = std::unique(all.items.begin(), all.items.begin() + all.count);
    int count = 0;
    for (auto item = all.items.begin(); item != last && count < static_cast<int>(found.size()); ++item)
        found[static_cast<std::size_t>(count++)] = index.text.substr(OffsetOf(*item), LengthOf(*item));
    return count;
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
