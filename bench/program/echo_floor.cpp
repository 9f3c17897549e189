// The floor of the whole-program benchmark: the least a full-screen program
// can do for a key, read it from its terminal and write it back. With
// --ppoll it first waits for the key in ppoll, as a program must that also
// wakes for its clock and for signals.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
    const bool waitInPoll = argc > 1 && std::strcmp(argv[1], "--ppoll") == 0;
    termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        cfmakeraw(&modes);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    // Something to show that it is ready, as a first screen would.
    if (write(STDOUT_FILENO, "ready", 5) != 5) return 1;
    sigset_t waitMask;
    sigemptyset(&waitMask);
    char key[64];
    for (;;) {
        if (waitInPoll) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            const timespec second{1, 0};
            if (ppoll(&input, 1, &second, &waitMask) <= 0) continue;
        }
        const ssize_t got = read(STDIN_FILENO, key, sizeof key);
        if (got <= 0) return 0;
        if (write(STDOUT_FILENO, key, static_cast<size_t>(got)) != got) return 1;
    }
}
