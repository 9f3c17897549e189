// The near-call search: each kind of edit, calls with '/', texts at the
// ends of the sorted orders, and the index held against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scoring/known_calls.h"
#include "scoring/near_calls.h"

namespace {

std::vector<std::string> Near(const NearIndex& index, std::string_view text) {
    std::vector<std::string_view> found(MaxNearCalls);
    found.resize(static_cast<std::size_t>(FindNearCalls(index, text, found)));
    return {found.begin(), found.end()};
}

NearIndex IndexOf(const std::vector<std::string_view>& calls) {
    NearIndex index;
    IndexCalls(index, calls);
    return index;
}

TEST(NearCallsEdit, EachKindOfEditIsNamed) {
    const struct {
        const char* text;
        const char* call;
        NearEdit edit;
    } cases[] = {
        {"DL1ABC", "DL1ABC", NearEdit::Same},    {"DL1ABC", "DL1AEC", NearEdit::Changed},
        {"DL1ABC", "EL1ABC", NearEdit::Changed}, {"DL1ABC", "DL1ABD", NearEdit::Changed},
        {"DL1ABC", "DL1ABCD", NearEdit::Added},  {"DL1ABC", "XDL1ABC", NearEdit::Added},
        {"DL1ABC", "DL12ABC", NearEdit::Added},  {"DL1ABC", "DL1AC", NearEdit::Dropped},
        {"DL1ABC", "L1ABC", NearEdit::Dropped},  {"DL1ABC", "DL1ACB", NearEdit::Swapped},
        {"DL1ABC", "LD1ABC", NearEdit::Swapped}, {"DL1ABC", "DL1CBA", NearEdit::Far},
        {"DL1ABC", "DL2ABD", NearEdit::Far},     {"DL1ABC", "DL1A", NearEdit::Far},
        {"G3ABC/P", "G3ABC", NearEdit::Far},     {"G3ABC/P", "G3ABC/M", NearEdit::Changed},
        {"OE/DL1X", "OE/DL1", NearEdit::Dropped}, {"OE/DL1X", "OEDL1X", NearEdit::Dropped},
    };
    for (const auto& c : cases) EXPECT_EQ(EditBetween(c.text, c.call), c.edit) << c.text << " " << c.call;
}

TEST(NearCallsFind, EveryKindOfEditFoundFromEitherEndNeverTheTextItself) {
    const NearIndex index = IndexOf({"DL1ABC", "DL1AEC", "EL1ABC", "DL1ABCD", "XDL1ABC", "DL1AC", "L1ABC",
                                     "DL1ACB", "LD1ABC", "DL1CBA", "DL2ABD", "G3ABC/P", "G3ABC/M", "OE/DL1X",
                                     "OEDL1X", "DL1ABC"});
    EXPECT_EQ(Near(index, "DL1ABC"), (std::vector<std::string>{"DL1ABCD", "DL1AC", "DL1ACB", "DL1AEC", "EL1ABC",
                                                                "L1ABC", "LD1ABC", "XDL1ABC"}));
    EXPECT_EQ(Near(index, "G3ABC/P"), (std::vector<std::string>{"G3ABC/M"}));
    EXPECT_EQ(Near(index, "OE/DL1"), (std::vector<std::string>{"OE/DL1X"}));
    EXPECT_EQ(Near(index, "OEDL1"), (std::vector<std::string>{"OEDL1X"}));
    EXPECT_TRUE(IndexHolds(index, "G3ABC/P"));
    EXPECT_FALSE(IndexHolds(index, "G3ABC"));
    EXPECT_TRUE(Near(IndexOf({}), "DL1ABC").empty());
}

TEST(NearCallsFind, ACallListedTwiceIsFoundOnce) {
    const NearIndex index = IndexOf({"DL1ABD", "K1AB", "DL1ABD", "DL1ABD"});
    EXPECT_EQ(Near(index, "DL1ABC"), (std::vector<std::string>{"DL1ABD"}));
    EXPECT_EQ(index.forward.size(), 2u);
}

// Random calls over a small alphabet, so that many are one edit apart: the
// index finds exactly the calls a plain scan finds, for texts of every
// length, for the known-calls database as for a list of calls.
TEST(NearCallsFind, TheIndexAnswersAsAPlainScanDoes) {
    std::mt19937 random(7);
    const std::string alphabet = "AB1/";
    std::vector<std::string> calls;
    for (int i = 0; i < 3000; ++i) {
        std::string call(1 + random() % 8, ' ');
        for (char& c : call) c = alphabet[random() % alphabet.size()];
        calls.push_back(call);
    }
    std::string file;
    for (const std::string& call : calls) file += call + "\n";
    ASSERT_EQ(BuildKnownCalls(file, "test"), "");
    ResetNearCalls();
    const NearIndex& index = KnownNearIndex();
    for (int t = 0; t < 400; ++t) {
        std::string text(1 + random() % 9, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        std::vector<std::string> expected;
        for (const std::string& call : calls)
            if (const NearEdit edit = EditBetween(text, call); edit != NearEdit::Same && edit != NearEdit::Far)
                expected.push_back(call);
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        if (expected.size() > static_cast<std::size_t>(MaxNearCalls) / 2) continue; // past what is asked for
        std::vector<std::string> found = Near(index, text);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << text;
        EXPECT_EQ(IndexHolds(index, text), std::find(calls.begin(), calls.end(), text) != calls.end()) << text;
    }
    ResetKnownCalls();
    ResetNearCalls();
    EXPECT_TRUE(KnownNearIndex().forward.empty());
}

} // namespace
