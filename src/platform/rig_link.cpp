// The receiver link: the addresses of the receiver, the connection and
// what it reports, asked from the waits through a socket whose every call
// returns at once, so that a receiver that is slow, silent or talks nonsense
// costs a key nothing. What the receiver says reaches the program only as
// the band and mode reports of dos.h.
#include "platform/rig_link.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/rig_socket.h"

namespace {

constexpr int DefaultRigPort = 4532;

struct ReceiverState {
    bool on = false;
    std::vector<RigAddress> addresses;
    std::size_t tried = 0; // the address being connected to
    RigLink link;
    bool answerArrived = false; // a wait was ended by the socket
    bool reportWaiting = false;
    ReceiverReport report;
    RigNote note = RigNote::None;
};
ReceiverState Receiver;

int64_t NowMs() { return Backend.monoMicros() / 1000; }

// Tries the addresses from the current one on until one connects or is on
// its way.
RigConnect ConnectFromCurrent() {
    for (; Receiver.tried < Receiver.addresses.size(); ++Receiver.tried) {
        const RigConnect result = RigSocketConnect(Receiver.addresses[Receiver.tried]);
        if (result != RigConnect::Failed) return result;
    }
    return RigConnect::Failed;
}

RigConnect SocketConnect() {
    Receiver.tried = 0;
    return ConnectFromCurrent();
}

RigConnect SocketConnectDone() {
    if (!RigSocketOpen()) return RigConnect::Failed;
    const RigConnect result = RigSocketConnected();
    if (result != RigConnect::Failed) return result;
    ++Receiver.tried;
    return ConnectFromCurrent();
}

const RigIo SocketIo{SocketConnect, SocketConnectDone, RigSocketSend, RigSocketReceive, RigSocketClose};

void Post(const RigChange& change) {
    if (change.band != 0) Receiver.report.band = change.band;
    if (change.mode != 0) Receiver.report.mode = change.mode;
    if (change.band != 0 || change.mode != 0) Receiver.reportWaiting = true;
}

// HOST, HOST:PORT, [IPv6] or [IPv6]:PORT; a bare IPv6 address has no port.
bool SplitHostAndPort(const std::string& text, std::string& host, int& port) {
    port = DefaultRigPort;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            portText = text.substr(close + 2);
            if (portText.empty()) return false;
        }
    } else if (const std::size_t colon = text.find(':');
               colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (portText.empty()) return false;
    } else {
        host = text;
    }
    if (host.empty()) return false;
    if (portText.empty()) return true;
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(portText);
    return port >= 1 && port <= 65535;
}

} // namespace

bool StartReceiverLink(const std::string& hostAndPort, std::string& error) {
    std::string host;
    int port = 0;
    if (!SplitHostAndPort(hostAndPort, host, port)) {
        error = "not HOST or HOST:PORT: " + hostAndPort;
        return false;
    }
    std::vector<RigAddress> addresses;
    // Looked up once, before the screen is taken: a name server that is
    // slow would otherwise stall the log at every reconnection.
    if (!LookUpRigAddresses(host, port, addresses, error)) return false;
    ResetReceiver();
    Receiver.addresses = std::move(addresses);
    Receiver.on = true;
    Receiver.link.due = 0; // at the first wait
    return true;
}

void ServiceReceiverLink() {
    if (!Receiver.on) return;
    const RigOutcome outcome = ServiceRig(Receiver.link, SocketIo, NowMs(), Receiver.answerArrived);
    Receiver.answerArrived = false;
    Post(outcome.change);
    if (outcome.note != RigNote::None) Receiver.note = outcome.note;
}

int MillisecondsToReceiver() {
    if (!Receiver.on) return -1;
    const int64_t wait = Receiver.link.due + RigWakeSlackMs - NowMs();
    return wait <= 0 ? 0 : static_cast<int>(wait);
}

// A wake-up is a wait that slept and was woken. The questions go out at
// wake-ups that come anyway, the clock's (RigWakeSlackMs); their answer
// comes milliseconds later, when that wait sleeps again. Read at the next
// of the clock's wake-ups, half a second on, a change showed up to two of
// them late. An answer read sooner costs a wake-up of its own however the
// questions are timed, for the program sleeps between asking and reading:
// so the wait watches the socket while an answer is awaited, and each piece
// of the answer wakes it as it comes (rigctld answers each question apart).
// A change shows within a poll and the time of an answer.
intptr_t ReceiverWaitHandle() {
    return Receiver.on && RigAnswerAwaited(Receiver.link) ? RigSocketWaitHandle() : -1;
}

void ReceiverAnswerArrived() { Receiver.answerArrived = true; }

void PostRigAnswer(const RigAnswer& answer) { Post(FollowAnswer(Receiver.link.follow, answer)); }

void PostReceiverNote(RigNote note) { Receiver.note = note; }

void ResetReceiver() {
    RigSocketClose();
    Receiver = ReceiverState{};
}

bool TakeReceiverReport(ReceiverReport& report) {
    if (!Receiver.reportWaiting) return false;
    report = Receiver.report;
    Receiver.report = ReceiverReport{};
    Receiver.reportWaiting = false;
    return true;
}

bool ReceiverReportWaiting() { return Receiver.reportWaiting; }

ReceiverNote TakeReceiverNote() {
    const RigNote note = Receiver.note;
    Receiver.note = RigNote::None;
    switch (note) {
    case RigNote::Lost: return ReceiverNote::Lost;
    case RigNote::Back: return ReceiverNote::Back;
    default: return ReceiverNote::None;
    }
}
