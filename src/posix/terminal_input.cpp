// Reading the bytes the terminal sends, and the one wait for the terminal
// (for its bytes, and for room for the output): it lets in the signals
// which only raise a flag, and the wait for keys serves the flags of a
// resize and of job control on the way.
#include "posix/terminal.h"
#include "posix/terminal_state.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>

#include "platform/backend.h"

namespace {

// One wait with the flag signals blocked; waitMask is what ppoll lets in.
// A signal ends the wait early (0), so that the caller serves its flag.
int WaitAndRead(unsigned char* buffer, int capacity, int timeoutMs, const sigset_t& waitMask) {
    if (Term.open && (SuspendPending || ResumePending)) ServeJobControl();
    if (ResizePending && Term.open) {
        ApplySize();
        Draw();
    }
    if (TerminationPending()) return 0;
    const int fd = Term.open ? Term.inFd : STDIN_FILENO;
    const int ready = WaitForTerminal(fd, POLLIN, timeoutMs, waitMask);
    if (ready < 0) return TerminalGone;
    if (ready == 0) return 0;
    if (ready & POLLIN) {
        const ssize_t got = read(fd, buffer, static_cast<std::size_t>(capacity));
        if (got > 0) return static_cast<int>(got);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    }
    return TerminalGone; // hung up or at its end: nothing more will come
}

} // namespace

int WaitForTerminal(int fd, short events, int timeoutMs, const sigset_t& waitMask) {
    pollfd wanted{fd, events, 0};
    const timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000};
    const int ready = ppoll(&wanted, 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    return ready == 0 ? 0 : wanted.revents;
}

int TerminalReadBytes(unsigned char* buffer, int capacity, int timeoutMs) {
    if (Term.open) return WaitAndRead(buffer, capacity, timeoutMs, Term.maskBeforeOpen);
    // The signals that only raise a flag are let in during the sleep alone,
    // so that none can arrive between the look at the flags and the sleep.
    sigset_t waitMask;
    const sigset_t flagSignals = FlagSignals();
    pthread_sigmask(SIG_BLOCK, &flagSignals, &waitMask);
    const int got = WaitAndRead(buffer, capacity, timeoutMs, waitMask);
    pthread_sigmask(SIG_SETMASK, &waitMask, nullptr);
    return got;
}
