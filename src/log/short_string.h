// Short strings as the log file stores them: a length byte and at most N
// characters of code page 437. Assigning a longer text keeps its first N
// characters; the bytes after the text keep whatever was there before.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Eight characters as the bytes 0..7 of a word, the first lowest.
inline uint64_t LoadEight(const char* p) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, p, 8);
    } else {
        for (int j = 0; j < 8; ++j) word |= static_cast<uint64_t>(static_cast<uint8_t>(p[j])) << (8 * j);
    }
    return word;
}

// Bit j set where byte j of the word is c.
inline uint32_t BytesEqual(uint64_t word, char c) {
    const uint64_t x = word ^ (0x0101010101010101ULL * static_cast<uint8_t>(c));
    const uint64_t zero = ~(((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | x) & 0x8080808080808080ULL;
    return static_cast<uint32_t>(((zero >> 7) * 0x0102040810204080ULL) >> 56);
}

template <int N>
struct ShortString {
    uint8_t length;
    char chars[N];

    std::size_t size() const { return std::min<std::size_t>(length, N); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {chars, size()}; }
    std::string str() const { return std::string(view()); }
    // The same answer as view().find(text) != npos, made for the checks
    // that run it over the whole log on every typed key: the places of the
    // text's first two characters are found eight at a time, without a
    // branch per place, and only the places
    // where both stand are compared further. An empty text is in every
    // string.
    bool contains(std::string_view text) const {
        static_assert(N >= 8 && N <= 16);
        const std::size_t n = size();
        const std::size_t m = text.size();
        if (m > n) return false;
        if (m == 0) return true;
        // Most calls fit in the first eight characters.
        const uint64_t low = LoadEight(chars);
        const uint64_t high = n > 8 ? LoadEight(chars + N - 8) : 0;
        const auto placesOf = [&](char c) {
            return n > 8 ? BytesEqual(low, c) | BytesEqual(high, c) << (N - 8) : BytesEqual(low, c);
        };
        uint32_t places = placesOf(text[0]);
        if (m >= 2) places &= placesOf(text[1]) >> 1;
        places &= (uint32_t{1} << (n - m + 1)) - 1;
        for (; places != 0; places &= places - 1) {
            const std::size_t at = static_cast<std::size_t>(std::countr_zero(places));
            std::size_t k = 2;
            while (k < m && chars[at + k] == text[k]) ++k;
            if (k >= m) return true;
        }
        return false;
    }
    char operator[](std::size_t i) const { return chars[i]; } // 0-based

    ShortString& operator=(std::string_view text) {
        const std::size_t n = std::min<std::size_t>(text.size(), N);
        std::memmove(chars, text.data(), n);
        length = static_cast<uint8_t>(n);
        return *this;
    }
    template <int M>
    ShortString& operator=(const ShortString<M>& other) {
        return *this = other.view();
    }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    template <int M>
    friend bool operator==(const ShortString& a, const ShortString<M>& b) {
        return a.view() == b.view();
    }
};

static_assert(sizeof(ShortString<4>) == 5 && alignof(ShortString<4>) == 1);
