// The terminal as ncurses' terminfo library describes it; the key bytes are
// read straight from the terminal, raw, for the key decoder.
//
// The screen is drawn here from the terminfo strings rather than by curses:
// curses' refresh ends every update by resetting the attributes (22 of the
// 33 bytes a typed character cost), blocks SIGTSTP around it (two
// rt_sigaction calls), and its screen and windows took 400 KB of the
// resident size. Here only the cells that changed are sent, the attributes
// stay as the last cell left them, and an update goes out in one write, none
// when nothing changed. Every byte is counted here.
#include "terminal/terminal.h"
// Before term.h, whose capability macros (bell) would clash with its names.
#include "platform/backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/cp437.h"

const char TerminalKeyModesOn[] = "\x1b[>4;1m\x1b[?1036h\x1b[?2004h\x1b[>1u";
// kitty's key modes are a stack and modifyOtherKeys has a reset of its own;
// meta-sends-escape is left to the restore of the private modes below, as
// forcing it off would change the Alt key of a terminal that had it on.
// Bracketed paste is switched off where that restore is not understood.
const char TerminalKeyModesOff[] = "\x1b[<u\x1b[?2004l\x1b[>4m";
const char TerminalSaveModes[] = "\x1b[?1;7;12;25;66;1036;2004s";
const char TerminalRestoreModes[] = "\x1b[?1;7;12;25;66;1036;2004r";

namespace {

constexpr int Columns = ScreenColumns;
constexpr int Rows = ScreenRows;
constexpr int RowBytes = Columns * 2;

// DECSCUSR shapes; the PC's cursor blinks. 0 is the terminal's own shape.
constexpr int BlinkingBlock = 1;
constexpr int BlinkingUnderline = 3;
constexpr char DefaultCursorShape[] = "\x1b[0 q";
// DECSCUSR for terminals known to have it whose terminfo entry lacks Ss.
constexpr char CursorStyleSequence[] = "\x1b[%p1%d q";

constexpr short PcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The bytes a code page 437 character is sent as.
struct Glyph {
    char bytes[MB_LEN_MAX];
    uint8_t length;
    bool lineDrawing; // from the terminal's alternate character set
};

// How a PC attribute is shown: curses colour numbers, -1 the terminal's
// default colours (which stand for PC 07h, light grey on black).
struct CellLook {
    short fg = -1;
    short bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const CellLook&) const = default;
};

// The terminfo strings the drawing uses; nullptr where the terminal lacks one.
struct Capabilities {
    const char* clearAll = nullptr;
    const char* cursorAddress = nullptr;
    const char* cursorForward = nullptr;
    const char* eraseChars = nullptr;
    const char* eraseToLineEnd = nullptr;
    const char* attributesOff = nullptr;
    const char* defaultColours = nullptr;
    const char* foreground = nullptr;
    const char* background = nullptr;
    const char* brightOn = nullptr;
    const char* blinkOn = nullptr;
    const char* reverseOn = nullptr;
    const char* lineDrawingOn = nullptr;
    const char* lineDrawingOff = nullptr;
    const char* cursorHidden = nullptr;
    const char* cursorNormal = nullptr;
    const char* cursorVisible = nullptr;
    const char* ring = nullptr;
    bool erasesInColour = false; // back_color_erase
};

// What one formatted capability sent, kept so the next time with the same
// arguments costs a copy instead of tiparm and tputs. Valid while `epoch`
// is that of the capabilities loaded.
struct FormattedBytes {
    uint32_t epoch = 0;
    uint8_t length = 0;
    char bytes[19]{};
};

struct TerminalState {
    bool open = false;
    int outFd = STDOUT_FILENO;
    int inFd = STDIN_FILENO;
    TERMINAL* terminfo = nullptr; // the terminal's entry, from setupterm
    termios savedModes{};
    bool modesSaved = false;
    struct sigaction savedWinch {};
    const char* cursorStyle = nullptr; // terminfo Ss, or DECSCUSR where known
    bool styleSent = false;            // the cursor's shape was changed
    bool noAlternateScreen = false;    // the last frame would stay on the screen
    bool suspended = false;            // given back for a stop (SIGTSTP)
    const char* fallbackType = nullptr; // used for lack of a terminfo entry of $TERM
    int grownFromRows = 0; // the size before the terminal was asked to grow, 0: never asked
    int grownFromColumns = 0;
    Glyph glyphs[256]{};
    CellLook looks[256]{};
    Capabilities caps;
    uint8_t video[VideoBytes]{};
    bool haveVideo = false;
    int cursorColumn = 0;
    int cursorRow = 0;
    CursorShape shape = CursorShape::Hidden;
    uint8_t drawn[VideoBytes]{}; // what the terminal shows
    bool drawnValid = false;     // false: the next update repaints it all
    std::string out;             // one update's bytes
    CellLook pen;                // the attributes the terminal writes with
    bool penKnown = false;
    bool lineDrawingOn = false;
    sigset_t maskBeforeOpen{}; // the flag signals are blocked while open
    int atRow = -1; // the terminal's cursor; -1 not known
    int atColumn = -1;

