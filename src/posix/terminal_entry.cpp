// The terminal's terminfo entry, and what the drawing takes from it: the
// strings it sends, the colours of the PC's attributes, and the bytes of
// every code page 437 character.
#include "posix/terminal_entry.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/cp437.h"

TerminalEntry TermEntry;

namespace {

// DECSCUSR for terminals known to have it whose terminfo entry lacks Ss.
constexpr char CursorStyleSequence[] = "\x1b[%p1%d q";

constexpr short PcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The duplicates' colour, which a terminal without colours marks otherwise.
constexpr int LightRed = 12;

// Terminal types tried in turn when $TERM has no terminfo entry.
constexpr const char* FallbackTypes[] = {"xterm-256color", "xterm", "ansi", "vt100"};

// PC colours to curses colours: bright foregrounds are colour + 8 with 16
// colours, bold with 8. PC 07h is an explicit light grey on black, as the
// terminal's own default colours may be anything (xterm's are black on white).
// Without colours bright is bold and a background is reverse, and light red
// is underlined besides (blinks where the entry cannot underline): a
// duplicate would otherwise look like every other call.
void SetUpColours() {
    int colourCount = 0;
    const int colours = tigetnum("colors");
    const int pairs = tigetnum("pairs");
    const bool canUnderline = TerminfoString("smul") != nullptr;
    if (TerminfoString("setaf") != nullptr && TerminfoString("setab") != nullptr) {
        if (colours >= 16 && pairs >= 128) colourCount = 16;
        else if (colours >= 8 && pairs >= 64) colourCount = 8;
    }
    for (int attribute = 0; attribute < 256; ++attribute) {
        const int fg = attribute & 15;
        const int bg = (attribute >> 4) & 7;
        CellLook& look = TermEntry.looks[attribute];
        look = CellLook{};
        look.blink = (attribute & 0x80) != 0;
        if (colourCount > 0) {
            look.fg = static_cast<short>(PcToCurses[fg & 7] + (colourCount == 16 && (fg & 8) ? 8 : 0));
            look.bg = PcToCurses[bg];
        }
        if (colourCount < 16) look.bold = (fg & 8) != 0;
        if (colourCount == 0) look.reverse = bg != 0;
        if (colourCount == 0 && fg == LightRed) {
            look.underline = canUnderline;
            look.blink = look.blink || !canUnderline;
        }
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
    if (pairs == nullptr || TermEntry.caps.lineDrawingOn == nullptr) return 0;
    for (; pairs[0] != '\0' && pairs[1] != '\0'; pairs += 2)
        if (pairs[0] == letter) return pairs[1];
    return 0;
}

void SetUpGlyphs(bool utf8) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        const char32_t cp = Cp437ToUnicode(byte);
        Glyph& glyph = TermEntry.glyphs[c];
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
    Capabilities& caps = TermEntry.caps;
    ++TermEntry.capsEpoch;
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
    caps.underlineOn = TerminfoString("smul");
    caps.lineDrawingOn = TerminfoString("smacs");
    caps.lineDrawingOff = TerminfoString("rmacs");
    caps.cursorHidden = TerminfoString("civis");
    caps.cursorNormal = TerminfoString("cnorm");
    caps.cursorVisible = TerminfoString("cvvis");
    caps.ring = TerminfoString("bel");
    if (caps.ring == nullptr) caps.ring = TerminfoString("flash");
    caps.erasesInColour = tigetflag("bce") > 0;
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

enum class EntryFound : uint8_t { Loaded, Missing, CannotDraw };

// The entry of `type` made current when it can draw the screen: the cursor
// placed anywhere and the screen cleared (TERM=dumb's entry can do neither).
EntryFound SetUpEntry(const char* type, int outFd) {
    int found = 0;
    if (setupterm(type, outFd, &found) != OK) return EntryFound::Missing;
    if (TerminfoString("cup") != nullptr && TerminfoString("clear") != nullptr) {
        TermEntry.terminfo = cur_term;
        return EntryFound::Loaded;
    }
    del_curterm(cur_term);
    return EntryFound::CannotDraw;
}

// Emacs' shell buffer (M-x shell, TERM=dumb) shows text alone: the strings
// of another terminal would stand in it as text.
bool ShowsTextAlone() {
    const char* emacs = std::getenv("INSIDE_EMACS");
    return emacs != nullptr && std::strstr(emacs, "comint") != nullptr;
}

} // namespace

const char* TerminfoString(const char* name) {
    const char* value = tigetstr(name);
    // terminfo marks a name that is no string capability with (char*) -1.
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value; // NOLINT(performance-no-int-to-ptr)
}

bool LoadTerminalEntry(const char* term, int outFd, bool utf8) {
    // The terminal's terminfo entry is all that is taken from ncurses: the
    // curses screen with its windows (160 KB for 80 x 25) and library
    // would only stand beside the drawing here.
    const EntryFound found = SetUpEntry(term, outFd);
    TermEntry.typeCannotDraw = found == EntryFound::CannotDraw;
    // Without a usable terminfo entry for $TERM (or without $TERM) a common
    // one will do: the keys are read from their bytes anyway.
    TermEntry.fallbackType = nullptr;
    const bool mayFallBack = term == nullptr && !(TermEntry.typeCannotDraw && ShowsTextAlone());
    for (const char* fallback : FallbackTypes) {
        if (found == EntryFound::Loaded || !mayFallBack) break;
        if (SetUpEntry(fallback, outFd) == EntryFound::Loaded) {
            TermEntry.fallbackType = fallback;
            break;
        }
    }
    if (TermEntry.terminfo == nullptr) return false;
    SetUpColours();
    LoadCapabilities();
    SetUpGlyphs(utf8);
    const char* termName = term != nullptr ? term : std::getenv("TERM");
    if (TermEntry.fallbackType != nullptr) termName = TermEntry.fallbackType;
    TermEntry.cursorStyle = CursorStyleOf(termName);
    TermEntry.noAlternateScreen = LacksAlternateScreen(termName);
    return true;
}

void ReleaseTerminalEntry() {
    if (TermEntry.terminfo != nullptr) del_curterm(TermEntry.terminfo);
    TermEntry.terminfo = nullptr;
}

const char* TerminalFallbackType() { return TermEntry.fallbackType; }

bool TerminalTypeCannotDraw() { return TermEntry.typeCannotDraw; }
