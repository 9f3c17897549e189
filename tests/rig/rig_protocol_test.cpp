// The receiver protocol fed bytes: answers good and bad, the band and mode
// of an answer, and the life of one link over a scripted socket.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "rig/rig_protocol.h"

namespace {

// Feeds scripted bytes to the answer reader, whole and one byte at a time, then checks the mapping
// to bands and modes and the reporting of changes. The rest drives ServiceRig on made-up times: it
// calls the functions in FakeIo, FakeSend moves the next scripted reply into the inbox, and
// FakeReceive hands it out chunk by chunk. Script and record both live in the global Fake, which
// SetUp empties, so a test fills it before it first services the link. What the link tells is
// gathered by RunUntil or read from the outcome.
struct AnswerCase {
    const char* name;
    std::string bytes;
    RigRead read;
    // Checked for partial and bad answers too: a line finished before the trouble stays in the
    // answer, as 7025000 does in HighByte. An RPRT line in place of the frequency leaves 0.
    int64_t hz;
    const char* mode;
};

// An error in place of the frequency is still followed by mode and passband, but one in place of
// the mode ends the answer, since no passband line comes after it. Three finished lines are the
// whole answer, so a single byte more makes it bad.
const AnswerCase AnswerCases[] = {
    {"Good", "7025000\nCW\n500\n", RigRead::Whole, 7025000, "CW"},
    {"CrLfLines", "7025000\r\nUSB\r\n2400\r\n", RigRead::Whole, 7025000, "USB"},
    {"FractionOfHzDropped", "14025000.000000\nPKTUSB\n2400\n", RigRead::Whole, 14025000, "PKTUSB"},
    {"NegativePassband", "3700000\nLSB\n-1\n", RigRead::Whole, 3700000, "LSB"},
    {"FrequencyError", "RPRT -1\nCW\n500\n", RigRead::Whole, 0, "CW"},
    {"ModeErrorEndsTheAnswer", "7025000\nRPRT -11\n", RigRead::Whole, 7025000, ""},
    {"BothErrors", "RPRT -1\nRPRT -1\n", RigRead::Whole, 0, ""},
    {"PartialLine", "7025000\nC", RigRead::Partial, 7025000, ""},
    {"PassbandMissing", "7025000\nCW\n", RigRead::Partial, 7025000, "CW"},
    {"Nothing", "", RigRead::Partial, 0, ""},
    {"Garbage", "hello world\n", RigRead::Bad, 0, ""},
    {"EmptyLine", "\n", RigRead::Bad, 0, ""},
    {"ControlByte", "70\x01", RigRead::Bad, 0, ""},
    {"HighByte", "7025000\n\xC3\x9F\n", RigRead::Bad, 7025000, ""},
    {"BareCarriageReturn", "70\r25000\n", RigRead::Bad, 0, ""},
    {"HugeLineUnended", std::string(200, '7'), RigRead::Bad, 0, ""},
    {"LineJustTooLong", "7025000\n" + std::string(65, 'A') + "\n", RigRead::Bad, 7025000, ""},
    {"ThirteenDigits", "1234567890123\n", RigRead::Bad, 0, ""},
    {"ZeroHz", "0\nCW\n500\n", RigRead::Bad, 0, ""},
    {"NegativeHz", "-7025000\n", RigRead::Bad, 0, ""},
    {"HexHz", "0x6B3000\n", RigRead::Bad, 0, ""},
    {"BlanksInNumber", "7 025 000\n", RigRead::Bad, 0, ""},
    {"TwoPoints", "7025000.0.0\n", RigRead::Bad, 0, ""},
    {"SmallLetterMode", "7025000\ncw\n", RigRead::Bad, 7025000, ""},
    {"NumberAsMode", "7025000\n7025000\n", RigRead::Bad, 7025000, ""},
    {"WordAsPassband", "7025000\nCW\nwide\n", RigRead::Bad, 7025000, "CW"},
    {"ErrorWithoutNumber", "RPRT \n", RigRead::Bad, 0, ""},
    {"ByteAfterTheAnswer", "7025000\nCW\n500\nX", RigRead::Bad, 7025000, "CW"},
    {"TwoAnswers", "7025000\nCW\n500\n7025000\nCW\n500\n", RigRead::Bad, 7025000, "CW"},
};

struct AnswerTest : ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTest, ReadWhole) {
    const AnswerCase& c = GetParam();
    RigReader reader;
    StartRigAnswer(reader);
    EXPECT_EQ(FeedRigAnswer(reader, c.bytes), c.read);
    EXPECT_EQ(reader.answer.hz, c.hz);
    EXPECT_EQ(reader.answer.mode, c.mode);
}

