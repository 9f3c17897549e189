// Short strings as the log file stores them: a length byte and at most N
// characters of code page 437. Assigning a longer text keeps its first N
// characters; the bytes after the text keep whatever was there before.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct ShortString {
    uint8_t length;
    char chars[N];

    std::size_t size() const { return std::min<std::size_t>(length, N); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return {chars, size()}; }
    std::string str() const { return std::string(view()); }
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