    bool shapeSent = false;
    CursorShape sentShape = CursorShape::Hidden;
    bool tooSmall = false;
    int screenRows = Rows;
    int screenColumns = Columns;
    uint64_t bytesWritten = 0;
    uint32_t capsEpoch = 0;
    // Filled as they are first sent; untouched slots cost no memory.
    FormattedBytes addresses[Rows][Columns];
    FormattedBytes foregrounds[256];
    FormattedBytes backgrounds[256];
};

TerminalState Term;
volatile sig_atomic_t ResizePending = 0;
volatile sig_atomic_t SuspendPending = 0;
volatile sig_atomic_t ResumePending = 0;
struct sigaction SavedStop {};
struct sigaction SavedContinue {};
bool CloseAtExit = false;

void NoteResize(int) { ResizePending = 1; }
void NoteSuspend(int) { SuspendPending = 1; }
void NoteResume(int) { ResumePending = 1; }

void WriteAll(const char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(Term.outFd, data, count);
        if (written > 0) {
            data += written;
            count -= static_cast<std::size_t>(written);
            Term.bytesWritten += static_cast<uint64_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{Term.outFd, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return; // the terminal is gone
        }
    }
}

void WriteAll(const char* text) { WriteAll(text, std::strlen(text)); }


void EnterRawMode() {
    termios raw = Term.savedModes;
    MakeRawModes(raw);
    tcsetattr(Term.inFd, TCSADRAIN, &raw);
}

const char* TerminfoString(const char* name) {
    const char* value = tigetstr(name);
    // terminfo marks a name that is no string capability with (char*) -1.
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value; // NOLINT(performance-no-int-to-ptr)
}

// PC colours to curses colours: bright foregrounds are colour + 8 with 16
// colours, bold with 8. PC 07h is an explicit light grey on black, as the
// terminal's own default colours may be anything (xterm's are black on white).
void SetUpColours() {
    int colourCount = 0;
    const int colours = tigetnum("colors");
    const int pairs = tigetnum("pairs");
    if (TerminfoString("setaf") != nullptr && TerminfoString("setab") != nullptr) {
        if (colours >= 16 && pairs >= 128) colourCount = 16;
        else if (colours >= 8 && pairs >= 64) colourCount = 8;
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        const int fg = attribute & 15;
        const int bg = (attribute >> 4) & 7;
        CellLook& look = Term.looks[attribute];
        look = CellLook{};
        look.blink = (attribute & 0x80) != 0;
        if (colourCount > 0) {
            look.fg = static_cast<short>(PcToCurses[fg & 7] + (colourCount == 16 && (fg & 8) ? 8 : 0));
            look.bg = PcToCurses[bg];
        }
        if (colourCount < 16) look.bold = (fg & 8) != 0;
        if (colourCount == 0) look.reverse = bg != 0;
    }
}

bool ShowsAsOneCell(char32_t cp) {
    if (wcwidth(static_cast<wchar_t>(cp)) != 1) return false;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(cp), &state) != static_cast<std::size_t>(-1);
}

void SetGlyph(Glyph& glyph, wchar_t character) {
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(glyph.bytes, character, &state);
    if (length == static_cast<std::size_t>(-1) || length == 0) {
        glyph.bytes[0] = '?';
        glyph.length = 1;
    } else {
        glyph.length = static_cast<uint8_t>(length);
    }
}

// The character that draws the VT100 line-drawing letter in the terminal's
// alternate set (terminfo acsc: pairs of letter and character), 0 if none.
char LineDrawingCharacter(char letter) {
    const char* pairs = TerminfoString("acsc");
    if (pairs == nullptr || Term.caps.lineDrawingOn == nullptr) return 0;
    for (; pairs[0] != '\0' && pairs[1] != '\0'; pairs += 2)
        if (pairs[0] == letter) return pairs[1];
    return 0;
}