// However the bytes are cut, the outcome is the same; before the last byte
// of a good answer it is still partial.
TEST_P(AnswerTest, ReadByteByByte) {
    const AnswerCase& c = GetParam();
    RigReader reader;
    StartRigAnswer(reader);
    // The row with no bytes never enters the loop, so this start value is its outcome.
    RigRead read = RigRead::Partial;
    // Feeding stops at the first Bad, which may come well before the last byte: HexHz and
    // HugeLineUnended need not be read to their end.
    for (std::size_t i = 0; i < c.bytes.size() && read != RigRead::Bad; ++i) {
        read = FeedRigAnswer(reader, c.bytes.substr(i, 1));
        // The good answer "7025000\nCW\n500\n" has 15 bytes: the first 14 must each leave it
        // partial, and only the line end after 500 makes it whole.
        if (c.read == RigRead::Whole && i + 1 < c.bytes.size()) {
            EXPECT_EQ(read, RigRead::Partial) << i;
        }
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(reader.answer.hz, c.hz);
    EXPECT_EQ(reader.answer.mode, c.mode);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rig, AnswerTest, ::testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RigBands, EdgesOfEveryBand) {
    // Both edges belong to their band: 1800000 and 2000000 give 1, one hertz further out on either
    // side gives 0. Frequencies between the listed bands, such as 10100000, give 0 as well.
    const std::pair<int64_t, int> cases[] = {
        {1799999, 0},  {1800000, 1},  {2000000, 1},  {2000001, 0},  {3499999, 0},  {3500000, 2},
        {4000000, 2},  {7000000, 3},  {7300000, 3},  {7300001, 0},  {10100000, 0}, {14000000, 4},
        {14350000, 4}, {14350001, 0}, {21000000, 5}, {21450000, 5}, {28000000, 6}, {29700000, 6},
        {29700001, 0}, {145000000, 0}, {1, 0},
    };
    for (const auto& [hz, band] : cases) EXPECT_EQ(BandOfFrequency(hz), band) << hz;
}

TEST(RigModes, SidebandsAreSsbCwIsCwOthersNothing) {
    // Names are matched whole and in capitals: "CWR" is CW, but "CWX" and "cw" give 0.
    const std::pair<const char*, int> cases[] = {
        {"CW", 2},     {"CWR", 2},   {"USB", 1},  {"LSB", 1},  {"PKTUSB", 1}, {"PKTLSB", 1},
        {"USB-D", 1},  {"LSB-D", 1}, {"AM", 0},   {"FM", 0},   {"RTTY", 0},   {"PKTFM", 0},
        {"WFM", 0},    {"", 0},      {"cw", 0},   {"CWX", 0},
    };
    for (const auto& [name, mode] : cases) EXPECT_EQ(ModeOfRigMode(name), mode) << name;
}

TEST(RigFollowing, OnlyChangesAreReported) {
    // One follow lives through all the steps, so what a row expects depends on the rows above it,
    // and moving a row changes the result.
    RigFollow follow;
    struct Step {
        int64_t hz;
        const char* mode;
        // 0 means that there is nothing to report, not that the band or mode was lost.
        int band, logMode; // reported
    };
    const Step steps[] = {
        {7025000, "CW", 3, 2},    // first answer: both
        {7025000, "CW", 0, 0},    // nothing new
        {7030000, "CWR", 0, 0},   // same band, still CW
        {10110000, "CW", 0, 0},   // outside the bands: no band
        {7025000, "CW", 3, 0},    // back into 40 m: that is a change again
        {0, "", 0, 0},            // errors: nothing, and nothing forgotten
        {7025000, "CW", 0, 0},
        {14200000, "USB", 4, 1},
        {14200000, "AM", 0, 0},   // AM is no log mode
        {14200000, "LSB", 0, 1},  // SSB again after AM
    };
    for (const Step& step : steps) {
        const RigChange change = FollowAnswer(follow, RigAnswer{step.hz, step.mode});
        EXPECT_EQ(change.band, step.band) << step.hz << " " << step.mode;
        EXPECT_EQ(change.mode, step.logMode) << step.hz << " " << step.mode;
    }
}

// ---- One link over a scripted socket.

// Each question gets the next reply, given in chunks, one for each receive;
// an empty chunk is a receive that finds nothing yet, "<closed>" the end.
using Reply = std::vector<std::string>;
struct FakeSocket {
    std::deque<RigConnect> connects; // answers of connect and connectDone, in turn
    // One reply is used up by each send. When none is left a question stays unanswered, which is
    // how a silent receiver is played.
    std::deque<Reply> replies;
    // Chunks sent but not yet received. Their borders are kept, so a test decides where an answer
    // is cut.
    std::deque<std::string> inbox;
    std::vector<std::string> sent;
    // connectCalls counts the first call and the later ones for a pending connection alike,
    // because FakeIo uses one function for both.
    int connectCalls = 0, receiveCalls = 0, closes = 0;
};
FakeSocket Fake;

// With the script used up the connection fails, so a test that sets no connects has a receiver
// that refuses each time, and others need a Done for every connection that is to succeed.
RigConnect FakeConnect() {
    ++Fake.connectCalls;
    if (Fake.connects.empty()) return RigConnect::Failed;
    const RigConnect state = Fake.connects.front();
    Fake.connects.pop_front();
    return state;
}

// Puts the whole next reply into the inbox at once; the time an answer takes is played by its
// empty chunks, not by the clock.
bool FakeSend(std::string_view bytes) {
    Fake.sent.emplace_back(bytes);
    if (!Fake.replies.empty()) {
        for (const std::string& chunk : Fake.replies.front()) Fake.inbox.push_back(chunk);
        Fake.replies.pop_front();
    }
    return true;
}

// Returns the number of bytes copied, 0 when there is nothing yet and -1 at the end of the
// connection. An empty chunk is taken out and gives 0 once, so the chunk behind it comes with the
// next call.
int FakeReceive(char* buffer, int capacity) {
    ++Fake.receiveCalls;
    if (Fake.inbox.empty()) return 0;
    const std::string chunk = Fake.inbox.front();
    // The end mark stays in the inbox, so further receives see the end too until FakeClose clears
    // it.
    if (chunk == "<closed>") return -1;
    Fake.inbox.pop_front();
    const int n = std::min(capacity, static_cast<int>(chunk.size()));
    chunk.copy(buffer, static_cast<std::size_t>(n));
    // What does not fit goes back to the front, ahead of later chunks, so the byte order holds:
    // ten bytes read with room for four leave six for the next call.
    if (n < static_cast<int>(chunk.size())) Fake.inbox.push_front(chunk.substr(static_cast<std::size_t>(n)));
    return n;
}

// Drops what the old connection had not read, so that it cannot reach the next one. The replies
// not yet sent for stay and serve the connection after it.
void FakeClose() {
    ++Fake.closes;
    Fake.inbox.clear();
}

const RigIo FakeIo{FakeConnect, FakeConnect, FakeSend, FakeReceive, FakeClose};

struct RigLinkTest : ::testing::Test {
    RigLink link;
    std::vector<RigNote> notes;
    std::vector<RigChange> changes;
    // Fake outlives each test, while the link and the two lists are new with every fixture.
    void SetUp() override { Fake = FakeSocket{}; }

    // Runs the link at every moment it asked for, up to untilMs.
    void RunUntil(int64_t untilMs) {
        // No real time passes: the clock jumps to whatever moment the link asked for. The loop
        // ends only because each service moves due forward, and a second call goes on from where
        // the first stopped.
        while (link.due <= untilMs) {
            const RigOutcome outcome = ServiceRig(link, FakeIo, link.due);
            if (outcome.note != RigNote::None) notes.push_back(outcome.note);
            if (outcome.change.band != 0 || outcome.change.mode != 0) changes.push_back(outcome.change);
        }
    }
};

const std::string GoodAnswer = "7025000\nCW\n500\n";

TEST_F(RigLinkTest, AsksTwiceASecondWithOneWakeUpForEachPoll) {
    Fake.connects = {RigConnect::Done};
    // Wake-ups at 0, 500 and so on to 10000 make 10000 / 500 + 1 = 21 questions, each with its
    // reply.
    for (int i = 0; i < 21; ++i) Fake.replies.push_back({GoodAnswer});
    std::vector<int64_t> wakes;
    while (link.due <= 10000) {
        wakes.push_back(link.due);
        ServiceRig(link, FakeIo, link.due);
    }
    ASSERT_EQ(wakes.size(), 21u);
    for (std::size_t i = 0; i < wakes.size(); ++i) EXPECT_EQ(wakes[i], static_cast<int64_t>(i) * 500);
    EXPECT_EQ(Fake.sent.size(), 21u);
    EXPECT_EQ(Fake.sent[0], "f\nm\n");
    EXPECT_EQ(Fake.closes, 0);
}

// The wait watches the socket while the answer is awaited, and the answer
// is read as its pieces come, not when the next questions are due; bytes
// that come while nothing is awaited bring no questions before their time.
TEST_F(RigLinkTest, AnAnswerIsReadAsItComes) {
    Fake.connects = {RigConnect::Done};
    Fake.replies = {{"14025000\n", "", "USB\n2400\n"}, {GoodAnswer}};
    ServiceRig(link, FakeIo, 0);
    ASSERT_EQ(Fake.sent.size(), 1u);
    EXPECT_TRUE(RigAnswerAwaited(link));
    // This call comes before link.due, as when the socket ends the wait; the last argument says
    // so.
    RigOutcome outcome = ServiceRig(link, FakeIo, 20, true);
    EXPECT_EQ(outcome.change.band, 0) << "the frequency alone is no answer";
    EXPECT_TRUE(RigAnswerAwaited(link));
    outcome = ServiceRig(link, FakeIo, 40, true);
    EXPECT_EQ(outcome.change.band, 4);
    EXPECT_EQ(outcome.change.mode, 1);
    EXPECT_FALSE(RigAnswerAwaited(link));
    // The next questions stay 500 ms after the first ones, which went out at 0, however late the
    // answer came.
    EXPECT_EQ(link.due, 500);
    outcome = ServiceRig(link, FakeIo, 100, true);
    EXPECT_EQ(Fake.sent.size(), 1u);
    // The three chunks, the empty one included, take a receive each; only one more has found
    // nothing.
    EXPECT_EQ(Fake.receiveCalls, 4);
    ServiceRig(link, FakeIo, 500);
    EXPECT_EQ(Fake.sent.size(), 2u);
    EXPECT_TRUE(RigAnswerAwaited(link));
}

TEST_F(RigLinkTest, FirstAnswerIsReportedAndToldOnce) {
    Fake.connects = {RigConnect::Done};
    Fake.replies = {{GoodAnswer}, {GoodAnswer}, {GoodAnswer}};
    // The questions at 1500 have no reply left, but the two seconds before a loss have not passed,
    // so no Lost follows.
    RunUntil(1500);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].band, 3);
    EXPECT_EQ(changes[0].mode, 2);
    EXPECT_EQ(notes, std::vector<RigNote>{RigNote::Back});
}

