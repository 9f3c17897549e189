// Hamlib's rigctld protocol as the log speaks it: two questions, one answer
// of three lines (or an "RPRT n" in place of either part), and the timing of
// one link. Everything that comes from the network is checked here and
// leaves only as a band and mode index.
#include "rig/rig_protocol.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// A run of 1..maxDigits digits, and nothing else.
bool AllDigits(std::string_view text, std::size_t maxDigits) {
    // The empty test must stand by itself, since all_of is true for an empty run. The length limit
    // also keeps the callers' numbers small: twelve digits stay far inside an int64_t.
    return !text.empty() && text.size() <= maxDigits && std::all_of(text.begin(), text.end(), IsDigit);
}

// Both ends belong to the band, and BandOfFrequency finds a band at its index less one.
struct BandRange {
    int64_t lowKhz, highKhz;
};

// BandIndex 1..6: 160, 80, 40, 20, 15 and 10 m.
constexpr BandRange ContestBands[] = {
    {1800, 2000}, {3500, 4000}, {7000, 7300}, {14000, 14350}, {21000, 21450}, {28000, 29700},
};

struct RigModeName {
    std::string_view name;
    int mode; // ModeIndex: 1 SSB, 2 CW
};

// The sidebands with their data variants are SSB; CW on either side is CW.
constexpr RigModeName LogModes[] = {
    {"CW", 2},     {"CWR", 2},    {"USB", 1},  {"LSB", 1},   {"PKTUSB", 1},
    {"PKTLSB", 1}, {"USB-D", 1},  {"LSB-D", 1}, {"DIGU", 1},  {"DIGL", 1},
};

// Takes the finished line without its '\n'. One '\r' at the end is dropped, one anywhere else is
// Bad; linesTaken then decides which of the three lines this has to be.
RigRead TakeLine(RigReader& reader) {
    std::string_view line = reader.line;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) return RigRead::Bad;
    switch (reader.linesTaken) {
    case 0:
        if (IsRigError(line))
            reader.answer.hz = 0;
        else if (!ReadRigFrequency(line, reader.answer.hz))
            return RigRead::Bad;
        break;
    case 1:
        // An error stands for the mode's whole answer.
        if (IsRigError(line)) {
            // No passband line follows here. The mode stays empty, which FollowAnswer reads as
            // nothing learnt about it.
            reader.whole = true;
            return RigRead::Whole;
        }
        if (!IsRigMode(line)) return RigRead::Bad;
        reader.answer.mode = std::string(line);
        break;
    default:
        // The passband is checked only for its form; its value is not kept.
        if (!IsRigPassband(line)) return RigRead::Bad;
        reader.whole = true;
        return RigRead::Whole;
    }
    ++reader.linesTaken;
    return RigRead::Partial;
}

RigOutcome& LoseLink(RigLink& link, const RigIo& io, RigOutcome& outcome) {
    io.close();
    link.phase = RigPhase::Down;
    // Counted from the start of the attempt, not from the loss. An attempt begun at 10000 and
    // given up at 13000 is repeated at 15000; a link that had lasted longer than RigRetryMs is
    // tried again at the next call.
    link.due = link.attemptAt + RigRetryMs;
    // The receiver that comes back is followed from what it says then.
    link.follow = RigFollow{};
    // A row of failed attempts gives one note. As told starts at None, a first attempt that fails
    // is noted too.
    if (link.told != RigNote::Lost) outcome.note = RigNote::Lost;
    link.told = RigNote::Lost;
    return outcome;
}

RigOutcome& Ask(RigLink& link, const RigIo& io, RigOutcome& outcome, int64_t nowMs) {
    // Cleared before the questions go out, so that nothing of an earlier answer counts towards
    // this one.
    StartRigAnswer(link.reader);
    if (!io.send(RigPollRequest)) return LoseLink(link, io, outcome);
    link.phase = RigPhase::Waiting;
    link.sentAt = nowMs;
    link.due = nowMs + RigPollMs;
    return outcome;
}

// Reads what has come; a few reads at most, so that a flood costs no more
// than a short answer does.
RigRead ReadAnswer(RigLink& link, const RigIo& io) {
    char buffer[512];
    for (int reads = 0; reads < 4; ++reads) {
        const int got = io.receive(buffer, sizeof buffer);
        if (got < 0) return RigRead::Bad;
        if (got == 0) break;
        // Reading goes on after the answer is whole, so bytes that follow it in a later read still
        // make it Bad.
        if (FeedRigAnswer(link.reader, std::string_view(buffer, static_cast<std::size_t>(got))) == RigRead::Bad)
            return RigRead::Bad;
    }
    return link.reader.whole ? RigRead::Whole : RigRead::Partial;
}

RigOutcome& TakeAnswer(RigLink& link, const RigIo& io, RigOutcome& outcome, int64_t nowMs) {
    const RigRead read = ReadAnswer(link, io);
    if (read == RigRead::Bad) return LoseLink(link, io, outcome);
    if (read == RigRead::Partial) {
        if (nowMs - link.sentAt >= RigAnswerWaitMs) return LoseLink(link, io, outcome);
        // Wakes no later than the answer's time limit: sent at 1000 and looked at at 2900, the
        // next look is at 3000, not 3400.
        link.due = std::min(nowMs + RigPollMs, link.sentAt + RigAnswerWaitMs);
        return outcome;
    }
    outcome.change = FollowAnswer(link.follow, link.reader.answer);
    if (link.told != RigNote::Back) outcome.note = RigNote::Back;
    link.told = RigNote::Back;
    link.phase = RigPhase::Resting;
    // The pace runs from question to question: an answer after 100 ms leaves a rest of 400, one
    // after 700 ms is followed by the next question at once. If that sending fails, the Lost note
    // replaces Back in the same outcome.
    link.due = link.sentAt + RigPollMs;
    return nowMs >= link.due ? Ask(link, io, outcome, nowMs) : outcome;
}

