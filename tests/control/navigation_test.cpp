// Walking through a record as the player does: every navigation command and its key,
// on a whole session reading small records. Which redraw a command used shows on
// nodes of setup stones only: stepped to from their parent they keep the parent's
// move line, rebuilt from the root they show none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/session_fixture.h"
#include "board/board.h"
#include "console/keys.h"
#include "console/screen.h"
#include "tree/node.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

class NavigationTest : public quib::testing::SessionTest {
protected:
    void TearDown() override {
        if (!path_.empty()) fs::remove(path_);
    }
    // Starts the program on a record holding the text.
    void open(const std::string& record) {
        path_ = ::testing::TempDir() + "navigation-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sgf";
        std::ofstream(path_) << record;
        startWith({path_});
    }
    void press(int scan) {
        keys.extended(scan);
        run();
    }

    std::string path_;
};

// Node numbers follow the record: 0 the root, 1 B A5, 2 W B4, 3 AB C3, 4 W C3.
constexpr char kBranched[] = "(;SZ[5];B[aa](;W[bb];AB[cc])(;W[cc]))";

TEST_F(NavigationTest, ForwardAndBackwardWithTheirArrows) {
    open("(;SZ[5];B[aa];W[bb];AB[cc])");
    type(">");
    EXPECT_EQ(moveLine(), "Black #1 at 'A5'");
    press(console::SCAN_RIGHT);
    EXPECT_EQ(moveLine(), "White #2 at 'B4'");
    type(">");  // stepped onto the setup node: the move line stays
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "White #2 at 'B4'");
    EXPECT_EQ(at(2, 2), board::BLACK);
    type(">");  // at the end of the line nothing happens
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "White #2 at 'B4'");
    type("<");
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(at(2, 2), board::EMPTY);
    press(console::SCAN_LEFT);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(moveLine(), "Black #1 at 'A5'");
    type("<<");  // Backward at the root rebuilds the root
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(moveLine(), "");
    EXPECT_EQ(at(0, 0), board::EMPTY);
}

TEST_F(NavigationTest, NextAndPreviousNodeWalkThePreOrderAndWrap) {
    open(kBranched);
    const int next[] = {1, 2, 3, 4, 0};
    for (int n : next) {
        type(".");
        EXPECT_EQ(shown(), n);
        if (n == 3) {
            EXPECT_EQ(moveLine(), "White #2 at 'B4'");  // a child: stepped
        }
    }
    const int previous[] = {4, 3, 2, 1, 0};
    for (int n : previous) {
        type(",");
        EXPECT_EQ(shown(), n);
        if (n == 3) {
            EXPECT_EQ(moveLine(), "");  // always rebuilt
        }
    }
    // The position follows: after the wrap to the last node, W C3 and B A5 stand.
    type(",");
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(at(2, 2), board::WHITE);
    EXPECT_EQ(at(0, 0), board::BLACK);
    EXPECT_EQ(at(1, 1), board::EMPTY);
}

TEST_F(NavigationTest, EndOfVariationAndBeginning) {
    open(kBranched);
    type("e");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "");  // rebuilt: a setup node shows no move
    EXPECT_EQ(at(2, 2), board::BLACK);
    type("e");
    EXPECT_EQ(shown(), 3);
    type("b");
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(at(2, 2), board::EMPTY);
}

// Home and End are "b" and "e": the same node, the same screen, from the main line
// and from a variation.
TEST_F(NavigationTest, HomeAndEndAsBeginningAndEnd) {
    open(kBranched);
    auto cells = [this] {
        console::CellGrid c;
        screen.saveScreen(c);
        return c;
    };
    type("e");
    const console::CellGrid atEnd = cells();
    type("b");
    const console::CellGrid atStart = cells();
    press(console::SCAN_END);
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(cells() == atEnd);
    press(console::SCAN_HOME);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(cells() == atStart);
    type(">Be");  // the second variation, node 4, at the end of its line
    const console::CellGrid variationEnd = cells();
    press(console::SCAN_HOME);
    EXPECT_EQ(shown(), 0);
    type(">B");
    press(console::SCAN_END);
    EXPECT_EQ(shown(), 4);
    EXPECT_TRUE(cells() == variationEnd);
    press(console::SCAN_HOME);
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(cells() == atStart);
    EXPECT_FALSE(loop.treeModified);
}

// At a prompt and in the comment editor Home and End keep their own meaning: a
// prompt moves its cursor to the start and the end of the answer, and the editor
// does nothing with them. Neither moves away from the node.
TEST_F(NavigationTest, HomeAndEndAtAPromptAndInTheEditor) {
    open(kBranched);
    type(">");
    keys.type("ny\rab");  // name the node, after "Modify tree"
    keys.extended(console::SCAN_HOME);
    keys.type("G");
    keys.extended(console::SCAN_END);
    type("O\r");
    EXPECT_EQ(shown(), 1);
    const tree::Property* name = tree::findProp(loop.currentNode, tree::T_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "GabO");
    keys.type("cab");
    keys.extended(console::SCAN_HOME);
    keys.extended(console::SCAN_END);
    type("c\x04");
    EXPECT_EQ(shown(), 1);
    const tree::Property* comment = tree::findProp(loop.currentNode, tree::T_COMMENT);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->text(), "abc");
}

