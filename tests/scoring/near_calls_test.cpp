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
    std::vector<NearCall> found(MaxNearCalls);
    found.resize(static_cast<std::size_t>(FindNearCalls(index, text, found)));
    std::vector<std::string> calls(found.size());
    std::transform(found.begin(), found.end(), calls.begin(), [](const NearCall& call) { return call.str(); });
    return calls;
}

// What the partial check asks: the near calls unless the text is itself a
// call of the index, which is said even with no room for a call.
void ExpectNearUnlessHeld(const NearIndex& index, std::string_view text, const std::vector<std::string>& near,
                          bool listed) {
    bool held = !listed;
    EXPECT_EQ(FindNearCallsUnlessHeld(index, text, std::span<NearCall>(), held), 0) << text;
    EXPECT_EQ(held, listed) << text;
    std::vector<NearCall> found(MaxNearCalls);
    found.resize(static_cast<std::size_t>(FindNearCallsUnlessHeld(index, text, found, held)));
    EXPECT_EQ(held, listed) << text;
    std::vector<std::string> calls(found.size());
    std::transform(found.begin(), found.end(), calls.begin(), [](const NearCall& call) { return call.str(); });
    EXPECT_EQ(calls, listed ? std::vector<std::string>{} : near) << text;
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
    EXPECT_EQ(index.forward.keys.size(), 2u);
}

// Random calls over a small alphabet, so that many are one edit apart: the
// index finds exactly the calls a plain scan finds, for texts of every
// length, for the known-calls database as for a list of calls. The second
// alphabet brings calls too long to pack and a character that does not
// pack ('-'), in the calls and in the texts; the last is as large as a
// database. An index the calls were added to a few at a time answers the
// same, and so does the search that stops at a text the index holds.
TEST(NearCallsFind, TheIndexAnswersAsAPlainScanDoes) {
    const struct {
        const char* alphabet;
        std::size_t longest;
        int calls;
    } kinds[] = {{"AB1/", 8, 3000}, {"AB1/-", 13, 3000}, {"A1", 12, 3000}, {"ABCDEF123/", 8, 25000}};
    std::mt19937 random(7);
    for (const auto& kind : kinds) {
        const std::string alphabet = kind.alphabet;
        const auto randomCall = [&](std::size_t longest) {
            std::string call(1 + random() % longest, ' ');
            for (char& c : call) c = alphabet[random() % alphabet.size()];
            return call;
        };
        std::vector<std::string> calls(static_cast<std::size_t>(kind.calls));
        for (std::string& call : calls) call = randomCall(kind.longest);
        std::string file;
        for (const std::string& call : calls) file += call + "\n";
        std::vector<std::string_view> listed(calls.begin(), calls.end());
        NearIndex list;
        IndexCalls(list, listed);
        // The same calls added a few at a time, as the log grows.
        NearIndex grown;
        for (std::size_t at = 0; at < listed.size();) {
            const std::size_t few = std::min<std::size_t>(1 + random() % 4, listed.size() - at);
            AddToIndex(grown, std::span(listed).subspan(at, few));
            at += few;
        }
        ResetNearCalls();
        // MASTER.SCP skips the lines with other characters.
        if (alphabet.find('-') == std::string::npos) {
            ASSERT_EQ(BuildKnownCalls(file, "test"), "");
        }
        for (int t = 0; t < 400; ++t) {
            const std::string text = randomCall(kind.longest + 1);
            std::vector<std::string> expected;
            for (const std::string& call : calls)
                if (const NearEdit edit = EditBetween(text, call); edit != NearEdit::Same && edit != NearEdit::Far)
                    expected.push_back(call);
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            if (expected.size() > static_cast<std::size_t>(MaxNearCalls) / 2) continue; // past what is asked for
            const bool listedCall = std::find(calls.begin(), calls.end(), text) != calls.end();
            EXPECT_EQ(Near(list, text), expected) << text;
            EXPECT_EQ(IndexHolds(list, text), listedCall) << text;
            EXPECT_EQ(Near(grown, text), expected) << text;
            EXPECT_EQ(IndexHolds(grown, text), listedCall) << text;
            ExpectNearUnlessHeld(list, text, expected, listedCall);
            ExpectNearUnlessHeld(grown, text, expected, listedCall);
            if (!KnownCalls.Loaded) continue;
            EXPECT_EQ(Near(KnownNearIndex(), text), expected) << text;
            EXPECT_EQ(IndexHolds(KnownNearIndex(), text), listedCall) << text;
            ExpectNearUnlessHeld(KnownNearIndex(), text, expected, listedCall);
        }
        ResetKnownCalls();
    }
    ResetNearCalls();
    EXPECT_TRUE(KnownNearIndex().forward.keys.empty());
}

} // namespace
