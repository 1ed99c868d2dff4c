// Replaying a line of play without any display: the board, the prisoners, the move
// line, the point where the cursor goes and the marks left for the view.
#include "tree/replay.h"

#include <gtest/gtest.h>

#include <vector>

#include "../board/fixtures.h"
#include "../support/tree_fixtures.h"

namespace quib::tree {
namespace {

using fixture::addNode;
using fixture::picture;
using fixture::toDiagram;

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() { game.boardSize = 5; }
    ~ReplayTest() override { freeTree(root); }
    Replay replay() { return Replay{board, game.boardSize, captures, line, {}, {}}; }

    board::GameState game;
    board::Captures captures;
    board::Board board;
    MoveLine line;
    NodeCounter counter;
    Node* root = nullptr;
    std::vector<const Node*> scratch;
};

TEST_F(ReplayTest, APathIsAppliedFromTheRootWithCapturesAndTheLastPointSet) {
    root = addNode(counter, nullptr, "AB[aa][da][bb]AW[ba][ca]");
    Node* capture = addNode(counter, root, "B[cb]L[ee][dd]");
    Node* last = addNode(counter, capture, "W[ed]M[aa]");
    line.reset();
    Replay r = replay();
    applyPath(last, r, scratch);
    noteMove(last, r);
    EXPECT_EQ(toDiagram(board, 5), picture("X..X."
                                           ".XX.."
                                           "....."
                                           "....O"
                                           "....."));
    EXPECT_EQ(captures.white, 2);
    EXPECT_EQ(line.moveCount, 2);
    EXPECT_EQ(line.lastMover, board::Colour::White);
    EXPECT_EQ(line.lastMoveX, 4);
    EXPECT_EQ(line.lastMoveY, 3);
    ASSERT_TRUE(r.lastPlaced.has_value());  // where the cursor goes
    EXPECT_EQ(*r.lastPlaced, (board::Point{4, 3}));
    // Only the last node's lists are left for the view.
    ASSERT_NE(r.marks.marks, nullptr);
    EXPECT_EQ(r.marks.marks->size(), 1);
    EXPECT_EQ(r.marks.letters, nullptr);
}

// Setup stones are placed in the board's order, columns from the right and within a
// column rows from the bottom, so the last point set is the one furthest up-left.
TEST_F(ReplayTest, TheLastPointSetFollowsTheBoardsOrder) {
    root = addNode(counter, nullptr, "AB[dd][bc][be]");
    Replay r = replay();
    applyNode(root, r);
    ASSERT_TRUE(r.lastPlaced.has_value());
    EXPECT_EQ(*r.lastPlaced, (board::Point{1, 2}));
    EXPECT_EQ(line.moveCount, 0);  // setup stones are no moves
}

TEST_F(ReplayTest, ARecordedPassIsNotedWithoutAPointAndSetsNothing) {
    root = addNode(counter, nullptr, "W[]B[]");
    line.reset();
    Replay r = replay();
    applyNode(root, r);
    noteMove(root, r);
    EXPECT_FALSE(r.lastPlaced.has_value());
    EXPECT_EQ(line.moveCount, 2);
    EXPECT_TRUE(line.moveNoted);
    EXPECT_EQ(line.lastMover, board::Colour::Black);  // B is noted before W
    EXPECT_EQ(line.lastMoveX, -1);
    EXPECT_EQ(board, board::Board{});
}

}  // namespace
}  // namespace quib::tree