TEST_F(RigLinkTest, RefusedConnectionIsToldOnceAndRetriedEveryFiveSeconds) {
    RunUntil(16000); // every connect fails
    EXPECT_EQ(Fake.connectCalls, 4); // at 0, 5, 10 and 15 s
    EXPECT_EQ(notes, std::vector<RigNote>{RigNote::Lost});
    EXPECT_TRUE(Fake.sent.empty());
}

TEST_F(RigLinkTest, ReceiverThatNeverAnswersIsLostAfterTwoSeconds) {
    Fake.connects = {RigConnect::Done, RigConnect::Done, RigConnect::Done};
    // Runs up to the last millisecond before the limit of two seconds.
    RunUntil(1999);
    EXPECT_TRUE(notes.empty());
    RunUntil(12000);
    // Three connections are given up, yet the loss is told once, since no answer came between
    // them.
    EXPECT_EQ(notes, std::vector<RigNote>{RigNote::Lost});
    EXPECT_EQ(Fake.connectCalls, 3); // at 0, 5 and 10 s, each given up after 2 s
    EXPECT_EQ(Fake.closes, 3);
    EXPECT_EQ(Fake.sent.size(), 3u); // never asked again before an answer
}

TEST_F(RigLinkTest, ClosedConnectionIsLost) {
    Fake.connects = {RigConnect::Done};
    Fake.replies = {{GoodAnswer}, {"<closed>"}};
    RunUntil(1000);
    EXPECT_EQ(notes, (std::vector<RigNote>{RigNote::Back, RigNote::Lost}));
    EXPECT_EQ(Fake.closes, 1);
    // The next try counts from the connection made at 0, not from the moment of the loss.
    EXPECT_EQ(link.due, 5000);
}

