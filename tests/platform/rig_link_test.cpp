// What --rig and RAVNLOG_RIG accept as the receiver's host and port.
#include <gtest/gtest.h>

#include <string>

#include "headless/headless.h"
#include "platform/rig_link.h"

namespace {

struct HostCase {
    const char* text;
    bool accepted;
};

// Numeric addresses only: nothing here asks a name server.
const HostCase HostCases[] = {
    {"127.0.0.1", true},        {"127.0.0.1:4533", true},   {"127.0.0.1:65535", true},
    {"[::1]", true},            {"[::1]:4532", true},       {"::1", true},
    {"", false},                {":4532", false},           {"127.0.0.1:", false},
    {"127.0.0.1:0", false},     {"127.0.0.1:65536", false}, {"127.0.0.1:45a", false},
    {"127.0.0.1:-1", false},    {"127.0.0.1:000004532", false}, {"[::1", false},
    {"[::1]4532", false},       {"[::1]:", false},          {"[]:4532", false},
};

TEST(ReceiverLink, HostAndPort) {
    for (const HostCase& c : HostCases) {
        HeadlessStart(0);
        std::string error;
        EXPECT_EQ(StartReceiverLink(c.text, error), c.accepted) << c.text;
        EXPECT_EQ(error.empty(), c.accepted) << c.text << ": " << error;
        // A link that is on has its first attempt due at once.
        EXPECT_EQ(MillisecondsToReceiver() >= 0, c.accepted) << c.text;
        ResetReceiver();
    }
}

TEST(ReceiverLink, NoneUnlessAsked) {
    HeadlessStart(0);
    EXPECT_EQ(MillisecondsToReceiver(), -1);
}

} // namespace
