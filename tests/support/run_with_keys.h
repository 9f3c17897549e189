// Running one modal piece of the program on a key script, for the tests of
// the input widgets, the commands and their dialogs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "headless/headless.h"
#include "platform/program_end.h"

// Types the keys and runs the operation; false when the keys ran out in it.
template <typename Operation>
bool RunWithKeys(const std::string& keys, Operation operation) {
    HeadlessType(keys);
    try {
        operation();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.code, ScriptRanDry);
        return false;
    }
    return true;
}
