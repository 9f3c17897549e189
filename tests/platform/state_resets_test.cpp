// Every owner of global state above the platform registers its reset: one
// call puts all of them back as at start-up.
#include "platform/state_resets.h"

#include <gtest/gtest.h>

#include "commands/clock.h"
#include "commands/command_interpreter.h"
#include "commands/setup_form.h"
#include "console/edit_cursor.h"
#include "console/edit_line.h"
#include "console/log_window.h"
#include "console/popup.h"
#include "exports/cabrillo.h"
#include "headless/headless.h"
#include "log/contest_files.h"
#include "log/log_table.h"
#include "log/station_params.h"
#include "scoring/call_checks.h"
#include "scoring/known_calls.h"
#include "scoring/prefix_table.h"
#include "scoring/statistics.h"
#include "support/harness.h"

namespace {

// The first half moves each owner off its start-up value, the second checks it after the single
// reset call. Every value set here differs from the one expected later, so an owner whose reset is
// not registered fails its own check. A new owner needs a line in both halves.
TEST(StateResets, EveryOwnerIsPutBack) {
    HeadlessStart(DefaultStartUtc());
    AllocateLogSlots(10);
    Log.NextIndex = 5;
    LogView.LogRow = 7;
    Editor.CursorPos = 9;
    Prefixes.PrefixCount = 3;
    KnownCalls.Loaded = true;
    Scoring.CallIsDupe = true;
    Totals.TotalMults = 12;
    Commands.FixSpOn = true;
    StationParams.StationCall = "SP9XYZ";
    NewContest = true;
    LineInput.LinePos = 4;
    Clock.TickDivider = 6;
    CabrilloAnswers.Receiver = "RX";
    // The popup is left open, so the reset has to clear TopPopup without a close coming first.
    OpenPopup(10, 5, 50, 15, " OPEN ", 11, 12);
    Files.ContestName = "TEST";

    ResetProgramState();

    EXPECT_EQ(Log.LogCapacity, 0);
    // Start-up is not zero everywhere: the next index, the log row and the cursor positions go
    // back to 1, so a reset that merely cleared memory would fail here.
    EXPECT_EQ(Log.NextIndex, 1);
    EXPECT_EQ(LogSlots(), nullptr);
    EXPECT_EQ(LogView.LogRow, 1);
    EXPECT_EQ(Editor.CursorPos, 1);
    EXPECT_EQ(Prefixes.PrefixCount, 0);
    EXPECT_FALSE(KnownCalls.Loaded);
    EXPECT_FALSE(Scoring.CallIsDupe);
    EXPECT_EQ(Totals.TotalMults, 0);
    EXPECT_FALSE(Commands.FixSpOn);
    EXPECT_EQ(StationParams.StationCall, "");
    EXPECT_FALSE(NewContest);
    EXPECT_EQ(LineInput.LinePos, 1);
    EXPECT_EQ(Clock.TickDivider, 0);
    EXPECT_EQ(CabrilloAnswers.Receiver, "");
    EXPECT_EQ(TopPopup, nullptr);
    EXPECT_EQ(Files.ContestName, "");
}

} // namespace
