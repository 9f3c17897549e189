#include "platform/state_resets.h"

#include <vector>

namespace {

// Made on first use: the owners register from their statics, in no order
// the language fixes.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

bool RegisterStateReset(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

void ResetProgramState() {
    for (void (*reset)() : Resets()) reset();
}
