// The log's side of Hamlib's rigctld text protocol, without sockets: the
// answer to "f" (frequency in Hz) and "m" (mode, then passband) read byte by
// byte as it comes, errors as "RPRT n"; the contest band and log mode of an
// answer; and one link's life (connect, poll, wait, retry) over a
// millisecond clock, doing its input and output through RigIo. Private to
// src/platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Both questions go out together; the answers come back in this order.
constexpr std::string_view RigPollRequest = "f\nm\n";
constexpr std::size_t RigLineLimit = 64;   // a longer line is not this protocol
constexpr int64_t RigPollMs = 500;         // about twice a second
constexpr int64_t RigAnswerWaitMs = 2000;  // an answer not whole by then: lost
constexpr int64_t RigConnectWaitMs = 3000;
constexpr int64_t RigRetryMs = 5000;       // connection attempts at most this often
// What is due may wait this much longer for a wake-up that comes anyway
// (the clock's), so that the questions cost no wake-ups of their own.
constexpr int64_t RigWakeSlackMs = 100;

struct RigAnswer {
    int64_t hz = 0;   // 0: an error instead of the frequency
    std::string mode; // empty: an error instead of the mode
};

enum class RigRead { Partial, Whole, Bad };

// One answer, read as its bytes arrive.
struct RigReader {
    int linesTaken = 0;  // 0 frequency next, 1 mode next, 2 passband next
    std::string line;    // the line so far
    bool whole = false;
    RigAnswer answer;
};

void StartRigAnswer(RigReader& reader);
// Whole once the last line is in; Bad for anything that is not the answer
// (a line too long, a byte that is no printable ASCII, a value that does not
// read, or a byte after the answer's end).
RigRead FeedRigAnswer(RigReader& reader, std::string_view bytes);

bool ReadRigFrequency(std::string_view line, int64_t& hz); // whole Hz, 1 Hz .. 999 GHz
bool IsRigError(std::string_view line);                    // "RPRT n"
bool IsRigMode(std::string_view line);                     // a mode name
bool IsRigPassband(std::string_view line);                 // whole Hz, may be negative
int BandOfFrequency(int64_t hz);                           // BandIndex 1..6; 0 outside the bands
int ModeOfRigMode(std::string_view mode);                  // ModeIndex 1 SSB, 2 CW; 0 other

// The band and mode the receiver was last seen on (-1: not yet, 0: none of
// the log's), so that only a change is reported.
struct RigFollow {
    int band = -1;
    int mode = -1;
};
struct RigChange {
    int band = 0; // the band the receiver has moved into, 0: none
    int mode = 0;
};
RigChange FollowAnswer(RigFollow& follow, const RigAnswer& answer);

// What the socket under the link can do, none of it waiting.
enum class RigConnect { Done, Pending, Failed };
struct RigIo {
    RigConnect (*connect)();      // starts a connection
    RigConnect (*connectDone)();  // the connection started earlier
    bool (*send)(std::string_view bytes);         // false: the link is broken
    int (*receive)(char* buffer, int capacity);   // bytes read; 0 none yet; -1 closed or broken
    void (*close)();
};

enum class RigPhase { Down, Connecting, Waiting, Resting };
enum class RigNote { None, Lost, Back };

struct RigLink {
    RigPhase phase = RigPhase::Down;
    int64_t due = 0;       // when the link next has something to do
    int64_t attemptAt = 0; // start of the last connection attempt
    int64_t sentAt = 0;    // when the questions went out
    RigNote told = RigNote::None;
    RigReader reader;
    RigFollow follow;
};

struct RigOutcome {
    RigChange change;
    RigNote note = RigNote::None; // told once for each loss and each return
};

// Does what is due at nowMs (nothing before link.due): connect, read the
// answer, ask again, give up on a link that stopped answering. `readable`:
// the socket has bytes for the answer awaited, which are read at once.
RigOutcome ServiceRig(RigLink& link, const RigIo& io, int64_t nowMs, bool readable = false);
// True while the questions are out and their answer not whole: the time
// for a wait to watch the socket.
bool RigAnswerAwaited(const RigLink& link);