void SetUpGlyphs(bool utf8) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        const char32_t cp = Cp437ToUnicode(byte);
        Glyph& glyph = Term.glyphs[c];
        glyph.lineDrawing = false;
        // Outside UTF-8 line drawing comes from the terminal's own set, and
        // other glyphs show as themselves where the locale has them (Latin-1).
        const char letter = Cp437AcsLetter(byte);
        if (cp < 0x80 || (ShowsAsOneCell(cp) && (utf8 || letter == 0))) {
            SetGlyph(glyph, static_cast<wchar_t>(cp));
        } else if (const char drawn = LineDrawingCharacter(letter); drawn != 0) {
            glyph.lineDrawing = true;
            glyph.bytes[0] = drawn;
            glyph.length = 1;
        } else {
            SetGlyph(glyph, static_cast<wchar_t>(Cp437AsciiFallback(byte)));
        }
    }
}


void LoadCapabilities() {
    Capabilities& caps = Term.caps;
    ++Term.capsEpoch;
    caps.clearAll = TerminfoString("clear");
    caps.cursorAddress = TerminfoString("cup");
    caps.cursorForward = TerminfoString("cuf");
    caps.eraseChars = TerminfoString("ech");
    caps.eraseToLineEnd = TerminfoString("el");
    caps.attributesOff = TerminfoString("sgr0");
    caps.defaultColours = TerminfoString("op");
    caps.foreground = TerminfoString("setaf");
    caps.background = TerminfoString("setab");
    caps.brightOn = TerminfoString("bold");
    caps.blinkOn = TerminfoString("blink");
    caps.reverseOn = TerminfoString("rev");
    caps.lineDrawingOn = TerminfoString("smacs");
    caps.lineDrawingOff = TerminfoString("rmacs");
    caps.cursorHidden = TerminfoString("civis");
    caps.cursorNormal = TerminfoString("cnorm");
    caps.cursorVisible = TerminfoString("cvvis");
    caps.ring = TerminfoString("bel");
    if (caps.ring == nullptr) caps.ring = TerminfoString("flash");
    caps.erasesInColour = tigetflag("bce") > 0;
}

void MeasureSize() {
    winsize size{};
    if ((ioctl(Term.outFd, TIOCGWINSZ, &size) == 0 || ioctl(Term.inFd, TIOCGWINSZ, &size) == 0) &&
        size.ws_row > 0 && size.ws_col > 0) {
        Term.screenRows = size.ws_row;
        Term.screenColumns = size.ws_col;
    } else {
        Term.screenRows = Rows; // not a terminal: take it to be the size we need
        Term.screenColumns = Columns;
    }
    Term.tooSmall = Term.screenRows < Rows || Term.screenColumns < Columns;
}

// Terminal types tried in turn when $TERM has no terminfo entry.
constexpr const char* FallbackTypes[] = {"xterm-256color", "xterm", "ansi", "vt100"};

// xterm's window operations (CSI 8 ; rows ; columns t) are taken by xterm,
// urxvt and VTE; tmux, GNU screen and the Linux console have none.
bool TakesWindowOps(const char* termName) {
    if (termName == nullptr || std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr) return false;
    const std::string_view name = termName;
    return name.starts_with("xterm") || name.starts_with("rxvt") || name.starts_with("vte");
}

void SendWindowSize(int height, int width) {
    char request[32];
    std::snprintf(request, sizeof request, "\x1b[8;%d;%dt", height, width);
    WriteAll(request);
}

// Asks the window for the size the screen needs and waits a little for it;
// the old size is given back at the end.
void AskToGrow() {
    constexpr int WaitMs = 400;
    constexpr int StepMs = 20;
    Term.grownFromRows = Term.screenRows;
    Term.grownFromColumns = Term.screenColumns;
    SendWindowSize(std::max(Term.screenRows, Rows), std::max(Term.screenColumns, Columns));
    for (int waited = 0; waited < WaitMs && Term.tooSmall; waited += StepMs) {
        const timespec step{0, StepMs * 1000000L};
        nanosleep(&step, nullptr);
        MeasureSize();
    }
}

