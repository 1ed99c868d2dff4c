// The help pages and the screen capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/console_fixture.h"
#include "console/console_display.h"

namespace quib::console {
namespace {

class HelpTest : public quib::testing::ConsoleFixture {};

TEST_F(HelpTest, FirstPageListsTheKeysAndReturnRestoresTheScreen) {
    screen.moveCursor(5, 5);
    screen.writeText("before");
    CellGrid before;
    screen.saveScreen(before);
    EXPECT_THROW(display.showHelp(), ScriptedKeys::Exhausted);  // stops on the first page
    EXPECT_EQ(row(2, 34), "QUIB Version 2.1");
    EXPECT_EQ(row(5, 9).substr(0, 19), "q or ESC: Quit quib");
    EXPECT_EQ(row(6, 9).substr(0, 15), ">: Move forward");
    EXPECT_EQ(row(21, 9).substr(0, 22), "w: Write Smart-Go file");
    EXPECT_EQ(row(5, 47), "z: Set black stone");
    EXPECT_EQ(row(20, 47), "f: Forward through files");
    EXPECT_EQ(row(21, 47), "Space or 0: Make a move");
    EXPECT_EQ(row(22, 47), "Ctrl-L: Refresh display");
    EXPECT_EQ(row(23, 47), "12346789: Cursor movement");
    EXPECT_EQ(row(22, 9).substr(0, 28), "Ctrl-F: Save image of screen");
    EXPECT_EQ(row(23, 9).substr(0, 34), "Uppercase letters visit variations");
    EXPECT_EQ(row(24, 22), "Hit return to return, any key to continue");

    screen.restoreScreen(before);
    keys.key(13);
    display.showHelp();
    CellGrid after;
    screen.saveScreen(after);
    EXPECT_EQ(after, before);
}

TEST_F(HelpTest, AnyOtherKeyShowsTheEditorPageThenRestores) {
    screen.moveCursor(1, 1);
    screen.writeText("kept");
    keys.key('x');
    keys.key('y');
    display.showHelp();
    EXPECT_EQ(row(1), "kept");
    keys.key('x');
    EXPECT_THROW(display.showHelp(), ScriptedKeys::Exhausted);  // stops on the second page
    EXPECT_EQ(row(4, 11), "                Comment Editor Help");
    EXPECT_EQ(row(8, 11), "    ^B: Back one character    ^F: Forward one character");
    EXPECT_EQ(row(16, 11), "               Hit any key to return");
}

TEST_F(HelpTest, ReplacedKeysAreShown) {
    std::string value = "ASCCOM:Q><.,eb}{][gkijuwzxv!lm#^cdns&prfabcdefghSX";
    const char* p = value.c_str();
    display.parseOption(p);
    EXPECT_THROW(display.showHelp(), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(5, 9).substr(0, 19), "Q or ESC: Quit quib");
    EXPECT_EQ(row(21, 47), "Space or S: Make a move");
    EXPECT_EQ(row(23, 47), "abcdefgh: Cursor movement");
}

class CaptureTest : public HelpTest {
protected:
    std::string path = ::testing::TempDir() + "capture.txt";
    void SetUp() override { std::filesystem::remove(path); }
    std::vector<std::string> lines() {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(CaptureTest, AppendsTwentyFiveTrimmedRowsOfTheScreenAsItWas) {
    screen.moveCursor(1, 1);
    screen.writeText("\xfe" "O");
    screen.moveCursor(80, 2);
    screen.writeChar('x');
    screen.moveCursor(2, 24);
    screen.writeText("message");
    keys.type(path + "\r");
    display.captureScreen();
    keys.type(path + "\r");
    display.captureScreen();
    std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 50u);
    EXPECT_EQ(l[0], "\u25a0O");
    EXPECT_EQ(l[1], std::string(79, ' ') + "x");
    EXPECT_EQ(l[2], " ");  // a blank row is one blank
    EXPECT_EQ(l[23], " message");  // the message line as it was before the prompt
    EXPECT_EQ(l[25], "\u25a0O");
    EXPECT_EQ(row(24), "");  // the prompt leaves the message line cleared
}

TEST_F(CaptureTest, AFileThatCannotBeOpenedIsReported) {
    keys.type(::testing::TempDir() + "no/such/folder/c.txt\r");
    EXPECT_THROW(display.captureScreen(), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(24), " Error opening file.  Hit return.");
    keys.key(13);  // no name at all
    EXPECT_THROW(display.captureScreen(), ScriptedKeys::Exhausted);
    EXPECT_EQ(row(24), " Error opening file.  Hit return.");
}

}  // namespace
}  // namespace quib::console
