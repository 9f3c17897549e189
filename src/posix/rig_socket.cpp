// The receiver link's socket on POSIX sockets.
#include "platform/rig_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The one connection that every call below shares; -1 means there is none. RigSocketClose puts it
// back to -1, so the number of a closed descriptor, which the system may hand out again, is not
// used by mistake.
int Socket = -1;

} // namespace

// Appends to `addresses` without clearing it. The lookup may block while the name is resolved;
// `error` is set only on failure.
bool LookUpRigAddresses(const std::string& host, int port, std::vector<RigAddress>& addresses,
                        std::string& error) {
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0) {
        error = "cannot find the receiver's host " + host + ": " + gai_strerror(status);
        return false;
    }
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        // An address longer than the fixed array would overrun it in the copy below.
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

RigConnect RigSocketConnect(const RigAddress& to) {
    RigSocketClose();
    Socket = ::socket(to.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Socket < 0) return RigConnect::Failed;
    const int one = 1;
    setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(Socket, reinterpret_cast<const sockaddr*>(to.bytes), static_cast<socklen_t>(to.length)) == 0)
        return RigConnect::Done;
    // The socket does not block, so a connection still under way shows as EINPROGRESS;
    // RigSocketConnected then learns how it ended.
    if (errno == EINPROGRESS) return RigConnect::Pending;
    RigSocketClose();
    return RigConnect::Failed;
}

RigConnect RigSocketConnected() {
    pollfd out{Socket, POLLOUT, 0};
    // A zero timeout only looks. Writable means the attempt has ended, well or badly, and SO_ERROR
    // tells which.
    if (poll(&out, 1, 0) <= 0) return RigConnect::Pending;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(Socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return RigConnect::Done;
    RigSocketClose();
    return RigConnect::Failed;
}

bool RigSocketOpen() { return Socket >= 0; }

intptr_t RigSocketWaitHandle() { return Socket; }

bool RigSocketSend(std::string_view bytes) {
    const ssize_t sent = ::send(Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A partial send counts as failure: 3 bytes taken of 10 gives false, with those 3 already on
    // their way and the socket still open.
    return sent == static_cast<ssize_t>(bytes.size());
}

// 0 means nothing to read yet, -1 that the connection has ended; the socket itself is left for the
// caller to close.
int RigSocketReceive(char* buffer, int capacity) {
    const ssize_t got = ::recv(Socket, buffer, static_cast<std::size_t>(capacity), MSG_DONTWAIT);
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1; // closed by the receiver, or broken
}

void RigSocketClose() {
    if (Socket >= 0) ::close(Socket);
    Socket = -1;
}