// Serves a connection just started and one still pending alike; both are measured from attemptAt,
// so repeated looks do not lengthen the wait.
RigOutcome& Connected(RigLink& link, const RigIo& io, RigOutcome& outcome, int64_t nowMs, RigConnect state) {
    if (state == RigConnect::Done) return Ask(link, io, outcome, nowMs);
    if (state == RigConnect::Failed || nowMs - link.attemptAt >= RigConnectWaitMs)
        return LoseLink(link, io, outcome);
    link.phase = RigPhase::Connecting;
    link.due = std::min(nowMs + RigPollMs, link.attemptAt + RigConnectWaitMs);
    return outcome;
}

} // namespace

void StartRigAnswer(RigReader& reader) { reader = RigReader{}; }

// The state lives in the reader, so an answer may be split between calls at any byte. After Bad
// the reader is of no use until StartRigAnswer.
RigRead FeedRigAnswer(RigReader& reader, std::string_view bytes) {
    for (const char c : bytes) {
        if (reader.whole) return RigRead::Bad;
        if (c == '\n') {
            if (TakeLine(reader) == RigRead::Bad) return RigRead::Bad;
            reader.line.clear();
            continue;
        }
        // Bytes above 127 fail whether char is signed (below ' ') or not (above '~').
        if ((c < ' ' || c > '~') && c != '\r') return RigRead::Bad;
        if (reader.line.size() >= RigLineLimit) return RigRead::Bad;
        reader.line.push_back(c);
    }
    return reader.whole ? RigRead::Whole : RigRead::Partial;
}

// Some programs give the frequency with a fraction of a Hz; it is dropped.
bool ReadRigFrequency(std::string_view line, int64_t& hz) {
    const std::size_t point = line.find('.');
    const std::string_view whole = line.substr(0, point);
    if (point != std::string_view::npos) {
        const std::string_view fraction = line.substr(point + 1);
        // "14074000." passes as well as "14074000.5"; ".5" fails below for want of whole digits.
        if (!fraction.empty() && !AllDigits(fraction, 9)) return false;
    }
    if (!AllDigits(whole, 12)) return false;
    int64_t value = 0;
    for (const char c : whole) value = value * 10 + (c - '0');
    // Zero is refused because hz 0 stands for an error in RigAnswer.
    if (value < 1) return false;
    hz = value;
    return true;
}

bool IsRigError(std::string_view line) {
    if (line.substr(0, 5) != "RPRT ") return false;
    line.remove_prefix(5);
    if (!line.empty() && line.front() == '-') line.remove_prefix(1);
    return AllDigits(line, 6);
}

bool IsRigMode(std::string_view line) {
    // The leading capital keeps a number, such as a passband out of its place, from passing as a
    // mode.
    if (line.empty() || line.size() > 16 || !IsCapital(line.front())) return false;
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return IsCapital(c) || IsDigit(c) || c == '-' || c == '_'; });
}

bool IsRigPassband(std::string_view line) {
    if (!line.empty() && line.front() == '-') line.remove_prefix(1);
    return AllDigits(line, 9);
}

int BandOfFrequency(int64_t hz) {
    for (int band = 1; band <= 6; ++band) {
        const BandRange& range = ContestBands[band - 1];
        // 7300000 Hz is still band 3, 7300001 Hz is in none.
        if (hz >= range.lowKhz * 1000 && hz <= range.highKhz * 1000) return band;
    }
    return 0;
}

int ModeOfRigMode(std::string_view mode) {
    for (const RigModeName& entry : LogModes)
        if (entry.name == mode) return entry.mode;
    return 0;
}

// A part answered by an error leaves what was last seen untouched. Going from band 3 to outside
// the bands reports 0, which reads as no change, but is remembered, so the return to band 3 is
// reported again.
RigChange FollowAnswer(RigFollow& follow, const RigAnswer& answer) {
    RigChange change;
    if (answer.hz > 0) {
        const int band = BandOfFrequency(answer.hz);
        if (band != follow.band) change.band = band;
        follow.band = band;
    }
    if (!answer.mode.empty()) {
        const int mode = ModeOfRigMode(answer.mode);
        if (mode != follow.mode) change.mode = mode;
        follow.mode = mode;
    }
    return change;
}

RigOutcome ServiceRig(RigLink& link, const RigIo& io, int64_t nowMs, bool readable) {
    RigOutcome outcome;
    // Bytes for an awaited answer are read before link.due; without them the answer is looked for
    // when due, which is also how its time limit is noticed.
    if (readable && RigAnswerAwaited(link)) return TakeAnswer(link, io, outcome, nowMs);
    if (nowMs < link.due) return outcome;
    switch (link.phase) {
    case RigPhase::Down:
        // Set before connecting, as the connection's time limit and the retry are both counted
        // from it.
        link.attemptAt = nowMs;
        return Connected(link, io, outcome, nowMs, io.connect());
    case RigPhase::Connecting: return Connected(link, io, outcome, nowMs, io.connectDone());
    case RigPhase::Waiting: return TakeAnswer(link, io, outcome, nowMs);
    case RigPhase::Resting: return Ask(link, io, outcome, nowMs);
    }
    return outcome;
}

bool RigAnswerAwaited(const RigLink& link) { return link.phase == RigPhase::Waiting; }
