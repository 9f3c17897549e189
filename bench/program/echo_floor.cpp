// The floor of the whole-program benchmark: the least a full-screen program
// can do for a key, read it from its terminal and write it back.
#include <termios.h>
#include <unistd.h>

int main() {
    termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        cfmakeraw(&modes);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    // Something to show that it is ready, as a first screen would.
    if (write(STDOUT_FILENO, "ready", 5) != 5) return 1;
    char key[64];
    for (ssize_t got; (got = read(STDIN_FILENO, key, sizeof key)) > 0;)
        if (write(STDOUT_FILENO, key, static_cast<size_t>(got)) != got) return 1;
    return 0;
}
