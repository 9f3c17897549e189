// The bytes on their way to the terminal, and the one wait for it: the
// wait lets in the signals which only raise a flag, so that a terminal
// that stops reading still lets SIGTERM, SIGHUP and SIGINT end the program.
#include "posix/terminal_output.h"
// Before term.h, whose capability macros (bell) would clash with its names.
#include "platform/backend.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <term.h>

#include <cerrno>
#include <cstring>

TerminalOutput TermOut;

namespace {

int PutByte(int byte) {
    TermOut.out += static_cast<char>(byte);
    return byte;
}

} // namespace

int WaitForTerminal(int fd, short events, int timeoutMs, const sigset_t& waitMask, WatchedFd* also) {
    pollfd wanted[2] = {{fd, events, 0}, {also != nullptr ? also->fd : -1, POLLIN, 0}};
    const nfds_t count = wanted[1].fd >= 0 ? 2 : 1;
    const timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000};
    const int ready = ppoll(wanted, count, timeoutMs < 0 ? nullptr : &timeout, &waitMask);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (also != nullptr) also->ready = wanted[1].revents != 0;
    return ready == 0 ? 0 : wanted[0].revents;
}

// A description of the terminal of its own, so that its writes can be
// non-blocking while the shell's (shared with standard input and error)
// stays blocking. Elsewhere (a file, /dev/null) writes go to outFd.
void OpenOutput(int outFd, int inFd) {
    TermOut.outFd = outFd;
    TermOut.inFd = inFd;
    TermOut.writeFd = outFd;
    TermOut.ownWriteFd = false;
    TermOut.dropped = false;
    TermOut.out.reserve(32768);
    const char* name = isatty(outFd) ? ttyname(outFd) : nullptr;
    if (name == nullptr) return;
    const int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    TermOut.writeFd = fd;
    TermOut.ownWriteFd = true;
}

void CloseOutput() {
    if (TermOut.ownWriteFd) close(TermOut.writeFd);
    TermOut.writeFd = TermOut.outFd;
    TermOut.ownWriteFd = false;
}

// A terminal that stops reading (a stalled link, a frozen window) leaves the
// output waiting in the same wait as the keys: from the asked-for end on,
// what does not fit at once is given up.
bool WriteAll(const char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(TermOut.writeFd, data, count);
        if (written > 0) {
            data += written;
            count -= static_cast<std::size_t>(written);
            TermOut.bytesWritten += static_cast<uint64_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            if (TerminationPending() || WaitForTerminal(TermOut.writeFd, POLLOUT, -1, TermOut.waitMask) < 0 ||
                TerminationPending()) {
                TermOut.dropped = true;
                return false;
            }
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return true; // the terminal is gone: there is nothing to keep in step with
        }
    }
    return true;
}

bool WriteAll(const char* text) { return WriteAll(text, std::strlen(text)); }

// Through tputs, which turns the padding of old terminals ($<5>) into
// what the terminal needs; a capability without padding tputs would only
// copy, byte by byte through a call each.
void Put(const char* capability) {
    if (capability == nullptr) return;
    if (std::strstr(capability, "$<") == nullptr) TermOut.out += capability;
    else tputs(capability, 1, PutByte);
}

bool SendOut() {
    bool sent = true;
    if (!TermOut.out.empty()) sent = WriteAll(TermOut.out.data(), TermOut.out.size());
    TermOut.out.clear();
    return sent;
}

bool TerminalOutputDropped() { return TermOut.dropped; }

uint64_t TerminalBytesWritten() { return TermOut.bytesWritten; }
