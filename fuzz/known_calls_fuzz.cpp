// The MASTER.SCP reader: any bytes as the known-calls database, read and
// indexed as at start-up, then asked for the calls holding pieces of its
// own bytes, as typed texts would ask.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scoring/known_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    BuildKnownCalls(bytes, KnownCallsFileName);
    const std::string_view kept = KnownCalls.Calls;
    std::string_view found[28];
    for (std::size_t at = 0; at + 3 <= kept.size() && at < 256; ++at)
        for (std::size_t length = 3; length <= 14 && at + length <= kept.size(); ++length)
            FindKnownCalls(kept.substr(at, length), {}, found, 28);
    ResetKnownCalls();
    return 0;
}