void ApplySize() {
    ResizePending = 0;
    MeasureSize();
    Term.drawnValid = false;
}

// What to do about it, in one line: tmux's status line is what turns the
// usual 80 x 25 window into an 80 x 24 pane.
constexpr char SizeHint[] = "Enlarge the window; in tmux turn the status line off: tmux set status off";

int PutByte(int byte) {
    Term.out += static_cast<char>(byte);
    return byte;
}

// Through tputs, which turns the padding of old terminals ($<5>) into
// what the terminal needs.
void Put(const char* capability) {
    if (capability != nullptr) tputs(capability, 1, PutByte);
}

// Padding may mean a delay besides bytes, and static variables (%P with
// A to Z) carry over from one call to the next: such results are not kept.
bool Repeatable(const char* capability, const char* formatted) {
    if (std::strstr(formatted, "$<") != nullptr) return false;
    for (const char* at = std::strstr(capability, "%"); at != nullptr; at = std::strstr(at + 1, "%"))
        if ((at[1] == 'P' || at[1] == 'g') && at[2] >= 'A' && at[2] <= 'Z') return false;
    return true;
}

// Sends `capability` formatted with `first` (and `second`), through `slot`
// when it holds what that sent before.
void PutFormatted(FormattedBytes& slot, const char* capability, int first, int second = 0) {
    if (slot.epoch == Term.capsEpoch && slot.length > 0) {
        Term.out.append(slot.bytes, slot.length);
        return;
    }
    const char* formatted = tiparm(capability, first, second);
    if (formatted == nullptr) return;
    const std::size_t before = Term.out.size();
    Put(formatted);
    const std::size_t added = Term.out.size() - before;
    if (added == 0 || added > sizeof slot.bytes || !Repeatable(capability, formatted)) return;
    std::memcpy(slot.bytes, Term.out.data() + before, added);
    slot.length = static_cast<uint8_t>(added);
    slot.epoch = Term.capsEpoch;
}

void PutAddress(int row, int column) {
    if (Term.caps.cursorAddress == nullptr) return;
    if (row >= 0 && row < Rows && column >= 0 && column < Columns)
        PutFormatted(Term.addresses[row][column], Term.caps.cursorAddress, row, column);
    else
        Put(tiparm(Term.caps.cursorAddress, row, column));
}

void PutColour(FormattedBytes* slots, const char* capability, int colour) {
    if (capability == nullptr) return;
    if (colour >= 0 && colour < 256) PutFormatted(slots[colour], capability, colour);
    else Put(tiparm(capability, colour));
}

void SendOut() {
    if (!Term.out.empty()) WriteAll(Term.out.data(), Term.out.size());
    Term.out.clear();
}

void LineDrawingOff() {
    if (!Term.lineDrawingOn) return;
    Put(Term.caps.lineDrawingOff);
    Term.lineDrawingOn = false;
}

void AttributesOff() {
    LineDrawingOff();
    Put(Term.caps.attributesOff);
    Term.pen = CellLook{};
    Term.penKnown = true;
}

// Makes the terminal write with `look`, sending only what differs.
void SetPen(const CellLook& look, bool lineDrawing) {
    CellLook& pen = Term.pen;
    if (!lineDrawing) LineDrawingOff();
    if (!Term.penKnown || (pen.bold && !look.bold) || (pen.blink && !look.blink) ||
        (pen.reverse && !look.reverse))
        AttributesOff();
    if (look.fg < 0 && look.bg < 0 && (pen.fg >= 0 || pen.bg >= 0)) {
        if (Term.caps.defaultColours != nullptr) {
            Put(Term.caps.defaultColours);
            pen.fg = pen.bg = -1;
        } else {
            AttributesOff();
        }
    }
    if (look.bold && !pen.bold) Put(Term.caps.brightOn);
    if (look.blink && !pen.blink) Put(Term.caps.blinkOn);
    if (look.reverse && !pen.reverse) Put(Term.caps.reverseOn);
    if (look.fg != pen.fg) PutColour(Term.foregrounds, Term.caps.foreground, look.fg);
    if (look.bg != pen.bg) PutColour(Term.backgrounds, Term.caps.background, look.bg);
    pen = look;
    if (lineDrawing && !Term.lineDrawingOn) {
        Put(Term.caps.lineDrawingOn);
        Term.lineDrawingOn = true;
    }
}

