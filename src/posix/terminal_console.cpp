// Glue between the console and the real terminal: key bytes through the
// decoder into the keyboard buffer, the system clocks, the signals that end
// the program in order, and the terminal restored on every way out.
#include "platform/console_start.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/rig_link.h"
#include "posix/key_decoder.h"
#include "posix/terminal.h"

namespace {

KeyDecoder Decoder;
// The SystemMono time from which the decoder's wait for the rest of an unfinished key is counted;
// -1 when no wait is running.
int64_t PendingSince = -1;

int64_t ClockMicros(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// This clock jumps when the system's time is set, so the key wait in Poll is measured on the
// monotonic one.
int64_t SystemUtc() { return ClockMicros(CLOCK_REALTIME); }
int64_t SystemMono() { return ClockMicros(CLOCK_MONOTONIC); }

void Present() {
    TerminalPresent(VideoRam, TakeVideoRowsWritten(), Console.cursorX, Console.cursorY, Console.shape);
}

// The keys of one poll, in a buffer kept from poll to poll.
std::vector<uint8_t> DecodedKeys;

// Waits for keys or the receiver, at most timeoutMs; a negative value sets no limit of its own.
void Poll(int timeoutMs, bool) {
    if (DecoderWaitMs(Decoder) >= 0) {
        if (PendingSince < 0) PendingSince = SystemMono();
        // An unfinished key shortens the wait to what is left of its time: with a wait of 50 ms
        // and 20 gone, a timeout of 100 or -1 becomes 30, and one of 10 stays. Once the time is
        // past, the poll only looks.
        const int left = DecoderWaitMs(Decoder) - static_cast<int>((SystemMono() - PendingSince) / 1000);
        if (timeoutMs < 0 || timeoutMs > left) timeoutMs = left < 0 ? 0 : left;
    }
    unsigned char buffer[256];
    // Watched together with the keyboard, so an answer from the receiver ends the wait too.
    WatchedFd receiver{static_cast<int>(ReceiverWaitHandle())};
    const int count = TerminalReadBytes(buffer, sizeof buffer, timeoutMs, &receiver);
    if (receiver.ready) ReceiverAnswerArrived();
    // No one is left to type: end as a hang-up does.
    if (count == TerminalGone) RequestTermination(SIGHUP);
    std::vector<uint8_t>& keys = DecodedKeys;
    keys.clear();
    if (count > 0) {
        DecodeKeyBytes(Decoder, buffer, static_cast<std::size_t>(count), keys);
        // Each arrival of bytes starts the wait afresh if the decoder still holds an unfinished
        // key.
        PendingSince = DecoderWaitMs(Decoder) >= 0 ? SystemMono() : -1;
    } else if (DecoderWaitMs(Decoder) >= 0 && (SystemMono() - PendingSince) / 1000 >= DecoderWaitMs(Decoder)) {
        // The rest never came in time: the decoder settles what it holds as it stands.
        DecodeKeyTimeout(Decoder, keys);
        PendingSince = -1;
    }
    KeyBuffer.append(keys.data(), keys.size());
}

void CrashHandler(int signal) {
    // The terminal is restored first, since the default action ends the process. Raising the
    // signal again keeps it as the cause of death that the parent process sees.
    TerminalClose();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

const char* TermOrUnset() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "(unset)";
}

// Called after TerminalClose, so the text goes through stdio to the terminal as the user had it.
void PrintScreenText() {
    std::string text;
    for (const std::u32string& line : ScreenTextLeft()) {
        for (const char32_t c : line) AppendUtf8(text, c);
        text += '\n';
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void InstallSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RequestTermination;
    sigemptyset(&action.sa_mask);
    // The flags are 0, without SA_RESTART: a system call that was waiting returns with EINTR
    // instead of being taken up again.
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(s, &action, nullptr);
    action.sa_handler = CrashHandler;
    // The handler is dropped on entry, so a second fault of the same kind while TerminalClose runs
    // ends the program instead of entering it again.
    action.sa_flags = SA_RESETHAND;
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
    // Writing to a closed pipe or connection then fails with EPIPE instead of ending the program
    // with the terminal unrestored.
    signal(SIGPIPE, SIG_IGN);
}

} // namespace

void UseSystemClock() {
    Backend.utcMicros = SystemUtc;
    Backend.monoMicros = SystemMono;
    ResetTickDelivery();
}

// On false `whyNot` holds the reason and the back end's screen and key calls are not hooked up,
// though the clocks already are.
bool StartConsole(std::string& whyNot) {
    UseSystemClock();
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        whyNot = "the standard input and output must be a terminal";
        return false;
    }
    // Set before the terminal is changed, so a signal that comes while it is being opened already
    // finds its handler.
    InstallSignals();
    if (!TerminalOpen()) {
        if (TerminalTypeCannotDraw())
            whyNot = std::string("a terminal of TERM=") + TermOrUnset() +
                     " cannot place the cursor, which the screen needs; start it in a terminal window "
                     "(in Emacs: M-x term)";
        else
            whyNot = std::string("no terminfo entry for TERM=") + TermOrUnset() +
                     ", nor for xterm or vt100; install ncurses-base or ncurses-term";
        return false;
    }
    UseLocaleCharacters(Decoder); // TerminalOpen has taken the locale's character type
    Backend.present = Present;
    Backend.pollInput = Poll;
    Backend.inputReady = nullptr;
    Backend.bell = TerminalBell;
    BlankScreen();
    return true;
}

// The terminal is closed before anything is printed. False means that output was dropped and
// standard error is a terminal.
bool StopConsole(bool printScreenText) {
    TerminalClose();
    // A terminal that stopped reading would hold the end up for ever.
    if (printScreenText && !TerminalOutputDropped()) PrintScreenText();
    // That terminal may be the one that stopped reading, where a message could block. With
    // standard error redirected, the notes below are still written.
    if (TerminalOutputDropped() && isatty(STDERR_FILENO)) return false;
    // The screen worked, but with a substitute entry; the user is told which one, and whether
    // their own was unusable or not found.
    if (const char* used = TerminalFallbackType(); used != nullptr && TerminalTypeCannotDraw())
        std::fprintf(stderr, "ravnlog: the terminfo entry of TERM=%s cannot place the cursor; %s was used "
                             "(set TERM to the terminal's type)\n", TermOrUnset(), used);
    else if (used != nullptr)
        std::fprintf(stderr, "ravnlog: no terminfo entry for TERM=%s; %s was used (install the entry, "
                             "e.g. from ncurses-term, or set TERM)\n", TermOrUnset(), used);
    return true;
}
