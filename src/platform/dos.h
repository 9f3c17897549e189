// The stand-in for MS-DOS, the PC BIOS, video memory and the timer tick.
// Everything above src/platform talks to the machine through this header
// only, and cannot tell the real terminal from the headless console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text cursor as the BIOS cursor type draws it.
enum class CursorShape : uint8_t { Hidden, Underline, Block };

// ---- Video memory: 80 x 25 cells, cell i = character at 2i, attribute at 2i + 1.
constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int VideoBytes = ScreenColumns * ScreenRows * 2;
extern uint8_t VideoRam[VideoBytes];
extern uint8_t BiosVideoMode;   // byte 0040:0049, always 3 (colour text)
extern uint8_t BiosScreenWidth; // byte 0040:004A, always 80
extern bool CheckSnow;          // retrace waits are never needed here

// ---- Text console: current window, cursor, attribute (Turbo-Pascal-like).
struct ConsoleState {
    uint8_t windMinX = 0, windMinY = 0;   // top-left corner, 0-based screen column/row
    uint8_t windMaxX = 79, windMaxY = 24; // bottom-right corner
    uint8_t cursorX = 0, cursorY = 0;     // 0-based screen position of the cursor
    uint8_t textAttr = 0x07;
    uint8_t normAttr = 0x07;              // attribute at program start
    CursorShape shape = CursorShape::Underline;
};
extern ConsoleState Console;

void Window(int x1, int y1, int x2, int y2); // 1-based screen corners; cursor to (1, 1)
void ClrScr();                               // current window, current attribute
void GotoXY(int x, int y);                   // 1-based inside the window; outside: ignored
int WhereX();
int WhereY();
void TextColor(int colour);      // foreground 0..15, +16 blink
void TextBackground(int colour); // background 0..7
void TextAttrSet(uint8_t attr);
void WriteChar(char c);          // CR, LF, BS and BEL act as control characters
void WriteText(std::string_view text);
void WriteNum(long value, int width = 0);                // right-aligned in width
void WriteReal(double value, int width, int decimals);   // fixed decimals, right-aligned
void WriteLn();
std::string ReadLn(std::size_t maxLength = 127);         // echoed line input
bool ReadLnUnlessEsc(std::string& line, std::size_t maxLength = 127); // false: Esc, nothing kept

// ---- Keyboard: DOS buffer of bytes (character, or 0 then scan code).
int ReadKey();     // waits; 0..255
bool KeyPressed(); // a byte is waiting
void Delay(int milliseconds);
void Sound(int hertz);
void NoSound();

// ---- BIOS video service 10h.
void BiosSetCursorType(uint8_t startLine, uint8_t endLine); // 01h; start bit 5 hides it
void BiosReadCharAttr(uint8_t& character, uint8_t& attribute); // 08h, at the cursor
void BiosWriteCharAttr(uint8_t character, uint8_t attribute);  // 09h, one cell at the cursor

// ---- Clock: BIOS tick count, real-time clock, DOS time and date.
constexpr uint32_t TicksPerDay = 1573040; // midnight roll-over of the BIOS count
uint32_t BiosTickCount();                 // 1Ah/00h: ticks since midnight
void BiosReadDate(uint8_t& centuryBcd, uint8_t& yearBcd, uint8_t& monthBcd, uint8_t& dayBcd); // 1Ah/04h
void DosGetTime(int& hour, int& minute, int& second, int& hundredths);
void DosGetDate(int& year, int& month, int& day);
bool DosSetTime(int hour, int minute, int second, int hundredths); // false: refused, nothing changed
bool DosSetDate(int year, int month, int day);                     // false: refused, nothing changed
void BiosWait(uint32_t microseconds);                              // 15h/86h

// ---- Timer tick, interrupt 1Ch. The handler runs once for every tick that
// passes, delivered whenever the program waits.
using TickVector = void (*)();
TickVector GetTickVector();
void SetTickVector(TickVector handler);
// The installed handler changes the screen only on every period-th tick, the
// first of them `first` ticks from now: a wait for a key sleeps through the
// ticks between and delivers them in a batch, in order, when it wakes.
// SetTickVector starts every handler on a period of 1.
void SetTickScreenTicks(int period, int first);

// ---- Files. Names are DOS names in the current directory, found without
// regard to case. Every failure ends the program with the run-time error. A
// name that is not a regular file (a FIFO, a device, a folder) is refused
// with error 5 and never read or written, so nothing waits on it.
bool DosFileExists(const std::string& name);
std::string DosDiskName(const std::string& name); // the existing file's own spelling, else name
struct DosSearch {
    std::vector<std::string> names;
    std::size_t next = 0;
};
bool DosFindFirst(const std::string& pattern, DosSearch& search, std::string& name); // * and ?
bool DosFindNext(DosSearch& search, std::string& name);
uint64_t DosDiskFree(); // bytes free on the current drive; 0 when unknown
long DosFileSize(const std::string& name, const char* operation);
std::string DosReadFile(const std::string& name, const char* operation);
// Reads the file's first `capacity` bytes into buffer and whatever follows
// into rest; returns how many bytes went into buffer.
std::size_t DosReadFileInto(const std::string& name, void* buffer, std::size_t capacity, std::string& rest,
                            const char* operation);