// True when the cells from `column` up to `end` can be sent again as they
// stand, with the pen as it is, to move the cursor over them.
bool CanRewrite(const uint8_t* cells, int column, int end) {
    for (; column < end; ++column) {
        const Glyph& glyph = Term.glyphs[cells[2 * column]];
        if (glyph.length != 1 || glyph.lineDrawing != Term.lineDrawingOn ||
            !(Term.looks[cells[2 * column + 1]] == Term.pen))
            return false;
    }
    return Term.penKnown;
}

void MoveTo(int row, int column) {
    if (Term.atRow == row && Term.atColumn == column) return;
    if (Term.atRow == row && column > Term.atColumn) {
        const int gap = column - Term.atColumn;
        const uint8_t* cells = Term.video + row * RowBytes;
        if (gap <= 3 && CanRewrite(cells, Term.atColumn, column)) {
            for (int at = Term.atColumn; at < column; ++at) Term.out += Term.glyphs[cells[2 * at]].bytes[0];
            Term.atColumn = column;
            return;
        }
        if (Term.caps.cursorForward != nullptr) {
            Put(tiparm(Term.caps.cursorForward, gap));
            Term.atColumn = column;
            return;
        }
    }
    PutAddress(row, column);
    Term.atRow = row;
    Term.atColumn = column;
}

// Clears with the colours of PC 07h where the terminal erases in the
// current colours; true when the cells then show as blanks of 07h.
bool ClearScreen() {
    AttributesOff();
    const CellLook& blank = Term.looks[0x07];
    const bool asBlanks = blank == CellLook{} || Term.caps.erasesInColour;
    if (asBlanks) SetPen(blank, false);
    Put(Term.caps.clearAll);
    Term.atRow = 0;
    Term.atColumn = 0;
    return asBlanks;
}

// Blank cells of one attribute from `column` on, as many as erasing them at
// once is worth (zero when it is not).
int BlankRun(const uint8_t* cells, int column) {
    constexpr int WorthErasing = 5;
    const CellLook& look = Term.looks[cells[2 * column + 1]];
    if (!Term.caps.erasesInColour || Term.caps.eraseChars == nullptr || look.reverse) return 0;
    int end = column;
    while (end < Columns && cells[2 * end] == ' ' && cells[2 * end + 1] == cells[2 * column + 1]) ++end;
    return end - column >= WorthErasing ? end - column : 0;
}

// Sends the cells of one row that differ from what the terminal shows.
void DrawRow(int row) {
    const uint8_t* cells = Term.video + row * RowBytes;
    uint8_t* drawn = Term.drawn + row * RowBytes;
    for (int column = 0; column < Columns;) {
        if (cells[2 * column] == drawn[2 * column] && cells[2 * column + 1] == drawn[2 * column + 1]) {
            ++column;
            continue;
        }
        const CellLook& look = Term.looks[cells[2 * column + 1]];
        if (const int run = BlankRun(cells, column); run > 0) {
            MoveTo(row, column);
            SetPen(look, false);
            if (column + run == Columns && Term.caps.eraseToLineEnd != nullptr) Put(Term.caps.eraseToLineEnd);
            else Put(tiparm(Term.caps.eraseChars, run));
            std::memcpy(drawn + 2 * column, cells + 2 * column, 2 * static_cast<std::size_t>(run));
            column += run;
            continue;
        }
        const Glyph& glyph = Term.glyphs[cells[2 * column]];
        MoveTo(row, column);
        SetPen(look, glyph.lineDrawing);
        Term.out.append(glyph.bytes, glyph.length);
        drawn[2 * column] = cells[2 * column];
        drawn[2 * column + 1] = cells[2 * column + 1];
        ++column;
        // After the last column the cursor waits to wrap: its place is not known.
        if (++Term.atColumn >= Columns) Term.atRow = Term.atColumn = -1;
    }
}

void SendCursorShape() {
    const Capabilities& caps = Term.caps;
    if (Term.shape == CursorShape::Hidden) {
        Put(caps.cursorHidden);
    } else if (Term.cursorStyle != nullptr) {
        Put(caps.cursorNormal);
        Put(tiparm(Term.cursorStyle, Term.shape == CursorShape::Block ? BlinkingBlock : BlinkingUnderline));
        Term.styleSent = true;
    } else {
        // The Linux console's way: a very visible cursor is a block.
        Put(Term.shape == CursorShape::Block && caps.cursorVisible != nullptr ? caps.cursorVisible
                                                                               : caps.cursorNormal);
    }
    Term.sentShape = Term.shape;
    Term.shapeSent = true;
}

