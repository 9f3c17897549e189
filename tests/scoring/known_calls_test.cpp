// The known-calls database: what a MASTER.SCP gives (and refuses), and the
// index's answers held against a plain scan of the calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "scoring/known_calls.h"
#include "support/harness.h"

namespace {

// Builds the database of known calls from texts and files, then checks what was kept, skipped or
// refused and what a search finds. All of it goes through the global KnownCalls: BuildKnownCalls
// and ReadKnownCalls fill it, this helper splits its text back into calls, and Find searches it.
// Each build replaces the one before, and the tests end with ResetKnownCalls so that no database
// is left for the next. The last test compares the index with a plain scan over random calls.
std::vector<std::string> KeptCalls() {
    std::vector<std::string> calls;
    const std::string& text = KnownCalls.Calls;
    // Needs a line end after every call, the last one too. For "K1A\nK1B\n" the position goes 0,
    // 4, 8 and stops at the size; with no line end to find, npos + 1 would wrap to 0 and start
    // again.
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1)
        calls.push_back(text.substr(at, text.find('\n', at) - at));
    return calls;
}

std::vector<std::string> Find(std::string_view text, int limit = 28, std::vector<std::string_view> exclude = {}) {
    // Room for 32 results, so a limit passed to Find must not be larger. The views are copied into
    // strings, which stay valid when the database is rebuilt.
    std::string_view found[32];
    const int count = FindKnownCalls(text, exclude, found, limit);
    return std::vector<std::string>(found, found + count);
}

struct InputCase {
    const char* what;
    std::string content;
    std::vector<std::string> calls; // kept, in order
    // 0 for a refused file, even where the refusal itself counts skipped lines, as in "holds no
    // call (1 line skipped)".
    long skipped;
    const char* refusal; // "" when the file is taken
};

std::string Lines(long count, const std::string& line) {
    std::string text;
    for (long i = 0; i < count; ++i) text += line;
    return text;
}