// Comments at the root, at node 3 (a setup node below node 2) and at node 4.
TEST_F(NavigationTest, NextAndPreviousCommentWithPageDownAndUp) {
    open("(;SZ[5]C[root];B[aa](;W[bb];AB[cc]C[three])(;W[cc]C[four]))");
    type("}");
    EXPECT_EQ(shown(), 3);
    type("<");
    EXPECT_EQ(shown(), 2);
    type("}");  // a child of the node shown: stepped
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "White #2 at 'B4'");
    press(console::SCAN_PAGE_DOWN);
    EXPECT_EQ(shown(), 4);
    press(console::SCAN_PAGE_DOWN);  // wraps to the root
    EXPECT_EQ(shown(), 0);
    type("{");
    EXPECT_EQ(shown(), 4);
    press(console::SCAN_PAGE_UP);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "");  // always rebuilt
    type("{");
    EXPECT_EQ(shown(), 0);
}

TEST_F(NavigationTest, CommentSearchesWithoutAnotherComment) {
    open("(;SZ[5];B[aa];AB[cc]C[only];W[dd])");
    type(">>");
    EXPECT_EQ(moveLine(), "Black #1 at 'A5'");
    type("}");  // no other node has a comment: nothing happens
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(moveLine(), "Black #1 at 'A5'");
    type("{");  // the backward search comes back to the node and rebuilds it
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(moveLine(), "");
}

// Without any comment, forward stays and backward rebuilds the node shown.
TEST_F(NavigationTest, CommentSearchesWithoutAnyComment) {
    open("(;SZ[5];B[aa];AB[cc];W[dd])");
    type(">>");
    press(console::SCAN_PAGE_DOWN);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(moveLine(), "Black #1 at 'A5'");
    press(console::SCAN_PAGE_UP);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(moveLine(), "");
}

// Node 2, a setup node, has two children.
TEST_F(NavigationTest, NextAndLastBranchWithDownAndUp) {
    open("(;SZ[5];B[aa];AB[bb](;AB[cc];B[dd])(;B[ee]))");
    type("]");  // two steps down to the branch at node 2: rebuilt
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(moveLine(), "");
    type("<");
    type("]");  // one step onto the branch: stepped
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(moveLine(), "Black #1 at 'A5'");
    press(console::SCAN_DOWN);  // no branch below: to the end of the line
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(at(3, 3), board::BLACK);
    type("]");  // at a leaf nothing happens
    EXPECT_EQ(shown(), 4);
    type("[");  // up to the nearest node with two children
    EXPECT_EQ(shown(), 2);
    press(console::SCAN_UP);  // no branch above: the root
    EXPECT_EQ(shown(), 0);
    type("[");
    EXPECT_EQ(shown(), 0);
}

// A line without branches: Next branch goes to its end, Last branch to the root.
TEST_F(NavigationTest, BranchesOfALineWithoutBranches) {
    open("(;SZ[5];B[aa];W[bb];B[cc])");
    type("]");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "Black #3 at 'C3'");
    type("<[");
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(at(0, 0), board::EMPTY);
}

TEST_F(NavigationTest, VariationLetters) {
    open("(;SZ[5];B[aa](;W[bb];AB[cc])(;W[cc]))");
    type(">B");
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(at(2, 2), board::WHITE);
    type("A");  // no child: nothing
    EXPECT_EQ(shown(), 4);
    type("<C");  // beyond the last child: nothing
    EXPECT_EQ(shown(), 1);
    type("A");
    EXPECT_EQ(shown(), 2);
    type("A");  // the one child, with a full rebuild: no move line for a setup node
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(moveLine(), "");
    EXPECT_EQ(at(2, 2), board::BLACK);
}