void ShowSizeMessage() {
    char message[96];
    const int length = std::snprintf(message, sizeof message,
                                     "ravnlog needs a terminal of %d x %d; this one is %d x %d",
                                     Columns, Rows, Term.screenColumns, Term.screenRows);
    ClearScreen();
    const int column = length < Term.screenColumns ? (Term.screenColumns - length) / 2 : 0;
    PutAddress(std::max(0, Term.screenRows / 2 - 1), column);
    Term.out.append(message, static_cast<std::size_t>(std::min(length, Term.screenColumns - column)));
    const int hintLength = static_cast<int>(std::strlen(SizeHint));
    const int hintColumn = hintLength < Term.screenColumns ? (Term.screenColumns - hintLength) / 2 : 0;
    PutAddress(std::max(0, Term.screenRows / 2), hintColumn);
    Term.out.append(SizeHint, static_cast<std::size_t>(std::min(hintLength, Term.screenColumns - hintColumn)));
    Term.atRow = Term.atColumn = -1;
    Put(Term.caps.cursorHidden);
    Term.sentShape = CursorShape::Hidden;
    Term.shapeSent = true;
    SendOut();
    Term.drawnValid = false;
}

void Draw() {
    if (Term.tooSmall) {
        ShowSizeMessage();
        return;
    }
    if (!Term.haveVideo) return;
    if (!Term.drawnValid) {
        // What the cleared screen shows: blanks of PC 07h, or where that
        // cannot be had, something that differs from every cell.
        const bool asBlanks = ClearScreen();
        for (int i = 0; i < VideoBytes; ++i)
            Term.drawn[i] = asBlanks ? (i % 2 == 0 ? ' ' : 0x07) : static_cast<uint8_t>(~Term.video[i]);
        Term.drawnValid = true;
    }
    for (int row = 0; row < Rows; ++row)
        if (std::memcmp(Term.video + row * RowBytes, Term.drawn + row * RowBytes, RowBytes) != 0) DrawRow(row);
    MoveTo(std::clamp(Term.cursorRow, 0, Rows - 1), std::clamp(Term.cursorColumn, 0, Columns - 1));
    if (!Term.shapeSent || Term.sentShape != Term.shape) SendCursorShape();
    SendOut();
}

void RestoreSignals() {
    sigaction(SIGWINCH, &Term.savedWinch, nullptr);
    sigaction(SIGTSTP, &SavedStop, nullptr);
    sigaction(SIGCONT, &SavedContinue, nullptr);
}

void ReleaseScreen() {
    if (Term.terminfo != nullptr) del_curterm(Term.terminfo);
    Term.terminfo = nullptr;
}

// A cursor-style sequence for terminals that take DECSCUSR even where their
// terminfo entry does not say so (kitty, urxvt).
const char* CursorStyleOf(const char* termName) {
    const char* style = TerminfoString("Ss");
    if (style != nullptr || termName == nullptr) return style;
    const std::string_view name = termName;
    return name.starts_with("xterm") || name.starts_with("rxvt-unicode") ? CursorStyleSequence : nullptr;
}

// The Linux console has no alternate screen, nor has GNU screen unless told
// to (its altscreen setting is off by default).
bool LacksAlternateScreen(const char* termName) {
    if (TerminfoString("smcup") == nullptr) return true;
    return std::getenv("STY") != nullptr && termName != nullptr && std::string_view(termName).starts_with("screen");
}

// Takes the terminal: its private modes saved first (where the terminal
// can), then full screen, raw mode, the keypad sending Enter as Enter, and
// the key modes. Also after a stop, when the screen is drawn again whole.
void TakeTerminal() {
    WriteAll(TerminalSaveModes);
    // As curses starts a screen: line drawing enabled, the alternate screen,
    // the whole of it to scroll, plain attributes, no insert mode, wrap at
    // the margin, the keypad in its application mode (tmux's keypad Enter is
    // LF in normal mode), cleared.
    Term.out.clear();
    Put(TerminfoString("enacs"));
    Put(TerminfoString("smcup"));
    if (const char* region = TerminfoString("csr")) Put(tiparm(region, 0, Term.screenRows - 1));
    Put(Term.caps.attributesOff);
    Put(TerminfoString("rmir"));
    Put(TerminfoString("smam"));
    Put(TerminfoString("smkx"));
    Put(Term.caps.clearAll);
    SendOut();
    if (Term.modesSaved) EnterRawMode();
    WriteAll(TerminalKeyModesOn);
    // A terminal that misreads one of the requests may move its cursor:
    // nothing of what it shows is taken for known, the next update repaints.
    Term.drawnValid = false;
    Term.shapeSent = false;
    Term.penKnown = false;
    Term.lineDrawingOn = false;
    Term.atRow = Term.atColumn = -1;
}

