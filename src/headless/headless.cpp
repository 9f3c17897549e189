// Headless console for the tests: scripted keys, a virtual clock.
#include "headless/headless.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/backend.h"
#include "platform/data_files.h"
#include "platform/dos.h"
#include "platform/pc_keys.h"
#include "platform/program_end.h"
#include "platform/rig_link.h"
#include "platform/system_files.h"

namespace {

// One step of the script: a key, a pause or a receiver's answer. The last two both have empty
// `bytes`, so `fromReceiver` must be tested before an entry is taken for a pause.
struct ScriptKey {
    std::vector<uint8_t> bytes; // empty: a pause of waitMs
    int arrival = -1;           // -1 typed on a wait, 0 ahead, >0 ms after the previous key
    int waitMs = 0;
    bool fromReceiver = false; // <rig:HZ:MODE>: the receiver answers that
    RigAnswer answer;
};

std::deque<ScriptKey> Script;
// Microseconds, like the other times here; the script's milliseconds are multiplied by 1000.
int64_t VirtualMono = 0;
int64_t VirtualUtcAtStart = 0;
// When the last key went into the buffer; the delay of an <after:N> key counts from here.
int64_t LastDelivery = 0;
int Bells = 0;
int IdlePolls = 0;

// Moves the clock forward and delivers events after each step: 100000 microseconds take a step of
// 54925 and one of 45075. A time already reached does nothing.
void AdvanceTo(int64_t mono) {
    while (VirtualMono < mono) {
        // Step tick by tick so that the handler sees the clock move.
        VirtualMono = std::min(mono, VirtualMono + 54925);
        DeliverPendingEvents();
    }
}

int64_t ArrivalTime(const ScriptKey& key) { return LastDelivery + key.arrival * 1000LL; }

// Tells whether the next key is there without the program waiting for it. A pause or a receiver's
// answer at the front holds back the keys behind it, and a key with arrival -1 does not count as
// arrived: only a waiting poll delivers it.
bool NextKeyArrived() {
    if (Script.empty() || Script.front().bytes.empty()) return false;
    const ScriptKey& key = Script.front();
    if (key.arrival == 0) return true;
    return key.arrival > 0 && VirtualMono >= ArrivalTime(key);
}

// Moves the front key into the buffer, both bytes of an extended key together. The key is copied
// because pop_front destroys the original. The script must not be empty.
void Deliver() {
    ScriptKey key = Script.front();
    Script.pop_front();
    for (uint8_t b : key.bytes) KeyBuffer.push_back(b);
    LastDelivery = VirtualMono;
    IdlePolls = 0;
}

void (*AlsoPresent)() = nullptr;

// What the last showing of the screen showed. A row that differs from it
// and is not marked written was written past the marks: a terminal would
// never show it.
uint8_t Shown[VideoBytes];

// Checks the marks before copying the screen, as the copy would hide the difference. The marks are
// cleared last, so AlsoPresent still sees which rows were written.
void HeadlessPresent() {
    constexpr int RowBytes = VideoBytes / ScreenRows;
    for (int row = 0; row < ScreenRows; ++row)
        if ((VideoRowsWritten >> row & 1) == 0 &&
            std::memcmp(VideoRam + row * RowBytes, Shown + row * RowBytes, RowBytes) != 0)
            throw std::logic_error("row " + std::to_string(row + 1) + " of video memory written without its mark");
    std::memcpy(Shown, VideoRam, VideoBytes);
    if (AlsoPresent) AlsoPresent();
    VideoRowsWritten = 0;
}

bool HeadlessInputReady() { return NextKeyArrived(); }

// Counts polls only once the script is empty, and Deliver sets the count back to 0, so a long
// script does not use it up.
void GuardIdle() {
    // A loop that only tests for keys or delays with nothing left to type
    // would never end: the run ends as if the script had run dry.
    if (Script.empty() && ++IdlePolls > 200000) throw ProgramEnd{ScriptRanDry};
}

// Takes one step of the script at most per call. A key that has arrived goes first; a waiting poll
// then makes the next entry happen, whatever its delay; a poll that does not wait only lets its
// timeout pass.
void HeadlessPoll(int timeoutMs, bool waitingForKey) {
    if (NextKeyArrived()) {
        Deliver();
        return;
    }
    if (waitingForKey) {
        if (Script.empty()) throw ProgramEnd{ScriptRanDry};
        const ScriptKey& head = Script.front();
        if (head.fromReceiver) {
            PostRigAnswer(head.answer);
            Script.pop_front();
            return;
        }
        if (head.bytes.empty()) {
            // The end is worked out before the pop, because `head` refers to the entry being
            // removed.
            const int64_t until = VirtualMono + head.waitMs * 1000LL;
            Script.pop_front();
            AdvanceTo(until);
            return;
        }
        if (head.arrival > 0) AdvanceTo(ArrivalTime(head));
        Deliver(); // the operator types it now
        return;
    }
    GuardIdle();
    if (timeoutMs <= 0) return;
    // The clock stops early at a key's arrival: with a timeout of 500 ms and a key due in 200 ms,
    // only 200 ms pass and the key is delivered.
    int64_t until = VirtualMono + timeoutMs * 1000LL;
    if (!Script.empty() && !Script.front().bytes.empty() && Script.front().arrival > 0)
        until = std::min(until, ArrivalTime(Script.front()));
    AdvanceTo(until);
    if (NextKeyArrived()) Deliver();
}

int64_t HeadlessUtc() { return VirtualUtcAtStart + VirtualMono; }
void HeadlessBell() { ++Bells; }

} // namespace

