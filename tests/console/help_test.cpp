// The help pages and the screen capture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../support/console_fixture.h"
#include "console/console_display.h"
#include "console/cp437.h"
#include "console/help.h"

namespace quib::console {
namespace {

std::string rightTrimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class HelpTest : public quib::testing::ConsoleFixture {
protected:
    // The screen as a UTF-8 terminal shows it, one right-trimmed line per row.
    std::string shownScreen() const {
        std::string out;
        for (int r = 1; r <= kRows; ++r) out += rightTrimmed(cp437ToUtf8(screen.rowText(r))) + "\n";
        return out;
    }
    static std::string golden(const std::string& name) {
        std::ifstream in(std::string(QUIB_SOURCE_DIR) + "/tests/console/golden/" + name);
        EXPECT_TRUE(in) << "no golden file " << name;
        std::string out;
        for (std::string line; std::getline(in, line);) out += rightTrimmed(line) + "\n";
        return out;
    }
    // Something on screen in two attributes, so that a restore can be seen.
    CellGrid fillScreen() {
        screen.moveCursor(5, 5);
        screen.writeText("before");
        screen.setAttribute(0x70);
        screen.moveCursor(1, 25);
        screen.writeText("inverse");
        screen.setAttribute(0x07);
        CellGrid cells;
        screen.saveScreen(cells);
        return cells;
    }
    CellGrid cells() const {
        CellGrid c;
        screen.saveScreen(c);
        return c;
    }
};

// Return leaves the keys page and the editor's page at once; any other key goes on,
// to the editor's page and then to the page of the everyday keys, which any key
// leaves.
TEST_F(HelpTest, TheKeysPageThenTheEditorPageThenTheEverydayPage) {
    const std::vector<std::string> pages = {golden("help_keys.txt"), golden("help_editor.txt"),
                                            golden("help_everyday.txt")};
    const std::vector<int> cases[] = {
        {13},            // Return leaves at once
        {10},            // so does line feed
        {'x', 13},       // Return leaves the second page
        {' ', 'y', 13},  // on the third page any key leaves, Return too
        {'x', 'y', 'z'},
    };
    for (const std::vector<int>& c : cases) {
        CellGrid before = fillScreen();
        std::vector<std::string> seen(c.size());
        for (std::size_t i = 0; i < c.size(); ++i) {
            keys.then([&seen, i, this] { seen[i] = shownScreen(); });
            keys.key(c[i]);
        }
        showHelp(screen, keys, display.tables());
        EXPECT_TRUE(keys.empty());
        for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(seen[i], pages[i]) << "page " << i + 1;
        EXPECT_TRUE(cells() == before) << "the screen is not restored after key " << c[0];
    }
}

TEST_F(HelpTest, ReplacedKeysAreShownInEveryLineThatTakesAKey) {
    const std::string keysGiven = "Q><.,eb}{][gkijuwzxv!lm#^cdns&prfabcdefghSX";
    std::string value = "ASCCOM:" + keysGiven;
    const char* p = value.c_str();
    display.parseOption(p);
    keys.then([&] {
        EXPECT_EQ(row(5, 9).substr(0, 19), "Q or ESC: Quit quib");
        for (int i = 1; i <= 16; ++i)
            EXPECT_EQ(row(5 + i, 9).substr(0, 3), keysGiven.substr(size_t(i), 1) + ": ") << i;
        for (int i = 17; i <= 32; ++i)
            EXPECT_EQ(row(i - 12, 47).substr(0, 3), keysGiven.substr(size_t(i), 1) + ": ") << i;
        EXPECT_EQ(row(21, 47), "Space or S: Make a move");
        EXPECT_EQ(row(23, 47), "abcdefgh: Cursor movement");
    });
    keys.key(13);
    showHelp(screen, keys, display.tables());
    EXPECT_TRUE(keys.empty());
}

class CaptureTest : public HelpTest {
protected:
    void SetUp() override {
        char name[] = "/tmp/qcXXXXXX";  // short: a capture name holds 32 characters at most
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        path = dir + "/capture.txt";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::string> lines() const {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    std::string dir, path;
};

TEST_F(CaptureTest, AppendsTwentyFiveTrimmedRowsOfTheScreenAsItWas) {
    std::ofstream(path) << "earlier\n";
    game.boardSize = 5;
    board::Board b;
    display.drawBoard(b);  // the frame's drawing characters
    screen.moveCursor(80, 2);
    screen.writeChar('x');  // a row that ends in column 80
    screen.moveCursor(2, 24);
    screen.writeText("message");
    std::string shown = shownScreen();
    keys.type(path + "\r");
    captureScreen(screen, keys, true);
    std::string shownAgain = shownScreen();  // the message line now cleared
    keys.type(path + "\r");
    captureScreen(screen, keys, true);
    EXPECT_TRUE(keys.empty());  // no error to acknowledge
    std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 51u);
    EXPECT_EQ(l[0], "earlier");  // earlier contents stay in front
    auto image = [&](size_t first) {
        std::string out;
        for (size_t i = first; i < first + 25; ++i) out += rightTrimmed(l[i]) + "\n";
        return out;
    };
    EXPECT_EQ(image(1), shown);            // the message line included, as it was before the prompt
    EXPECT_EQ(image(26), shownAgain);      // the older image first
    EXPECT_EQ(l[3], "  5│· · · · ·│ 5│");  // the board's characters, not their bytes
    EXPECT_EQ(l[2], cp437ToUtf8(screen.rowText(2)));  // ends in column 80: all 80 cells
    EXPECT_EQ(l[25], " ");                            // a blank row is one blank
    EXPECT_EQ(row(24), "");                           // the prompt leaves the message line cleared
}

// Only a regular file takes a capture; anything else is reported and nothing is
// written, and nothing waits: not even a FIFO, which here has a reader.
TEST_F(CaptureTest, ANameThatCannotTakeTheCaptureIsReported) {
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string names[] = {
        "",                      // no name typed
        dir + "/no/such/c.txt",  // a folder that does not exist
        dir,                     // a folder
        fifo,
        "/dev/null",  // a device
    };
    for (const std::string& name : names) {
        std::string message;
        keys.type(name + "\r");
        keys.then([&] { message = row(24); });
        keys.key(13);
        captureScreen(screen, keys, true);
        EXPECT_EQ(message, " Error opening file.  Hit return.") << name;
        EXPECT_TRUE(keys.empty()) << name;
    }
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing went into the FIFO
    ::close(reader);
    EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
}

}  // namespace
}  // namespace quib::console
