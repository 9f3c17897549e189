// The in-place search of a short string against the library's search of
// its text, over generated strings: the characters after the length hold
// leftovers that must never be found.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "log/short_string.h"

namespace {

TEST(ShortStringContains, AnswersAsTheLibrarySearchOfTheText) {
    std::mt19937 random(14);
    const char letters[] = "AB/1";
    int found = 0;
    for (int i = 0; i < 20000; ++i) {
        ShortString<14> call;
        for (char& c : call.chars) c = letters[random() % 4];
        call.length = static_cast<uint8_t>(random() % 17); // 15 and 16 read as 14
        std::string text;
        for (int k = static_cast<int>(random() % 6); k > 0; --k) text += letters[random() % 4];
        const bool expected = call.view().find(text) != std::string_view::npos;
        found += expected;
        ASSERT_EQ(call.contains(text), expected) << '"' << call.view() << "\" \"" << text << '"';
    }
    EXPECT_GT(found, 5000);
    EXPECT_LT(found, 15000);
}

TEST(ShortStringContains, FindsTheTextAtEveryPlace) {
    ShortString<14> call;
    call = "SP9ABCDEFGHIJK";
    for (std::size_t at = 0; at < 14; ++at)
        for (std::size_t length = 1; at + length <= 14; ++length)
            EXPECT_TRUE(call.contains(call.view().substr(at, length))) << at << " " << length;
    call = "SP9ABC";
    EXPECT_FALSE(call.contains("SP9ABCD"));
    EXPECT_FALSE(call.contains("BCD")); // D stands after the text's end
    EXPECT_TRUE(call.contains(""));
}

} // namespace