int64_t UtcMicros(int year, int month, int day, int hour, int minute, int second) {
    // Days become hours, minutes and then microseconds, so one minute and two seconds into 1970
    // give 62000000. The parts are not range-checked: hour 24 is simply the next day's midnight.
    return ((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000000LL + second * 1000000LL;
}

void HeadlessStart(int64_t utcMicros) {
    Backend.present = HeadlessPresent;
    Backend.pollInput = HeadlessPoll;
    Backend.inputReady = HeadlessInputReady;
    Backend.utcMicros = HeadlessUtc;
    Backend.monoMicros = HeadlessMonoMicros;
    Backend.bell = HeadlessBell;
    Script.clear();
    KeyBuffer.clear();
    // The monotonic clock starts on a tick boundary far from zero.
    VirtualMono = 1000000000LL;
    // Subtracting the monotonic start makes HeadlessUtc return exactly `utcMicros` until the clock
    // moves.
    VirtualUtcAtStart = utcMicros - VirtualMono;
    // Lets a delay on the very first key count from the start of the run.
    LastDelivery = VirtualMono;
    Bells = 0;
    IdlePolls = 0;
    ResetProgramClock();
    BlankScreen();
    Console = ConsoleState{};
    SetTickVector(nullptr);
    SetTerminationHandler(nullptr);
    ForgetTermination();
    ForgetExitProcs();
    FileCalls = SystemFileCalls; // whatever a test put in
    DosUnlockContest();
    DataFolders.clear(); // nothing installed, whatever this machine holds
    ResetReceiver();
    DosRandomize(0);
    RunErrorReport.clear();
}

void HeadlessTypeKeys(const std::vector<uint8_t>& keys, int gapMs) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ScriptKey key;
        key.arrival = gapMs;
        key.bytes.push_back(keys[i]);
        // The scan code travels in the same entry as its prefix, so the program cannot find half a
        // key in the buffer.
        if (keys[i] == KeyExtended && i + 1 < keys.size()) key.bytes.push_back(keys[++i]);
        Script.push_back(key);
    }
}

// Appends to the script, so several calls run on from each other. A modifier is held in `arrival`
// until the next key takes it; pauses and receiver answers leave it standing, so in
// <ahead><wait:5>x it still applies to x.
void HeadlessType(const std::string& script) {
    int arrival = -1;
    for (std::size_t i = 0; i < script.size(); ++i) {
        ScriptKey key;
        if (script[i] == '<') {
            const std::size_t close = script.find('>', i);
            if (close == std::string::npos) throw std::invalid_argument("unclosed < in key script");
            const std::string name = script.substr(i + 1, close - i - 1);
            // Stands on the closing bracket, which the loop's increment then passes.
            i = close;
            if (name == "ahead") {
                arrival = 0;
                continue;
            }
            if (name.rfind("after:", 0) == 0) {
                arrival = std::stoi(name.substr(6));
                continue;
            }
            if (name.rfind("rig:", 0) == 0) {
                // For <rig:14025000:CW> the second colon is at 12, so 8 digits are read as hz and
                // the rest is the mode. Without that colon the digits run to the end of the name
                // and the mode keeps its default.
                const std::size_t colon = name.find(':', 4);
                key.fromReceiver = true;
                key.answer.hz = std::stoll(name.substr(4, colon - 4));
                if (colon != std::string::npos) key.answer.mode = name.substr(colon + 1);
                Script.push_back(key);
                continue;
            }
            if (name.rfind("wait:", 0) == 0) {
                key.waitMs = std::stoi(name.substr(5));
                Script.push_back(key);
                continue;
            }
            if (name == "lt") {
                key.bytes = {'<'};
            } else {
                const int code = KeyCodeNamed(name);
                if (code < 0) throw std::invalid_argument("unknown key <" + name + ">");
                PutKeyCode(code, key.bytes);
            }
        } else {
            key.bytes = {static_cast<uint8_t>(script[i])};
        }
        key.arrival = arrival;
        // Back to "typed on a wait": a modifier serves one key only.
        arrival = -1;
        Script.push_back(key);
    }
}

bool HeadlessScriptEmpty() { return Script.empty(); }

void HeadlessAlsoPresent(void (*present)()) { AlsoPresent = present; }

void HeadlessAdvance(int64_t milliseconds) { AdvanceTo(VirtualMono + milliseconds * 1000); }

void HeadlessSleep(int64_t milliseconds) { VirtualMono += milliseconds * 1000; }

int64_t HeadlessMonoMicros() { return VirtualMono; }

int HeadlessBellCount() { return Bells; }

// A cell is two bytes, character then attribute. With 80 columns, column 3 of row 2 has its
// character at byte 164 and its attribute at 165. Positions are not checked.
uint8_t ScreenChar(int column, int row) { return VideoRam[((row - 1) * ScreenColumns + column - 1) * 2]; }

uint8_t ScreenAttr(int column, int row) { return VideoRam[((row - 1) * ScreenColumns + column - 1) * 2 + 1]; }

// Stops at the right edge instead of running into the next row, so 10 characters from column 78
// give only 3.
std::string ScreenText(int column, int row, int length) {
    std::string text;
    for (int i = 0; i < length && column + i <= ScreenColumns; ++i)
        text.push_back(static_cast<char>(ScreenChar(column + i, row)));
    return text;
}

std::string ScreenRow(int row) { return ScreenText(1, row, ScreenColumns); }

std::string ScreenDump() {
    std::string dump;
    for (int row = 1; row <= ScreenRows; ++row) {
        std::string line = ScreenRow(row);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        dump += line + "\n";
    }
    return dump;
}
