// Reading the bytes the terminal sends: the wait for them lets in the
// signals which only raise a flag, and serves the flags of a resize and of
// job control on the way.
#include "posix/terminal_input.h"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>

#include "platform/backend.h"
#include "posix/terminal_draw.h"
#include "posix/terminal_modes.h"
#include "posix/terminal_output.h"
#include "posix/terminal_size.h"

namespace {

// One wait with the flag signals blocked; waitMask is what ppoll lets in.
// A signal ends the wait early (0), so that the caller serves its flag.
int WaitAndRead(unsigned char* buffer, int capacity, int timeoutMs, const sigset_t& waitMask, WatchedFd* also) {
    if (TermOut.open && (SuspendPending || ResumePending)) ServeJobControl();
    if (ResizePending && TermOut.open) {
        ApplySize();
        Repaint();
    }
    if (TerminationPending()) return 0;
    const int fd = TermOut.open ? TermOut.inFd : STDIN_FILENO;
    const int ready = WaitForTerminal(fd, POLLIN, timeoutMs, waitMask, also);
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

int TerminalReadBytes(unsigned char* buffer, int capacity, int timeoutMs, WatchedFd* also) {
    if (TermOut.open) return WaitAndRead(buffer, capacity, timeoutMs, TermOut.waitMask, also);
    // The signals that only raise a flag are let in during the sleep alone,
    // so that none can arrive between the look at the flags and the sleep.
    sigset_t waitMask;
    const sigset_t flagSignals = FlagSignals();
    pthread_sigmask(SIG_BLOCK, &flagSignals, &waitMask);
    const int got = WaitAndRead(buffer, capacity, timeoutMs, waitMask, also);
    pthread_sigmask(SIG_SETMASK, &waitMask, nullptr);
    return got;
}
