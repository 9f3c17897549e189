// The receiver link's socket: non-blocking TCP, every call returning at
// once, so that a receiver that is slow, silent or talks nonsense costs a
// key nothing. What the receiver says reaches the program only as the band
// and mode reports of dos.h.
#include "platform/rig_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"

namespace {

constexpr int DefaultRigPort = 4532;

struct RigAddress {
    sockaddr_storage address;
    socklen_t length;
    int family;
};

struct ReceiverState {
    bool on = false;
    std::vector<RigAddress> addresses;
    std::size_t tried = 0; // the address being connected to
    int socket = -1;
    RigLink link;
    bool reportWaiting = false;
    ReceiverReport report;
    RigNote note = RigNote::None;
};
ReceiverState Receiver;

int64_t NowMs() { return Backend.monoMicros() / 1000; }

void CloseSocket() {
    if (Receiver.socket >= 0) ::close(Receiver.socket);
    Receiver.socket = -1;
}

// Tries the addresses from the current one on until one connects or is on
// its way.
RigConnect ConnectFromCurrent() {
    for (; Receiver.tried < Receiver.addresses.size(); ++Receiver.tried) {
        const RigAddress& to = Receiver.addresses[Receiver.tried];
        Receiver.socket = ::socket(to.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (Receiver.socket < 0) continue;
        const int one = 1;
        setsockopt(Receiver.socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(Receiver.socket, reinterpret_cast<const sockaddr*>(&to.address), to.length) == 0)
            return RigConnect::Done;
        if (errno == EINPROGRESS) return RigConnect::Pending;
        CloseSocket();
    }
    return RigConnect::Failed;
}

RigConnect SocketConnect() {
    CloseSocket();
    Receiver.tried = 0;
    return ConnectFromCurrent();
}

RigConnect SocketConnectDone() {
    if (Receiver.socket < 0) return RigConnect::Failed;
    pollfd out{Receiver.socket, POLLOUT, 0};
    if (poll(&out, 1, 0) <= 0) return RigConnect::Pending;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(Receiver.socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
        return RigConnect::Done;
    CloseSocket();
    ++Receiver.tried;
    return ConnectFromCurrent();
}

bool SocketSend(std::string_view bytes) {
    const ssize_t sent = ::send(Receiver.socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent == static_cast<ssize_t>(bytes.size());
}

int SocketReceive(char* buffer, int capacity) {
    const ssize_t got = ::recv(Receiver.socket, buffer, static_cast<std::size_t>(capacity), MSG_DONTWAIT);
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1; // closed by the receiver, or broken
}

const RigIo SocketIo{SocketConnect, SocketConnectDone, SocketSend, SocketReceive, CloseSocket};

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
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    // Looked up once, before the screen is taken: a name server that is
    // slow would otherwise stall the log at every reconnection.
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
        error = "cannot find the receiver's host " + host + ": " + gai_strerror(status);
        return false;
    }
    ResetReceiver();
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        RigAddress address{};
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        Receiver.addresses.push_back(address);
    }
    freeaddrinfo(found);
    Receiver.on = true;
    Receiver.link.due = 0; // at the first wait
    return true;
}

void ServiceReceiverLink() {
    if (!Receiver.on) return;
    const RigOutcome outcome = ServiceRig(Receiver.link, SocketIo, NowMs());
    Post(outcome.change);
    if (outcome.note != RigNote::None) Receiver.note = outcome.note;
}

int MillisecondsToReceiver() {
    if (!Receiver.on) return -1;
    const int64_t wait = Receiver.link.due + RigWakeSlackMs - NowMs();
    return wait <= 0 ? 0 : static_cast<int>(wait);
}

void PostRigAnswer(const RigAnswer& answer) { Post(FollowAnswer(Receiver.link.follow, answer)); }

void PostReceiverNote(RigNote note) { Receiver.note = note; }

void ResetReceiver() {
    CloseSocket();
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