// Writes the file whole: a new file in the same folder, synced, then renamed
// over the old one, so that either the old or the new file is there, whole.
void DosReplaceFile(const std::string& name, std::string_view content, const char* operation);
// Writes one fixed-size record at index (0-based), creating the file when
// absent; the record is on disk (synced) when this returns. A crash or a
// power cut leaves the record old or new, never part of each: one that
// replaces a stored record goes through a journal first, which
// DosFinishRecordWrites plays at the next start.
void DosWriteRecord(const std::string& name, long index, const void* data, std::size_t size,
                    const char* operation);
// Finishes the record write that an interrupted run left half-done on the
// file, if any; before the file is read.
void DosFinishRecordWrites(const std::string& name);

// Text input with DOS semantics: CR ends a line, an LF after it is skipped,
// Ctrl-Z ends the file.
struct TextReader {
    std::string data;
    std::size_t pos = 0;
    std::string name;
    const char* operation = "";
};
TextReader OpenTextFile(const std::string& name, const char* operation);
bool TextEof(const TextReader& reader);
std::string ReadTextField(TextReader& reader, std::size_t width); // up to line end or width
void SkipTextLine(TextReader& reader);                            // rest of the line and its end
std::string ReadTextLine(TextReader& reader, std::size_t width);  // field, then the rest skipped
long ReadTextNumber(TextReader& reader);                          // 106 when not a number

// Text output collected whole and then written with DosReplaceFile.
struct TextWriter {
    std::string data;
};
void TextWrite(TextWriter& writer, std::string_view text);
void TextWriteLn(TextWriter& writer, std::string_view text = {});

// The copy of the file kept aside under the first free name NAME.suffix,
// NAME.suffix2, ... (never one that exists); its name.
std::string DosKeepCopy(const std::string& name, std::string_view content, const std::string& suffix,
                        const char* operation);
// Cuts the file to `size` bytes, synced.
void DosCutFile(const std::string& name, long size, const char* operation);
// Removes a NAME.new left by an earlier run that ended half-way (a link
// itself, never what it leads to); a folder of that name refuses the start.
void DosRemoveStaleCopy(const std::string& name);

// One contest is open in one process at a time: a lock on NAME.LCK, the
// sign others see, and on NAME.LOG itself; the locks go with the process
// that held them (NAME.LCK goes at an orderly end; one left by a killed run
// blocks nothing). False when another process holds either. Where no
// NAME.LCK can be made, NAME.LOG alone holds the lock (made empty when
// there is none); where neither can be locked, the start is refused.
bool DosLockContest(const std::string& name);
void DosUnlockContest();

// Test hooks. Every file system call (open, stat, folder scan, read, write,
// sync, truncate, rename, lock, close, remove) is counted in `operations`;
// the one numbered `failAt` (from 1; 0 for none) fails with errno `error`,
// and so does every later one when `persists`, and the one numbered
// `failAgainAt`. A failing write fails after half of its bytes have landed.
// Writes of `failFile` stop after `failAfterBytes` bytes.
struct DosFaultPlan {
    std::string failFile;
    std::size_t failAfterBytes = 0;
    long failAt = 0;
    bool persists = false;
    long failAgainAt = 0;
    int error = 0;
    long operations = 0;
};
extern DosFaultPlan DosFaults;

// ---- Heap, random numbers, program end.
[[noreturn]] void HeapOverflow(const char* operation);
void DosRandomize(uint32_t seed);     // tests put the generator back to its start
uint32_t DosRandom(uint32_t range);   // uniform 0 .. range - 1, fixed seed at start

// Ends the program with the exit code; the one way out for every end.
[[noreturn]] void DosExit(int code);
// An exit procedure: run by every DosExit, the latest added first, as a
// piece that holds something for the run (the timer vector, the lock)
// asks. Adding one that is there already changes nothing.
void AddExitProc(void (*proc)());
// "Runtime error " code " at " place (and a line of advice when given);
// the exit code is the error number.
[[noreturn]] void RunError(int code, const std::string& place, const std::string& advice = {});
// A start refused before anything was done: the message, exit code 2.
[[noreturn]] void RefuseStart(const std::string& message);
// The program's orderly end for SIGTERM and SIGHUP (save and quit), called at
// the next wait after the signal arrived.
void SetTerminationHandler(void (*handler)());

// ---- The receiver under remote control (ravnlog --rig): the band and mode
// it is tuned to, as reports that wait until the program takes them.
struct ReceiverReport {
    int band = 0; // BandIndex 1..6 the receiver has moved into; 0: no change
    int mode = 0; // ModeIndex 1..2; 0: no change
};
// True, with every change since the last report taken, when there is one.
bool TakeReceiverReport(ReceiverReport& report);
bool ReceiverReportWaiting();
// The link to the receiver was lost, or is back: each told once.
enum class ReceiverNote { None, Lost, Back };
ReceiverNote TakeReceiverNote();
// ReadKey, but ReceiverChanged when no key waits and a receiver report does.
constexpr int ReceiverChanged = -1;
int ReadKeyOrReceiver();