TEST(KnownCallsInput, EachLineKeptSkippedOrTheFileRefused) {
    // The literals are split after \xC4 and \xBF where a letter from A to F follows, which would
    // otherwise be read as part of the hex number. The text with the NUL byte gives its length,
    // 13, because it would end at the NUL without it. 499999 comment lines and one call without a
    // line end make exactly 500000 lines.
    const InputCase cases[] = {
        {"comments and blank lines are neither", "# Release 1\n#\n\nDL1ABC\n   \n# x\n", {"DL1ABC"}, 0, ""},
        {"CR LF, blanks around and small letters", "dl1abc\r\n  k1abc \t\r\nG3ABC/P\r\n", {"DL1ABC", "K1ABC", "G3ABC/P"},
         0, ""},
        {"no line end after the last call", "DL1ABC\nOK1XYZ", {"DL1ABC", "OK1XYZ"}, 0, ""},
        {"characters outside A-Z, 0-9 and /", "DL1-AB\nDL1 AB\nDL1\xC4" "B\nK1A.\nSP9XYZ\nDL\x01X\n", {"SP9XYZ"}, 5,
         ""},
        {"a NUL byte skips its line", std::string("DL1A\0B\nOK1AB\n", 13), {"OK1AB"}, 1, ""},
        {"fourteen characters kept, fifteen skipped", "ABCDEFGHIJKLMN\nABCDEFGHIJKLMNO\n", {"ABCDEFGHIJKLMN"}, 1, ""},
        {"a comment sign after the call", "DL1ABC # note\nOK1AB\n", {"OK1AB"}, 1, ""},
        {"a call repeated, in any case and with blanks, is kept once",
         "DL1ABC\ndl1abc\n DL1ABC \r\nOK1AB\nDL1ABC\nOK1AB", {"DL1ABC", "OK1AB"}, 0, ""},
        {"a call that begins another is no repeat", "DL1AB\nDL1ABC\nDL1AB\nDL1A\n", {"DL1AB", "DL1ABC", "DL1A"}, 0,
         ""},
        {"a byte order mark before the first call", "\xEF\xBB\xBF" "DL1ABC\r\nOK1AB\r\n", {"DL1ABC", "OK1AB"}, 0, ""},
        {"a byte order mark before a comment", "\xEF\xBB\xBF# Release 1\nDL1ABC\n", {"DL1ABC"}, 0, ""},
        {"the same bytes further on are no mark", "DL1ABC\n\xEF\xBB\xBFOK1AB\n", {"DL1ABC"}, 1, ""},
        {"empty file", "", {}, 0, "holds no call"},
        {"only a byte order mark", "\xEF\xBB\xBF", {}, 0, "holds no call"},
        {"comments and blank lines only", "# Release 1\n\n#\n", {}, 0, "holds no call"},
        {"one line, skipped", "DL1-AB\n", {}, 0, "holds no call (1 line skipped)"},
        {"two lines, skipped", "DL1-AB\n# x\nK1A.\n", {}, 0, "holds no call (2 lines skipped)"},
        {"500 000 lines taken", Lines(499999, "#\n") + "DL1ABC", {"DL1ABC"}, 0, ""},
        {"500 001 lines refused", Lines(500001, "#\n"), {}, 0, "has more than 500000 lines"},
        {"over 8 MiB refused", std::string((8u << 20) + 1, '#'), {}, 0, "is larger than 8 MiB"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        // There is no reset between the cases, so a refused file must also clear away the calls of
        // the case before it.
        EXPECT_EQ(BuildKnownCalls(c.content, "MASTER.SCP"), c.refusal);
        EXPECT_EQ(KnownCalls.Loaded, std::string(c.refusal).empty());
        EXPECT_EQ(KeptCalls(), c.calls);
        EXPECT_EQ(KnownCalls.CallCount, static_cast<long>(c.calls.size()));
        EXPECT_EQ(KnownCalls.SkippedLines, c.skipped);
    }
    ResetKnownCalls();
}

TEST(KnownCallsInput, FilesThatCannotBeReadAreRefusedByName) {
    TempFolder folder;
    mkdir("folder.scp", 0755);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // reader that did this would hang the test.
    mkfifo("fifo.scp", 0644);
    // 8 MiB are 8388608 bytes; this is one more.
    WriteFileBytes("big.scp", std::string((8u << 20) + 1, '#'));
    const std::pair<const char*, const char*> cases[] = {
        {"missing.scp", "cannot be read (No such file or directory)"},
        {"folder.scp", "is not a regular file"},
        {"fifo.scp", "is not a regular file"},
        {"big.scp", "is larger than 8 MiB"},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(ReadKnownCalls(name), problem) << name;
        EXPECT_FALSE(KnownCalls.Loaded);
    }
    WriteFileBytes("calls.scp", "DL1ABC\nx-y\n");
    EXPECT_EQ(ReadKnownCalls("calls.scp"), "");
    EXPECT_EQ(KnownCallsSummary(), "MASTER.SCP: 1 call (1 line skipped), from calls.scp");
    WriteFileBytes("master.scp", "DL1ABC\n");
    EXPECT_EQ(ReadKnownCalls("master.scp"), "");
    // The file name differs from MASTER.SCP only in case, so the summary does not add where the
    // calls came from, as it did for calls.scp.
    EXPECT_EQ(KnownCallsSummary(), "MASTER.SCP: 1 call (0 lines skipped)");
    WriteFileBytes("master.scp", "DL1ABC\nK1ABC\nDL1ABC\nx-y\n-\n");
    EXPECT_EQ(ReadKnownCalls("master.scp"), "");
    // The second DL1ABC counts neither as a call nor as skipped; the two skipped lines are "x-y"
    // and "-".
    EXPECT_EQ(KnownCallsSummary(), "MASTER.SCP: 2 calls (2 lines skipped)");
    ResetKnownCalls();
}

TEST(KnownCallsFind, BeginningWithTheTextFirstThenTheRestEachInFileOrder) {
    ASSERT_EQ(BuildKnownCalls("K1ABC\nDL1ABC\nAB1ABC\nABC\nW1ABCD\nABCD/P\nXYZ\n", "MASTER.SCP"), "");
    EXPECT_EQ(Find("ABC"), (std::vector<std::string>{"ABC", "ABCD/P", "K1ABC", "DL1ABC", "AB1ABC", "W1ABCD"}));
    // The limit cuts the joined list, not the file: K1ABC is the first line of the file but comes
    // third, after the two calls that begin with the text.
    EXPECT_EQ(Find("ABC", 3), (std::vector<std::string>{"ABC", "ABCD/P", "K1ABC"}));
    EXPECT_EQ(Find("ABC", 1), (std::vector<std::string>{"ABC"}));
    EXPECT_EQ(Find("ABC", 28, {"ABC", "DL1ABC"}), (std::vector<std::string>{"ABCD/P", "K1ABC", "AB1ABC", "W1ABCD"}));
    // No call begins with this text, so the file order alone decides.
    EXPECT_EQ(Find("1ABC"), (std::vector<std::string>{"K1ABC", "DL1ABC", "AB1ABC", "W1ABCD"}));
    EXPECT_EQ(Find("D/P"), (std::vector<std::string>{"ABCD/P"}));
    EXPECT_EQ(Find("AB"), std::vector<std::string>{}) << "the check starts at three";
    EXPECT_EQ(Find("AB-"), std::vector<std::string>{});
    EXPECT_EQ(Find("QQQ"), std::vector<std::string>{});
    ResetKnownCalls();
    EXPECT_EQ(Find("ABC"), std::vector<std::string>{}) << "no database";
}

// Random databases over a small alphabet (many shared pieces, repeated
// trigrams such as AAAA, calls repeated) against the plain scan the index
// stands for, of each call once.
TEST(KnownCallsFind, IndexAnswersAsAPlainScanDoes) {
    // The fixed seed gives the same databases and queries in every run, so a failure can be
    // repeated.
    std::mt19937 random(21);
    // With four characters there are only 64 texts of length three, so searches often hit, and hit
    // several calls.
    const std::string alphabet = "AB1/";
    const auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> calls;
        std::string file;
        for (int i = 0, n = 1 + static_cast<int>(random() % 60); i < n; ++i) {
            const std::string call = randomText(1 + random() % 9);
            file += call + "\n";
            // The expected list follows the rule that a repeated call is kept once, at its first
            // place.
            if (std::find(calls.begin(), calls.end(), call) == calls.end()) calls.push_back(call);
        }
        ASSERT_EQ(BuildKnownCalls(file, "MASTER.SCP"), "");
        for (int query = 0; query < 20; ++query) {
            // Lengths 3 to 6. A shorter text would find nothing in the index, while the plain scan
            // below would still find calls.
            const std::string text = randomText(3 + random() % 4);
            const int limit = 1 + static_cast<int>(random() % 28);
            // Taken from the calls themselves, so it names one that is really there. The view
            // points into calls, which must not change while it is used.
            const std::string_view excluded = calls[random() % calls.size()];
            std::vector<std::string> beginning, rest;
            for (const std::string& call : calls) {
                if (call == excluded) continue;
                if (call.starts_with(text)) beginning.push_back(call);
                else if (call.find(text) != std::string::npos) rest.push_back(call);
            }
            beginning.insert(beginning.end(), rest.begin(), rest.end());
            // Cut only after both groups are joined, so calls beginning with the text push out the
            // others when the limit is small.
            if (beginning.size() > static_cast<std::size_t>(limit)) beginning.resize(limit);
            ASSERT_EQ(Find(text, limit, {excluded}), beginning) << file << "text " << text << " limit " << limit;
        }
    }
    ResetKnownCalls();
}

} // namespace
