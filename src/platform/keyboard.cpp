// The keyboard buffer and every wait of the program: while it waits for a
// key or in a delay, the screen is shown, due timer ticks are delivered,
// the receiver link does what it has due and a termination request is
// served.
#include <algorithm>
#include <atomic>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/rig_link.h"

ConsoleBackend Backend;
KeyQueue KeyBuffer;

namespace {

void DefaultTick() {}

TickVector TickHandlerVector = DefaultTick;
int64_t DeliveredTick = 0;
// The handler may change the screen on the ticks numbered ScreenTickPhase
// modulo ScreenTickPeriod; a wait sleeps through the others.
int64_t ScreenTickPeriod = 1;
int64_t ScreenTickPhase = 0;
// A test for a key shows the screen at most once a frame: a loop that
// tests for keys between changes makes frames faster than any terminal
// can show them.
constexpr int64_t FrameMicros = 1000000 / 60;
int64_t LastShownAt = -FrameMicros;
void (*TerminationHandler)() = nullptr;
// Set from a signal handler, and from the Windows console's handler thread:
// a lock-free atomic serves both.
std::atomic<bool> TerminationRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
bool TerminationRunning = false;

void ShowScreen() {
    if (!Backend.present) return;
    Backend.present();
    LastShownAt = Backend.monoMicros();
}

// A tick lasts TickMicrosTimes / TickHz microseconds (65536 / 1193182 s).
constexpr int64_t TickHz = 1193182;
constexpr int64_t TickMicrosTimes = 65536LL * 1000000;

// First microsecond of a tick, from 0 on. Whole periods of TickHz ticks
// apart, so that no product overflows 64 bits (nor needs the 128-bit
// division of the run-time library, a call on every wait).
int64_t TickStartMicros(int64_t tick) {
    const int64_t periods = tick / TickHz;
    const int64_t rest = tick % TickHz;
    return periods * TickMicrosTimes + (rest * TickMicrosTimes + TickHz - 1) / TickHz;
}

int MillisecondsUntil(int64_t micros) {
    const int64_t wait = micros - Backend.monoMicros();
    return wait <= 0 ? 0 : static_cast<int>((wait + 999) / 1000);
}

// The shorter of two waits in milliseconds, -1 being no limit.
int Sooner(int a, int b) {
    if (a < 0) return b;
    return b < 0 ? a : std::min(a, b);
}

int WaitForKey(bool orReceiver) {
    for (;;) {
        DeliverPendingEvents();
        if (!KeyBuffer.empty()) {
            const uint8_t key = KeyBuffer.front();
            KeyBuffer.pop_front();
            return key;
        }
        if (orReceiver && ReceiverReportWaiting()) return ReceiverChanged;
        ShowScreen();
        Backend.pollInput(MillisecondsToNextWake(-1), true);
    }
}

} // namespace

int64_t TickNumberAt(int64_t monoMicros) {
    const int64_t periods = monoMicros / TickMicrosTimes;
    const int64_t rest = monoMicros % TickMicrosTimes;
    return periods * TickHz + rest * TickHz / TickMicrosTimes;
}

TickVector GetTickVector() { return TickHandlerVector; }

void SetTickVector(TickVector handler) {
    if (handler) AddExitProc([] { SetTickVector(nullptr); });
    TickHandlerVector = handler ? handler : DefaultTick;
    ResetTickDelivery();
    ScreenTickPeriod = 1;
    ScreenTickPhase = 0;
}

void SetTickScreenTicks(int period, int first) {
    ScreenTickPeriod = period < 1 ? 1 : period;
    ScreenTickPhase = DeliveredTick + first;
}

void ResetTickDelivery() { DeliveredTick = TickNumberAt(Backend.monoMicros()); }

int MillisecondsToNextWake(int limitMs) {
    int wait = Sooner(limitMs, MillisecondsToReceiver());
    if (TickHandlerVector == DefaultTick) return wait;
    const int64_t next = DeliveredTick + 1;
    const int64_t ahead = ((ScreenTickPhase - next) % ScreenTickPeriod + ScreenTickPeriod) % ScreenTickPeriod;
    return Sooner(wait, MillisecondsUntil(TickStartMicros(next + ahead)));
}

void SetTerminationHandler(void (*handler)()) { TerminationHandler = handler; }

extern "C" void RequestTermination(int) { TerminationRequested = true; }

bool TerminationPending() { return TerminationRequested; }

void ForgetTermination() {
    TerminationRequested = false;
    TerminationRunning = false;
}

// The ticks first: those slept through before a signal still count.
void DeliverPendingEvents() {
    const int64_t now = TickNumberAt(Backend.monoMicros());
    while (DeliveredTick < now) {
        ++DeliveredTick;
        TickHandlerVector();
    }
    if (TerminationRequested && TerminationHandler && !TerminationRunning) {
        TerminationRunning = true;
        TerminationHandler(); // saves and ends the program; does not return
    }
    if (TerminationRequested && !TerminationHandler) DosExit(0);
    ServiceReceiverLink();
}

bool KeyPressed() {
    DeliverPendingEvents();
    if (!KeyBuffer.empty()) return true;
    if (Backend.inputReady && Backend.inputReady()) return true;
    if (Backend.monoMicros() - LastShownAt >= FrameMicros) ShowScreen();
    Backend.pollInput(0, false);
    DeliverPendingEvents();
    return !KeyBuffer.empty();
}

int ReadKey() { return WaitForKey(false); }

int ReadKeyOrReceiver() { return WaitForKey(true); }

void Delay(int milliseconds) {
    const int64_t end = Backend.monoMicros() + static_cast<int64_t>(milliseconds) * 1000;
    ShowScreen();
    for (;;) {
        DeliverPendingEvents();
        const int64_t left = end - Backend.monoMicros();
        if (left <= 0) break;
        Backend.pollInput(MillisecondsToNextWake(static_cast<int>((left + 999) / 1000)), false);
    }
}

void BiosWait(uint32_t microseconds) { Delay(static_cast<int>(microseconds / 1000)); }

void Sound(int) {
    if (Backend.bell) Backend.bell();
}

void NoSound() {}
