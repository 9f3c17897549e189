// The program's end: every exit procedure runs, the latest added first,
// however many pieces added one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dos.h"
#include "headless/headless.h"
#include "support/harness.h"

namespace {

std::vector<int> Ran;

template <int N>
void Proc() {
    Ran.push_back(N);
}

TEST(RuntimeTest, EveryExitProcedureRunsTheLatestFirst) {
    HeadlessStart(DefaultStartUtc());
    Ran.clear();
    AddExitProc(Proc<1>);
    AddExitProc(Proc<2>);
    AddExitProc(Proc<3>);
    AddExitProc(Proc<4>);
    AddExitProc(Proc<5>);
    AddExitProc(Proc<6>);
    AddExitProc(Proc<7>);
    AddExitProc(Proc<8>);
    AddExitProc(Proc<9>);
    AddExitProc(Proc<10>);
    AddExitProc(Proc<3>); // there already: changes nothing
    EXPECT_EQ(ExitCodeOf([] { DosExit(4); }), 4);
    EXPECT_EQ(Ran, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    HeadlessStart(DefaultStartUtc());
    Ran.clear();
    EXPECT_EQ(ExitCodeOf([] { DosExit(0); }), 0);
    EXPECT_TRUE(Ran.empty()) << "a new start forgets them";
}

} // namespace