// Gives the terminal back as it was found: key modes off, the cursor's own
// shape, normal screen (cleared first where there is no other), the saved
// private modes and the cooked modes.
void GiveBackTerminal() {
    Term.out.clear();
    AttributesOff();
    Put(Term.caps.cursorNormal);
    SendOut();
    WriteAll(TerminalKeyModesOff);
    if (Term.styleSent) WriteAll(DefaultCursorShape);
    Term.styleSent = false;
    // As curses ends a screen: the cursor on the last line, cleared, the
    // normal screen and the keypad's normal mode.
    PutAddress(Term.screenRows - 1, 0);
    Put(Term.caps.eraseToLineEnd);
    Put(TerminfoString("rmcup"));
    Put(TerminfoString("rmkx"));
    SendOut();
    if (Term.noAlternateScreen && Term.caps.clearAll != nullptr) WriteAll(Term.caps.clearAll);
    WriteAll(TerminalRestoreModes);
    if (Term.modesSaved) tcsetattr(Term.inFd, TCSADRAIN, &Term.savedModes);
}

// A stop asked for from outside (SIGTSTP): the terminal is given back, the
// process stops, and once continued it takes the terminal again. A plain
// SIGCONT after a stop that did not come this way (SIGSTOP) finds the
// terminal as the shell left it: it is taken again the same way.
void ServeJobControl() {
    if (SuspendPending) {
        SuspendPending = 0;
        GiveBackTerminal();
        Term.suspended = true;
        raise(SIGSTOP); // SIGTSTP would be ignored in an orphaned process group
        sigset_t continued;
        sigemptyset(&continued);
        sigaddset(&continued, SIGCONT);
        const timespec now{0, 0};
        sigtimedwait(&continued, nullptr, &now); // its flag is served here
        ResumePending = 1;
    }
    if (ResumePending) {
        ResumePending = 0;
        if (!Term.suspended) GiveBackTerminal();
        Term.suspended = false;
        TakeTerminal();
        Draw();
    }
}

// The signals whose handlers only note that something is to be done.
sigset_t FlagSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&set, s);
    return set;
}

// One wait with the flag signals blocked; waitMask is what ppoll lets in.
// A signal ends the wait early (0), so that the caller serves its flag.
int WaitAndRead(unsigned char* buffer, int capacity, int timeoutMs, const sigset_t& waitMask) {
    if (Term.open && (SuspendPending || ResumePending)) ServeJobControl();
    if (ResizePending && Term.open) {
        ApplySize();
        Draw();
    }
    if (TerminationPending()) return 0;
    const int fd = Term.open ? Term.inFd : STDIN_FILENO;
    pollfd input{fd, POLLIN, 0};
    const timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000};
    const int ready = ppoll(&input, 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask);
    if (ready < 0) return errno == EINTR ? 0 : TerminalGone;
    if (ready == 0) return 0;
    if (input.revents & POLLIN) {
        const ssize_t got = read(fd, buffer, static_cast<std::size_t>(capacity));
        if (got > 0) return static_cast<int>(got);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    }
    return TerminalGone; // hung up or at its end: nothing more will come
}

} // namespace

void MakeRawModes(termios& modes) {
    modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag = (modes.c_cflag & ~(CSIZE | PARENB)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
}

bool TerminalOpen() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    return TerminalOpenOn(nullptr, STDOUT_FILENO, STDIN_FILENO);
}

