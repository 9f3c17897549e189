// The key names of the headless scripts, as the program reads them: the
// bytes of the PC keyboard buffer for every name the tests type, and no
// key for a name the PC has no key for.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "headless/headless.h"
#include "platform/dos.h"
#include "support/harness.h"

namespace {

// Types each key name, in angle brackets, through the headless script and compares what ReadKey
// hands back with a table of expected bytes, then checks that names outside the keyboard's set
// throw std::invalid_argument.
struct NameCase {
    const char* name;
    // One byte for a key with a character code; otherwise a 0 and then the key's scan code, so
    // Alt-F1 takes two reads, 0 and 0x68.
    std::vector<uint8_t> bytes;
};

const NameCase Names[] = {
    {"Enter", {13}}, {"Tab", {9}}, {"Esc", {27}}, {"BS", {8}}, {"Space", {32}}, {"lt", {'<'}},
    {"Ctrl-Enter", {10}}, {"Ctrl-J", {10}}, {"Ctrl-C", {3}}, {"Shift-Tab", {0, 0x0F}},
    {"Up", {0, 0x48}}, {"Down", {0, 0x50}}, {"Left", {0, 0x4B}}, {"Right", {0, 0x4D}},
    {"Home", {0, 0x47}}, {"End", {0, 0x4F}}, {"PgUp", {0, 0x49}}, {"PgDn", {0, 0x51}},
    {"Ins", {0, 0x52}}, {"Del", {0, 0x53}}, {"Ctrl-Home", {0, 0x77}}, {"Ctrl-End", {0, 0x75}},
    {"F1", {0, 0x3B}}, {"F10", {0, 0x44}}, {"F11", {0, 0x85}}, {"F12", {0, 0x86}},
    {"Shift-F1", {0, 0x54}}, {"Ctrl-F10", {0, 0x67}},
    {"Alt-F1", {0, 0x68}}, {"Alt-F4", {0, 0x6B}}, {"Alt-F8", {0, 0x6F}}, {"Alt-F10", {0, 0x71}},
    {"Alt-1", {0, 0x78}}, {"Alt-9", {0, 0x80}}, {"Alt-0", {0, 0x81}},
    {"Alt-Q", {0, 0x10}}, {"Alt-P", {0, 0x19}}, {"Alt-A", {0, 0x1E}}, {"Alt-L", {0, 0x26}},
    {"Alt-Z", {0, 0x2C}}, {"Alt-M", {0, 0x32}}, {"Alt-X", {0, 0x2D}}, {"Alt-W", {0, 0x11}},
};

TEST(PcKeyNames, EveryNameTypesTheBytesOfItsKey) {
    for (const NameCase& c : Names) {
        HeadlessStart(DefaultStartUtc());
        HeadlessType(std::string("<") + c.name + ">");
        std::vector<uint8_t> read;
        // Reads just as many bytes as the table expects, so a surplus byte is not seen here but by
        // the KeyPressed check below.
        for (std::size_t i = 0; i < c.bytes.size(); ++i) read.push_back(static_cast<uint8_t>(ReadKey()));
        EXPECT_EQ(read, c.bytes) << c.name;
        EXPECT_FALSE(KeyPressed()) << c.name;
        EXPECT_TRUE(HeadlessScriptEmpty()) << c.name;
    }
}

TEST(PcKeyNames, ANameWithoutAKeyIsRefused) {
    HeadlessStart(DefaultStartUtc());
    // Near misses: a modifier with nothing after it, a bare letter, a modifier with a key it does
    // not combine with, another word for Enter, and one past F12.
    for (const char* name : {"X", "Alt-", "Ctrl-", "Alt-KP5", "Ctrl-1", "Alt-!", "Shift-X", "Return", "F13"})
        EXPECT_THROW(HeadlessType(std::string("<") + name + ">"), std::invalid_argument) << name;
}

} // namespace
