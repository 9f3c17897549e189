// The keyboard buffer and every wait of the program: while it waits for a
// key or in a delay, the screen is shown, due timer ticks are delivered,
// the receiver link does what it has due and a termination request is
// served.
#include <algorithm>
#include <csignal>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/rig_link.h"

ConsoleBackend Backend;
std::deque<uint8_t> KeyBuffer;

namespace {

void DefaultTick() {}

TickVector TickHandlerVector = DefaultTick;
int64_t DeliveredTick = 0;
void (*TerminationHandler)() = nullptr;
volatile std::sig_atomic_t TerminationRequested = 0;
bool TerminationRunning = false;

void ShowScreen() {
    if (Backend.present) Backend.present();
}

// A wait ends for the next timer tick or for what the receiver link has due.
int MillisecondsToNextEvent() {
    const int tick = MillisecondsToNextTick();
    const int receiver = MillisecondsToReceiver();
    if (tick < 0) return receiver;
    return receiver < 0 ? tick : std::min(tick, receiver);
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
        Backend.pollInput(MillisecondsToNextEvent(), true);
    }
}

} // namespace

int64_t TickNumberAt(int64_t monoMicros) {
    // 1193182 / 65536 ticks a second.
    return static_cast<int64_t>((static_cast<__int128>(monoMicros) * 1193182) / (65536LL * 1000000));
}

TickVector GetTickVector() { return TickHandlerVector; }

void SetTickVector(TickVector handler) {
    TickHandlerVector = handler ? handler : DefaultTick;
    ResetTickDelivery();
}

void ResetTickDelivery() { DeliveredTick = TickNumberAt(Backend.monoMicros()); }

int MillisecondsToNextTick() {
    if (TickHandlerVector == DefaultTick) return -1;
    const int64_t now = Backend.monoMicros();
    const int64_t next = DeliveredTick + 1;
    // First microsecond at which tick `next` has begun.
    const int64_t due = static_cast<int64_t>((static_cast<__int128>(next) * 65536LL * 1000000 + 1193181) / 1193182);
    const int64_t wait = due - now;
    return wait <= 0 ? 0 : static_cast<int>((wait + 999) / 1000);
}

void SetTerminationHandler(void (*handler)()) { TerminationHandler = handler; }

extern "C" void RequestTermination(int) { TerminationRequested = 1; }

bool TerminationPending() { return TerminationRequested != 0; }

void DeliverPendingEvents() {
    if (TerminationRequested && TerminationHandler && !TerminationRunning) {
        TerminationRunning = true;
        TerminationHandler(); // saves and ends the program; does not return
    }
    if (TerminationRequested && !TerminationHandler) DosExit(0);
    ServiceReceiverLink();
    const int64_t now = TickNumberAt(Backend.monoMicros());
    while (DeliveredTick < now) {
        ++DeliveredTick;
        TickHandlerVector();
    }
}

bool KeyPressed() {
    DeliverPendingEvents();
    if (!KeyBuffer.empty()) return true;
    if (Backend.inputReady && Backend.inputReady()) return true;
    ShowScreen();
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
        int wait = static_cast<int>((left + 999) / 1000);
        const int next = MillisecondsToNextEvent();
        if (next >= 0 && next < wait) wait = next;
        Backend.pollInput(wait, false);
    }
}

void BiosWait(uint32_t microseconds) { Delay(static_cast<int>(microseconds / 1000)); }

void Sound(int) {
    if (Backend.bell) Backend.bell();
}

void NoSound() {}
