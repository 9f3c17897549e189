// `ravnlog --keys` (platform/console_start.h): shows what the program makes
// of every key the terminal sends, one line per key, as ReadKeyCode would
// return it; the terminal is given back as it was.
#include "platform/console_start.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc_keys.h"
#include "posix/key_decoder.h"
#include "posix/terminal_modes.h"

namespace {

// Cursor and keypad keys in application mode, as the full screen has them
// (there the keypad's Enter is Enter in tmux too), and back.
constexpr char KeypadOn[] = "\x1b[?1h\x1b=";
constexpr char KeypadOff[] = "\x1b[?1l\x1b>";

termios SavedModes;

void WriteText(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void Restore() {
    WriteText(TerminalKeyModesOff);
    WriteText(KeypadOff);
    WriteText(TerminalRestoreModes);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &SavedModes);
}

void RestoreAndDie(int signal) {
    Restore();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Prints the keys as ReadKeyCode gives them; true after Ctrl-C.
bool PrintKeys(const std::vector<uint8_t>& dos) {
    for (std::size_t i = 0; i < dos.size(); ++i) {
        int code = dos[i];
        if (code == KeyExtended && i + 1 < dos.size()) code = Extended(dos[++i]);
        char line[16];
        std::snprintf(line, sizeof line, "%04X\r\n", code);
        WriteText(line);
        if (code == KeyCtrlC) return true;
    }
    return false;
}

} // namespace

int RunKeysDiagnostic() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &SavedModes) != 0) {
        std::fprintf(stderr, "ravnlog --keys needs a terminal\n");
        return 1;
    }
    struct sigaction onSignal {};
    onSignal.sa_handler = RestoreAndDie;
    sigemptyset(&onSignal.sa_mask);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &onSignal, nullptr);

    termios raw = SavedModes;
    MakeRawModes(raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    WriteText(TerminalSaveModes);
    WriteText(KeypadOn);
    WriteText(TerminalKeyModesOn);
    WriteText("Press keys to see their codes; Ctrl-C ends.\r\n");

    KeyDecoder decoder;
    std::setlocale(LC_CTYPE, "");
    UseLocaleCharacters(decoder);
    std::vector<uint8_t> keys;
    bool done = false;
    while (!done) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, DecoderWaitMs(decoder));
        keys.clear();
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            DecodeKeyTimeout(decoder, keys);
        } else {
            unsigned char bytes[256];
            const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break; // the terminal is gone
            DecodeKeyBytes(decoder, bytes, static_cast<std::size_t>(got), keys);
        }
        done = PrintKeys(keys);
    }
    Restore();
    return 0;
}
