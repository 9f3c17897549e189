// The key decoder: any bytes from the terminal, in reads of any length with
// or without the Esc wait between them, in UTF-8 or in Latin-1. The keys
// must come out whole (no extended key cut after its 0), nothing may stay
// held after the waits, and the keys then drive the program on its main
// screen.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_contest.h"
#include "posix/key_decoder.h"

namespace {

constexpr std::size_t HeldLimit = 128; // a sequence's bytes and a read's worth more

void CheckWhole(const std::vector<uint8_t>& keys) {
    for (std::size_t i = 0; i < keys.size(); i += keys[i] == 0 ? 2 : 1)
        if (keys[i] == 0 && i + 1 >= keys.size()) std::abort(); // an extended key without its scan code
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the character set and how the bytes are read.
    const uint8_t plan = data[0];
    const uint8_t* bytes = data + 1;
    const std::size_t count = size - 1;

    KeyDecoder whole, split;
    if (plan & 1) {
        for (char32_t cp = 0x80; cp <= 0xFF; ++cp) whole.eightBitCharacters.push_back(cp);
        split.eightBitCharacters = whole.eightBitCharacters;
    }
    std::vector<uint8_t> wholeKeys, splitKeys;
    DecodeKeyBytes(whole, bytes, count, wholeKeys);

    // Reads of 1 to 8 bytes; with bit 1 set the Esc wait passes after each.
    const std::size_t readLength = ((plan >> 2) & 7) + 1;
    for (std::size_t at = 0; at < count; at += readLength) {
        DecodeKeyBytes(split, bytes + at, std::min(readLength, count - at), splitKeys);
        if (split.pending.size() > HeldLimit) std::abort();
        if (plan & 2) DecodeKeyTimeout(split, splitKeys);
    }
    // Without waits, how the bytes were cut into reads changes nothing.
    if (!(plan & 2) && wholeKeys != splitKeys) std::abort();

    for (KeyDecoder* decoder : {&whole, &split}) {
        std::vector<uint8_t>& keys = decoder == &whole ? wholeKeys : splitKeys;
        if (decoder->pending.size() > HeldLimit) std::abort();
        DecodeKeyTimeout(*decoder, keys);
        DecodeKeyTimeout(*decoder, keys);
        if (DecoderHasPending(*decoder) || DecoderWaitMs(*decoder) >= 0) std::abort();
        CheckWhole(keys);
    }
    RunContest(PlainContest(5), "", splitKeys);
    return 0;
}
