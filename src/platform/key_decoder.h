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

struct KeyDecoder {
    std::string pending;  // bytes of a sequence not yet complete
    bool inPaste = false; // between bracketed-paste markers
};

// Feeds terminal bytes; complete keys are appended to `out` as DOS bytes.
void DecodeKeyBytes(KeyDecoder& decoder, const unsigned char* bytes, std::size_t count,
                    std::vector<uint8_t>& out);

// True while the decoder holds the start of a sequence (a lone Esc, say).
bool DecoderHasPending(const KeyDecoder& decoder);

// Called when no further byte came within the Esc wait: whatever is pending
// is given out as the keys it stands for (a lone Esc becomes 27).
void DecodeKeyTimeout(KeyDecoder& decoder, std::vector<uint8_t>& out);
