// The receiver link's socket on Winsock (rigctld runs on Windows too).
#include "platform/rig_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>

namespace {

// The one link the program holds; INVALID_SOCKET means there is none, and every failed connect
// puts it back to that.
SOCKET Socket = INVALID_SOCKET;
// Set by the socket when bytes come or it closes, for a wait to watch; made
// once, cleared before each read.
WSAEVENT Readable = WSA_INVALID_EVENT;

// The static runs WSAStartup on the first call alone; a failure is remembered too and not tried
// again.
bool WinsockStarted() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

} // namespace

// Blocks while the name is resolved. Found addresses are appended to what the caller's list
// already holds; on false the list is untouched and `error` says why.
bool LookUpRigAddresses(const std::string& host, int port, std::vector<RigAddress>& addresses,
                        std::string& error) {
    if (!WinsockStarted()) {
        error = "cannot start Winsock for the receiver link";
        return false;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_socktype = SOCK_STREAM;
    // IPv4 and IPv6 alike, so one host may give several addresses to try.
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
        error = "cannot find the receiver's host " + host + ": error " + std::to_string(status);
        return false;
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        // A longer address would overrun the fixed array in the copy below.
        if (a->ai_addrlen > sizeof RigAddress::bytes) continue;
        RigAddress address{};
        std::memcpy(address.bytes, a->ai_addr, a->ai_addrlen);
        address.length = static_cast<int>(a->ai_addrlen);
        address.family = a->ai_family;
        addresses.push_back(address);
    }
    freeaddrinfo(found);
    return true;
}

// Drops any earlier link first. After Pending the caller asks RigSocketConnected for the outcome:
// the event watches only reads and closing, so a finished connect does not set it.
RigConnect RigSocketConnect(const RigAddress& to) {
    RigSocketClose();
    Socket = ::socket(to.family, SOCK_STREAM, IPPROTO_TCP);
    if (Socket == INVALID_SOCKET) return RigConnect::Failed;
    // The event makes the socket non-blocking too.
    if (Readable == WSA_INVALID_EVENT) Readable = WSACreateEvent();
    if (Readable == WSA_INVALID_EVENT || WSAEventSelect(Socket, Readable, FD_READ | FD_CLOSE) != 0) {
        RigSocketClose();
        return RigConnect::Failed;
    }
    const BOOL one = TRUE;
    // Short commands go out at once instead of waiting to be joined with later ones.
    setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    if (::connect(Socket, reinterpret_cast<const sockaddr*>(to.bytes), to.length) == 0) return RigConnect::Done;
    if (WSAGetLastError() == WSAEWOULDBLOCK) return RigConnect::Pending;
    RigSocketClose();
    return RigConnect::Failed;
}

// Looks without waiting. A socket that polls ready may also have failed, so SO_ERROR and the poll
// flags decide between Done and Failed.
RigConnect RigSocketConnected() {
    WSAPOLLFD out{Socket, POLLOUT, 0};
    if (WSAPoll(&out, 1, 0) <= 0) return RigConnect::Pending;
    int error = 0;
    int length = sizeof error;
    if (getsockopt(Socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0 &&
        !(out.revents & (POLLERR | POLLHUP)))
        return RigConnect::Done;
    RigSocketClose();
    return RigConnect::Failed;
}

bool RigSocketOpen() { return Socket != INVALID_SOCKET; }

// -1 tells the console's Poll to leave the receiver out of its wait.
intptr_t RigSocketWaitHandle() {
    return Socket != INVALID_SOCKET ? reinterpret_cast<intptr_t>(Readable) : -1;
}

// A send that takes only part of the bytes counts as failed; the socket stays open either way.
bool RigSocketSend(std::string_view bytes) {
    const int sent = ::send(Socket, bytes.data(), static_cast<int>(bytes.size()), 0);
    return sent == static_cast<int>(bytes.size());
}

// Gives the byte count, 0 when nothing has come yet, -1 when the link is over. The event is
// cleared before recv, since clearing it afterwards could lose the signal for bytes arriving in
// between.
int RigSocketReceive(char* buffer, int capacity) {
    // Winsock sets it again after the read while bytes are left.
    WSAResetEvent(Readable);
    const int got = ::recv(Socket, buffer, capacity, 0);
    if (got > 0) return got;
    if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
    return -1; // closed by the receiver, or broken
}

// Can be called with no link open; the event is kept for the next connection.
void RigSocketClose() {
    if (Socket != INVALID_SOCKET) closesocket(Socket);
    Socket = INVALID_SOCKET;
}