TEST_F(RigLinkTest, FloodOfGarbageIsCutOffAtOnce) {
    Fake.connects = {RigConnect::Done};
    Fake.replies = {{std::string(100000, 'x')}};
    RunUntil(500);
    EXPECT_EQ(notes, std::vector<RigNote>{RigNote::Lost});
    // The first bytes already spoil the answer, so whatever the buffer did not take is never
    // fetched.
    EXPECT_EQ(Fake.receiveCalls, 1);
    EXPECT_EQ(Fake.closes, 1);
}

TEST_F(RigLinkTest, ReceiverBackIsToldAndFollowedAgain) {
    // One for the start and one for the new try at 5000.
    Fake.connects = {RigConnect::Done, RigConnect::Done};
    Fake.replies = {{GoodAnswer}, {"<closed>"}, {GoodAnswer}};
    RunUntil(1000);
    RunUntil(5500);
    EXPECT_EQ(notes, (std::vector<RigNote>{RigNote::Back, RigNote::Lost, RigNote::Back}));
    // The same band as before the loss is reported again.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].band, 3);
}

TEST_F(RigLinkTest, SlowAnswerIsWaitedFor) {
    Fake.connects = {RigConnect::Done};
    // The passband 500 is cut between two chunks, so the reader has to keep half a line from one
    // receive to the next.
    Fake.replies = {{"7025000\n", "", "CW\n5", "00\n"}};
    RunUntil(2000);
    EXPECT_TRUE(notes.size() == 1 && notes[0] == RigNote::Back);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].mode, 2);
}

TEST_F(RigLinkTest, ConnectionThatNeverCompletesIsGivenUp) {
    // Should these run out, FakeConnect would answer Failed, and the loss would come from a
    // refusal instead of from waiting too long.
    Fake.connects = {RigConnect::Pending, RigConnect::Pending, RigConnect::Pending, RigConnect::Pending,
                     RigConnect::Pending, RigConnect::Pending, RigConnect::Pending};
    RunUntil(3000);
    EXPECT_EQ(notes, std::vector<RigNote>{RigNote::Lost});
    EXPECT_EQ(Fake.closes, 1);
    EXPECT_EQ(link.due, 5000);
}

TEST_F(RigLinkTest, PendingConnectionThatCompletesIsAsked) {
    Fake.connects = {RigConnect::Pending, RigConnect::Done};
    Fake.replies = {{GoodAnswer}};
    RunUntil(1000);
    // Only the first question has a reply; the second is still within its two seconds at 1000, so
    // Back stays the only note.
    EXPECT_EQ(Fake.sent.size(), 2u);
    EXPECT_EQ(notes, std::vector<RigNote>{RigNote::Back});
}

} // namespace
