// Scoring, the help pages and the screen capture as the player meets them in the
// command loop, on a finished 5 x 5 game: a black wall beside a white one, and a
// dead white stone at B3 in black's area.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "../support/session_fixture.h"
#include "console/cp437.h"
#include "tree/node.h"

namespace quib::control {
namespace {

const std::string kGame = std::string(QUIB_SOURCE_DIR) + "/tests/terminal/finished_5x5.sgf";
const std::string kResult = "Black: 10 + 1 = 11\n\nWhite: 5 + 0 = 5\n\nBlack wins by 6.";
constexpr int kUnbound = 1;  // Ctrl-A: a key bound to nothing, to let a turn begin

class ScoreSessionTest : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        startWith({kGame});
        type("e");  // the last node; the cursor stands on its move, the stone at B3
    }
    tree::Node* last() const { return loop.rootNode->firstChild; }
    std::string comment() const {
        tree::Property* c = tree::findProp(last(), tree::T_COMMENT);
        return c != nullptr ? c->text() : "(none)";
    }
    // The comment window's first, third and fifth lines.
    std::string window() const {
        auto at = [this](int r) {
            std::string s = screen.rowText(r, 47);
            return s.erase(s.find_last_not_of(' ') + 1);
        };
        return at(3) + "|" + at(5) + "|" + at(7);
    }
    console::CellGrid cells() const {
        console::CellGrid c;
        screen.saveScreen(c);
        return c;
    }
};

TEST_F(ScoreSessionTest, TheResultIsKeptAsTheCommentOnceTheTreeMayChange) {
    std::string status = row(24), keep, modify, after;
    keys.type("s \r");  // score; the dead stone goes; count
    keys.then([&] { keep = row(24); });
    keys.type("\r");              // keep the result
    answer(24, modify, "y\r\r");  // and no result for the record
    EXPECT_EQ(keep, " Keep comment (Y/n)?");
    EXPECT_EQ(modify, " Modify tree (y/N)?");  // a file was read
    EXPECT_EQ(comment(), kResult);
    EXPECT_TRUE(loop.treeModified);
    EXPECT_EQ(window(), "Black: 10 + 1 = 11|White: 5 + 0 = 5|Black wins by 6.");
    // The next command read shows the status line again, with the prisoners as before.
    answer(24, after, std::string(1, char(kUnbound)));
    EXPECT_EQ(after, status);
    EXPECT_EQ(screen.cell(7, 5).byte, 'O');  // B3 holds its white stone again
}

TEST_F(ScoreSessionTest, RefusingTheChangeLeavesTheTreeAndItsComment) {
    type("s \r\r\r\r");  // count, keep, but no to "Modify tree"; no result
    EXPECT_EQ(comment(), "White resigns.");
    EXPECT_FALSE(loop.treeModified);
    EXPECT_EQ(window(), "White resigns.||");
}

// The mark at A5 is not drawn again until the position is rebuilt.
TEST_F(ScoreSessionTest, AbortingRestoresThePositionWithoutTheMarks) {
    const console::Cell a5 = screen.cell(5, 3);
    ASSERT_EQ(a5.attribute, 0x60);  // highlighted before
    console::CellGrid before = cells();
    type("s q");
    EXPECT_EQ(screen.cell(5, 3).attribute, 0x07);
    EXPECT_EQ(screen.cell(5, 3).byte, a5.byte);
    EXPECT_EQ(comment(), "White resigns.");
    EXPECT_EQ(window(), "White resigns.||");
    type("<>");  // stepped again, the mark is back
    EXPECT_TRUE(cells() == before);
}

TEST_F(ScoreSessionTest, HelpLeavesTheGameAndTheScreenAsTheyWere) {
    console::CellGrid before = cells();
    tree::Node* current = loop.currentNode;
    std::string page;
    keys.key('?');
    answer(2, page, "\r");
    EXPECT_EQ(page, std::string(33, ' ') + "QUIB Version 2.1");
    EXPECT_TRUE(cells() == before);
    type("?xxx");  // all three pages
    EXPECT_TRUE(cells() == before);
    EXPECT_EQ(loop.currentNode, current);
    EXPECT_FALSE(loop.treeModified);
}

TEST_F(ScoreSessionTest, CtrlFCapturesTheScreenShown) {
    char name[] = "/tmp/qsXXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    std::string path = std::string(name) + "/shot.txt";
    std::vector<std::string> shown;
    for (int r = 1; r <= console::kRows; ++r) {
        std::string s = console::cp437ToUtf8(screen.rowText(r));
        s.erase(s.find_last_not_of(' ') + 1);
        shown.push_back(s.empty() ? " " : s);
    }
    type("\x06" + path + "\r");
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines, shown);
    EXPECT_EQ(loop.currentNode, last());
    std::filesystem::remove_all(name);
}

// The komi of the record's root counts for White, scored from the last node.
class KomiSessionTest : public quib::testing::SessionTest {
protected:
    void TearDown() override { std::filesystem::remove(path_); }
    // The game with the text put into its root, scored from its last node; the comment
    // window's first, third and fifth lines.
    std::string scoredWith(const std::string& rootText) {
        path_ = ::testing::TempDir() + "komi-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sgf";
        std::ofstream(path_) << "(;GM[1]SZ[5]" << rootText
                             << "AB[ca][cb][cc][cd][ce]AW[da][db][dc][dd][de]"
                                ";W[bc]C[White resigns.])";
        startWith({path_});
        type("e");
        auto at = [this](int r) {
            std::string s = screen.rowText(r, 47);
            return s.erase(s.find_last_not_of(' ') + 1);
        };
        std::string shown;
        keys.type("s \r");  // the dead stone goes; count
        keys.then([&] { shown = at(3) + "|" + at(5) + "|" + at(7); });
        type("n\r\r");  // the result is neither kept nor written
        return shown;
    }
    std::string path_;
};

TEST_F(KomiSessionTest, AHalfPointKomiGivesHalfPoints) {
    EXPECT_EQ(scoredWith("KM[0.5]"),
              "Black: 10 + 1 = 11|White: 5 + 0 + 0.5 = 5.5|Black wins by 5.5.");
}

TEST_F(KomiSessionTest, KomiAsWrittenAndItsDecimal) {
    EXPECT_EQ(scoredWith("KM[6.50]"),
              "Black: 10 + 1 = 11|White: 5 + 0 + 6.50 = 11.5|White wins by 0.5.");
}

TEST_F(KomiSessionTest, AWholeKomiThatEvensTheCountIsJigo) {
    EXPECT_EQ(scoredWith("KM[6]"), "Black: 10 + 1 = 11|White: 5 + 0 + 6 = 11|Jigo.");
}

TEST_F(KomiSessionTest, KomiZeroScoresAsWithoutKomi) {
    EXPECT_EQ(scoredWith("KM[0]"), "Black: 10 + 1 = 11|White: 5 + 0 = 5|Black wins by 6.");
}

TEST_F(KomiSessionTest, OnlyTheRootsKomiCounts) {
    EXPECT_EQ(scoredWith("PB[x]C[root];KM[6.5]"),
              "Black: 10 + 1 = 11|White: 5 + 0 = 5|Black wins by 6.");
}

}  // namespace
}  // namespace quib::control
