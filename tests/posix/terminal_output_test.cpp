// What the real terminal back end sends for an update: nothing when no cell
// changed, and for a typed character no more than the character itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "posix/terminal.h"

namespace {

constexpr int Columns = 80;
constexpr int CellCount = 80 * 25;

struct TerminalOutputTest : ::testing::Test {
    std::string path;
    int out = -1;
    int in = -1;
    uint8_t screen[CellCount * 2]{};
    void SetUp() override {
        char name[] = "/tmp/ravn-terminal-output-XXXXXX";
        out = mkstemp(name);
        path = name;
        in = open("/dev/null", O_RDONLY);
        ASSERT_GE(out, 0);
        ASSERT_TRUE(TerminalOpenOn("xterm-256color", out, in));
        // A main screen of sorts: a title on red, a field on green, the rest
        // light grey on black.
        for (int i = 0; i < CellCount; ++i) {
            screen[2 * i] = static_cast<uint8_t>(i / Columns == 0 ? 'T' : ' ');
            screen[2 * i + 1] = i / Columns == 0 ? 0x4F : i / Columns == 5 ? 0x2E : 0x07;
        }
    }
    void TearDown() override {
        TerminalClose();
        close(out);
        close(in);
        unlink(path.c_str());
    }
    void Put(int column, int row, char c) { screen[2 * (row * Columns + column)] = static_cast<uint8_t>(c); }
    // The bytes one update sends.
    std::string Present(int cursorColumn, int cursorRow) {
        const off_t before = lseek(out, 0, SEEK_END);
        TerminalPresent(screen, AllVideoRows, cursorColumn, cursorRow, CursorShape::Underline);
        const off_t after = lseek(out, 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(after - before), '\0');
        if (!bytes.empty()) {
            EXPECT_EQ(pread(out, bytes.data(), bytes.size(), before), after - before);
        }
        return bytes;
    }
};

TEST_F(TerminalOutputTest, AnUpdateThatChangesNothingSendsNothing) {
    EXPECT_FALSE(Present(10, 5).empty());
    const uint64_t written = TerminalBytesWritten();
    EXPECT_EQ(Present(10, 5), "");
    EXPECT_EQ(Present(10, 5), "");
    EXPECT_EQ(TerminalBytesWritten(), written);
}

TEST_F(TerminalOutputTest, ATypedCharacterCostsTheCharacterAlone) {
    Present(10, 5);
    Put(10, 5, 'S');
    const std::string first = Present(11, 5);
    EXPECT_NE(first.find('S'), std::string::npos);
    EXPECT_LE(first.size(), 12u);
    // The next one: the terminal's cursor and colours are already right.
    Put(11, 5, 'P');
    EXPECT_EQ(Present(12, 5), "P");
    Put(12, 5, '9');
    EXPECT_EQ(Present(13, 5), "9");
    // Only the cursor moves: its place, nothing else.
    EXPECT_EQ(Present(20, 5), "\x1b[7C");
}

TEST_F(TerminalOutputTest, TheCellsOfAnotherColourGetTheirColourAgain) {
    Present(10, 5);
    Put(10, 5, 'S');
    Present(11, 5);
    Put(0, 0, 'X'); // on red, after a character on green
    const std::string bytes = Present(11, 5);
    EXPECT_NE(bytes.find("\x1b[41m"), std::string::npos);
    EXPECT_NE(bytes.find('X'), std::string::npos);
}

// Cursor forward and erase characters are formatted once for each count
// and kept: each count keeps its own bytes.
TEST_F(TerminalOutputTest, CursorForwardAndEraseKeepTheBytesOfEachCount) {
    Present(10, 5);
    EXPECT_EQ(Present(17, 5), "\x1b[7C");
    EXPECT_EQ(Present(26, 5), "\x1b[9C");
    EXPECT_EQ(Present(33, 5), "\x1b[7C");
    int row = 10;
    for (int run : {6, 9, 6}) {
        // Each on a row of its own, a character after it: not erased to the
        // end of the line.
        ++row;
        for (int column = 20; column < 20 + run; ++column) Put(column, row, 'X');
        Put(20 + run, row, 'Y');
        Present(33, 5);
        for (int column = 20; column < 20 + run; ++column) Put(column, row, ' ');
        const std::string bytes = Present(33, 5);
        EXPECT_NE(bytes.find("\x1b[" + std::to_string(run) + "X"), std::string::npos) << run << ": " << bytes;
    }
}

// An update keeps the cursor addresses it formatted; another terminal type
// opened after it gets addresses in its own form (VT52: ESC Y, row and
// column as characters from the blank on), not the ones of the type before.
TEST_F(TerminalOutputTest, AnotherTerminalTypeGetsItsOwnCursorAddresses) {
    Present(10, 5);
    EXPECT_EQ(Present(30, 12), "\x1b[13;31H");
    TerminalClose();
    ASSERT_TRUE(TerminalOpenOn("vt52", out, in));
    Present(10, 5);
    EXPECT_EQ(Present(30, 12), "\x1bY,>");
    TerminalClose();
    ASSERT_TRUE(TerminalOpenOn("xterm-256color", out, in));
    Present(10, 5);
    EXPECT_EQ(Present(30, 12), "\x1b[13;31H");
}

// A terminfo folder of the test's own, with one entry compiled into it.
struct OwnTerminfo {
    std::string folder;
    explicit OwnTerminfo(const std::string& source) {
        char name[] = "/tmp/ravn-terminfo-XXXXXX";
        folder = mkdtemp(name);
        const std::string file = folder + "/entry.src";
        FILE* out = std::fopen(file.c_str(), "w");
        std::fputs(source.c_str(), out);
        std::fclose(out);
        EXPECT_EQ(std::system(("tic -x -o " + folder + " " + file + " 2>/dev/null").c_str()), 0);
        setenv("TERMINFO", folder.c_str(), 1);
    }
    ~OwnTerminfo() {
        unsetenv("TERMINFO");
        std::filesystem::remove_all(folder);
    }
    OwnTerminfo(const OwnTerminfo&) = delete;
    OwnTerminfo& operator=(const OwnTerminfo&) = delete;
};

// A duplicate is light red where a logged call is white, both on the log's
// green: without colours both would be bold on reverse, so the duplicate is
// underlined, or blinks where the entry cannot underline. With colours it
// is its colour alone.
TEST_F(TerminalOutputTest, ADuplicateKeepsAMarkWithoutColours) {
    const OwnTerminfo own("ravn-mono|vt100 that cannot underline,\n\tsmul@, rmul@, use=vt100,\n");
    const struct {
        const char* type;
        const char* mark;  // sent between the two calls
        const char* never; // sent nowhere
    } cases[] = {
        {"vt100", "\x1b[4m", "\x1b[5m"},
        {"vt220", "\x1b[4m", "\x1b[5m"},
        {"ravn-mono", "\x1b[5m", "\x1b[4m"},
        {"xterm-256color", "\x1b[91m", "\x1b[4m"},
        {"linux", "\x1b[31m", "\x1b[4m"},
    };
    const auto putCall = [&](int row, uint8_t attribute) {
        for (int column = 0; column < 3; ++column) {
            screen[2 * (row * Columns + column)] = static_cast<uint8_t>("DL1"[column]);
            screen[2 * (row * Columns + column) + 1] = attribute;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TerminalClose();
        ASSERT_TRUE(TerminalOpenOn(c.type, out, in));
        Present(10, 5);
        putCall(7, 0x2F); // logged before
        putCall(8, 0x2C); // the duplicate
        const std::string bytes = Present(10, 5);
        const std::size_t logged = bytes.find("DL1");
        const std::size_t duplicate = bytes.find("DL1", logged + 3);
        ASSERT_NE(duplicate, std::string::npos) << bytes;
        EXPECT_EQ(bytes.substr(0, logged).find(c.mark), std::string::npos) << bytes;
        EXPECT_NE(bytes.substr(logged, duplicate - logged).find(c.mark), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find(c.never), std::string::npos) << bytes;
        putCall(7, 0x07);
        putCall(8, 0x07);
    }
}

} // namespace

// A type whose entry cannot place the cursor or clear the screen (dumb:
// one line after another) is refused before a byte is sent, as an unknown
// type is; a usable type opened next still works.
TEST_F(TerminalOutputTest, ATypeThatCannotDrawIsRefusedBeforeAnyByte) {
    TerminalClose();
    for (const char* type : {"dumb", "no-such-terminal"}) {
        const off_t before = lseek(out, 0, SEEK_END);
        EXPECT_FALSE(TerminalOpenOn(type, out, in)) << type;
        EXPECT_EQ(lseek(out, 0, SEEK_END), before) << type;
        EXPECT_EQ(TerminalTypeCannotDraw(), std::string(type) != "no-such-terminal") << type;
        EXPECT_EQ(Present(10, 5), "") << type;
    }
    ASSERT_TRUE(TerminalOpenOn("xterm-256color", out, in));
    EXPECT_FALSE(TerminalTypeCannotDraw());
    EXPECT_NE(Present(10, 5).find("TTTT"), std::string::npos);
}
