// Turns the bytes a terminal sends into DOS keyboard-buffer bytes: an
// ordinary key is its character, an extended key is 0 followed by its scan
// code (Up = 0, 48h). Table-driven, independent of TERM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How long the reader waits after a lone Esc before calling DecodeKeyTimeout:
// terminals send a whole sequence in one write, so a short pause tells a
// pressed Esc from the start of a sequence.
constexpr int KeyEscWaitMs = 30;

// A paste whose end marker never comes (a lost or cut-off end) ends after
// this long without a byte, or after this many bytes, and keys act again.
// A terminal sends a whole paste at once, and no field takes more than a
// line of text.
constexpr int KeyPasteWaitMs = 300;
constexpr std::size_t KeyPasteLimit = 4096;

struct KeyDecoder {
    std::string pending;     // bytes of a sequence not yet complete
    bool inPaste = false;    // between bracketed-paste markers
    std::size_t pasted = 0;  // bytes taken since the paste began
    // Inside a sequence longer than any key's: the rest of it is dropped as
    // it comes, in the part it has reached.
    enum class Overlong : uint8_t { None, CsiParameters, CsiIntermediates, Ss3 };
    Overlong overlong = Overlong::None;
    // The characters of bytes 80h-FFh (0 for none) when the terminal speaks
    // an 8-bit character set such as Latin-1 or Latin-2; empty for UTF-8.
    std::u32string eightBitCharacters;
};

// Sets the decoder to the character set of the current LC_CTYPE locale.
void UseLocaleCharacters(KeyDecoder& decoder);

// Feeds terminal bytes; complete keys are appended to `out` as DOS bytes.
void DecodeKeyBytes(KeyDecoder& decoder, const unsigned char* bytes, std::size_t count,
                    std::vector<uint8_t>& out);

// True while the decoder holds bytes of a sequence not yet complete (a lone
// Esc, say) or is inside a paste.
bool DecoderHasPending(const KeyDecoder& decoder);

// How long after the last byte the reader calls DecodeKeyTimeout: the Esc
// wait, the paste wait inside a paste, -1 when there is nothing to wait for.
int DecoderWaitMs(const KeyDecoder& decoder);

// Called when no further byte came within DecoderWaitMs: a paste or an
// overlong sequence ends, and whatever is pending is given out as the keys
// it stands for (a lone Esc becomes 27).
void DecodeKeyTimeout(KeyDecoder& decoder, std::vector<uint8_t>& out);