bool TerminalOpenOn(const char* term, int outFd, int inFd) {
    if (Term.open) return true;
    ReleaseScreen(); // of an earlier opening: freed here, not on the way out
    // The character type is all ncurses needs; numbers and dates stay as in C.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    Term.outFd = outFd;
    Term.inFd = inFd;
    Term.modesSaved = tcgetattr(inFd, &Term.savedModes) == 0;

    // The handlers of the resize and of job control are ours.
    struct sigaction onSignal {};
    sigemptyset(&onSignal.sa_mask);
    onSignal.sa_handler = NoteResize;
    sigaction(SIGWINCH, &onSignal, &Term.savedWinch);
    onSignal.sa_handler = NoteSuspend;
    sigaction(SIGTSTP, &onSignal, &SavedStop);
    onSignal.sa_handler = NoteResume;
    sigaction(SIGCONT, &onSignal, &SavedContinue);

    MeasureSize();
    const char* termName = term != nullptr ? term : std::getenv("TERM");
    Term.grownFromRows = 0;
    if (Term.tooSmall && isatty(outFd) && TakesWindowOps(termName)) AskToGrow();
    // The terminal's terminfo entry is all that is taken from ncurses: the
    // curses screen with its windows (160 KB for 80 x 25) and library
    // would only stand beside the drawing here.
    int found = 0;
    if (setupterm(term, outFd, &found) == OK) Term.terminfo = cur_term;
    // Without a terminfo entry for $TERM (or without $TERM) a common one
    // will do: the keys are read from their bytes anyway.
    Term.fallbackType = nullptr;
    for (const char* fallback : FallbackTypes) {
        if (Term.terminfo != nullptr || term != nullptr) break;
        if (setupterm(fallback, outFd, &found) == OK) {
            Term.terminfo = cur_term;
            Term.fallbackType = fallback;
        }
    }
    if (Term.terminfo == nullptr) {
        RestoreSignals();
        return false;
    }
    SetUpColours();
    LoadCapabilities();
    SetUpGlyphs(utf8);
    if (Term.fallbackType != nullptr) termName = Term.fallbackType;
    Term.cursorStyle = CursorStyleOf(termName);
    Term.noAlternateScreen = LacksAlternateScreen(termName);
    Term.styleSent = false;
    Term.suspended = false;
    SuspendPending = 0;
    ResumePending = 0;
    Term.haveVideo = false;
    Term.out.reserve(32768);
    // The flag signals stay blocked while the terminal is open and are let
    // in by each wait alone: no two mask changes for every key.
    const sigset_t flagSignals = FlagSignals();
    pthread_sigmask(SIG_BLOCK, &flagSignals, &Term.maskBeforeOpen);
    Term.open = true;
    if (!CloseAtExit) {
        std::atexit(TerminalClose);
        CloseAtExit = true;
    }

    ApplySize();
    TakeTerminal();
    return true;
}

void TerminalPresent(const uint8_t* video, int cursorColumn, int cursorRow, CursorShape shape) {
    if (!Term.open) return;
    std::memcpy(Term.video, video, VideoBytes);
    Term.haveVideo = true;
    Term.cursorColumn = cursorColumn;
    Term.cursorRow = cursorRow;
    Term.shape = shape;
    if (ResizePending) ApplySize();
    Draw();
}

int TerminalReadBytes(unsigned char* buffer, int capacity, int timeoutMs) {
    if (Term.open) return WaitAndRead(buffer, capacity, timeoutMs, Term.maskBeforeOpen);
    // The signals that only raise a flag are let in during the sleep alone,
    // so that none can arrive between the look at the flags and the sleep.
    sigset_t waitMask;
    const sigset_t flagSignals = FlagSignals();
    pthread_sigmask(SIG_BLOCK, &flagSignals, &waitMask);
    const int got = WaitAndRead(buffer, capacity, timeoutMs, waitMask);
    pthread_sigmask(SIG_SETMASK, &waitMask, nullptr);
    return got;
}

void TerminalBell() {
    if (!Term.open) return;
    if (Term.caps.ring != nullptr) WriteAll(Term.caps.ring);
}

void TerminalClose() {
    if (!Term.open) return;
    Term.open = false;
    if (!Term.suspended) GiveBackTerminal();
    if (Term.grownFromRows > 0) SendWindowSize(Term.grownFromRows, Term.grownFromColumns);
    Term.grownFromRows = 0;
    // Unblocked while our handlers are still in place: one that came since
    // the last wait only raises its flag.
    pthread_sigmask(SIG_SETMASK, &Term.maskBeforeOpen, nullptr);
    RestoreSignals();
}

uint64_t TerminalBytesWritten() { return Term.bytesWritten; }

const char* TerminalFallbackType() { return Term.fallbackType; }
