/*
 * Opens a pty pair and starts a thread that empties the master. Only then does the terminal open
 * on the slave. A failed step returns early with `open` still false, and the destructor closes the
 * descriptors that were opened.
 */
#include "bench/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/dos.h"
#include "posix/terminal.h"

PtyTerminal::PtyTerminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
    wake = eventfd(0, EFD_CLOEXEC);
    if (wake < 0) return;
    reader = std::thread([this] {
        char buffer[65536];
        for (;;) {
            pollfd in[2] = {{master, POLLIN, 0}, {wake, POLLIN, 0}};
            if (poll(in, 2, -1) < 0 || in[1].revents != 0) break;
            if (read(master, buffer, sizeof buffer) <= 0) break;
        }
    });
    open = TerminalOpenOn("xterm-256color", slave, slave);
}

PtyTerminal::~PtyTerminal() {
    TerminalClose();
    const uint64_t one = 1;
    // A nonzero eventfd counter makes the thread's endless poll return; joining before the closes
    // keeps it off closed descriptors.
    if (reader.joinable() && write(wake, &one, sizeof one) == sizeof one) reader.join();
    if (reader.joinable()) reader.detach(); // cannot be told to stop: left to the process's end
    if (wake >= 0) close(wake);
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
}

void PresentVideoRam() {
    TerminalPresent(VideoRam, TakeVideoRowsWritten(), Console.cursorX, Console.cursorY, Console.shape);
}