// The jump reads up to ten characters as a decimal number of 32 bits; a negative
// number does nothing, a number no node has shows the root.
TEST_F(NavigationTest, JumpToANodeNumber) {
    std::string record = "(;SZ[19]";
    for (int i = 1; i <= 12345; ++i)
        record +=
            std::string(i % 2 ? ";B[" : ";W[") + char('a' + i % 19) + char('a' + i / 19 % 19) + "]";
    record += ";AB[ss])";
    open(record);
    struct Case {
        const char* typed;
        int from;  // the node shown before, reached by Forward from its parent
        int to;    // the node shown after, or -1 when nothing happens
    };
    const Case cases[] = {
        {"0", 2, 0},
        {"2", 0, 2},
        {" 3", 0, 3},
        {"+4", 0, 4},
        {"5x", 0, 5},
        {"abc", 5, 0},
        {"", 12346, -1},
        {"-1", 12346, -1},
        {"-0", 7, 0},
        {"99999", 5, 0},
        {"65537", 5, 0},
        {"123456", 0, 0},
        {"12346", 0, 12346},
        {"0000012345", 0, 12345},
        {"00000000012", 0, 1},  // the eleventh character is not taken
        {"4294967295", 5, 0},   // the largest number: no node has it
        {"4294967298", 0, 2},   // kept to its low 32 bits
        {"2147483648", 5, 0},
        {"9999999999", 5, 0},
        {"-4294967296", 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type("b");
        if (c.from > 0) {
            type("g" + std::to_string(c.from - 1) + "\r>");
            ASSERT_EQ(shown(), c.from);
        }
        const ui::PositionState before = loop.position.state;
        const board::Board boardBefore = loop.position.shown;
        type("g" + std::string(c.typed) + "\r");
        if (c.to < 0) {
            // Nothing was rebuilt: the stepped position keeps the move of node 12345.
            EXPECT_EQ(shown(), c.from);
            EXPECT_EQ(loop.position.state.lastMoveX, before.lastMoveX);
            EXPECT_GE(loop.position.state.lastMoveX, 0);
            EXPECT_EQ(loop.position.shown, boardBefore);
        } else {
            EXPECT_EQ(shown(), c.to);
        }
    }
    // The position shown is that of the node found.
    type("g12345\r");
    EXPECT_EQ(loop.position.state.moveCount, 12345);
    EXPECT_EQ(at(12345 % 19, 12345 / 19 % 19), board::BLACK);
}

// Back shows what a rebuild of the same node shows: after each Back, rebuilding the
// node from the root leaves every cell, the cursor and the state as they were. The
// record has captures, setup stones, passes, marks, letters, comments and
// variations; it is walked back from the end of each line after "e" and after steps.
TEST_F(NavigationTest, BackLeavesWhatARebuildShows) {
    open(
        "(;SZ[5]C[root]AB[aa][da][bb]AW[ba][ca];B[cb]C[two taken];W[ab]MA[aa][cc]"
        ";B[ac];W[]C[a pass];AB[ee]AW[dd]L[bb][cc];B[]"
        "(;W[ab]LB[aa:x])(;W[ed];B[ee]TR[cc]))");
    struct Snapshot {
        std::vector<console::Cell> cells;
        int column, row;
        board::Captures captures;
        board::PlayState play;
        ui::PositionState state;
        board::Board board;
    };
    auto snapshot = [&] {
        Snapshot s{{},
                   screen.cursorColumn(),
                   screen.cursorRow(),
                   loop.captures,
                   session.program.play,
                   loop.position.state,
                   loop.position.shown};
        for (int r = 1; r <= console::kRows; ++r)
            for (int c = 1; c <= console::kColumns; ++c) s.cells.push_back(screen.cell(c, r));
        return s;
    };
    auto expectSameScreen = [](const Snapshot& a, const Snapshot& b) {
        ASSERT_EQ(a.cells.size(), b.cells.size());
        for (size_t i = 0; i < a.cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a.cells[i].byte, b.cells[i].byte);
            EXPECT_EQ(a.cells[i].attribute, b.cells[i].attribute);
            EXPECT_EQ(a.cells[i].character, b.cells[i].character);
        }
        EXPECT_EQ(a.column, b.column);
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.captures.black, b.captures.black);
        EXPECT_EQ(a.captures.white, b.captures.white);
        EXPECT_EQ(a.play.cursorX, b.play.cursorX);
        EXPECT_EQ(a.play.cursorY, b.play.cursorY);
        EXPECT_EQ(a.play.toMove, b.play.toMove);
        EXPECT_EQ(a.state.moveCount, b.state.moveCount);
        EXPECT_EQ(a.state.lastMoveX, b.state.lastMoveX);
        EXPECT_EQ(a.state.lastMoveY, b.state.lastMoveY);
        EXPECT_EQ(a.state.lastMover, b.state.lastMover);
        EXPECT_EQ(a.state.shownMarks, b.state.shownMarks);
        EXPECT_EQ(a.state.shownLetters, b.state.shownLetters);
        EXPECT_EQ(a.board, b.board);
    };
    int backs = 0;
    // "e" to the end of the main line, a jump to the end of the other variation, and
    // steps from a jump.
    for (const char* start : {"e", "g9\r", "g5\r>>"}) {
        SCOPED_TRACE(start);
        type("b");
        type(start);
        while (shown() != 0) {
            SCOPED_TRACE(shown());
            type("<");
            ++backs;
            const Snapshot back = snapshot();
            loop.positions.forgetTree();  // a rebuild from the root, with nothing kept
            loop.show(loop.currentNode);
            expectSameScreen(back, snapshot());
        }
    }
    EXPECT_EQ(backs, 22);
}

// Numbers of six digits and more reach their nodes on a long line.
TEST_F(NavigationTest, JumpBeyondNodeOneHundredThousand) {
    std::string record = "(;SZ[19]";
    for (int i = 1; i <= 100002; ++i) record += i % 2 ? ";B[]" : ";W[]";
    record += ")";
    open(record);
    for (int n : {100000, 100002, 99999, 100001, 1}) {
        SCOPED_TRACE(n);
        type("g" + std::to_string(n) + "\r");
        EXPECT_EQ(shown(), n);
        EXPECT_EQ(loop.position.state.moveCount, n);
    }
    type("g100003\r");
    EXPECT_EQ(shown(), 0);
}

}  // namespace
}  // namespace quib::control
