// The cache of positions tested as values: for every node of a few trees, reached by
// Forward and Back, by a jump from every other node, along a long line across its
// checkpoints and after changes to the tree, the value the cache gives is that of a
// plain replay of the node's path from the root, and the cache does no more work than
// its bounds allow (Back undoes one step; a jump replays at most a rebuild's steps and
// a checkpoint spacing).
#include "tree/positions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../board/fixtures.h"
#include "../support/tree_fixtures.h"
#include "tree/annotate.h"
#include "tree/edit.h"

namespace quib::tree {
namespace {

using board::Board;

// The position of the node by the plain replay of its whole path onto an empty board.
NodePosition replayed(const Node* node, int size) {
    NodePosition value;
    value.node = node;
    std::vector<const Node*> path;
    for (const Node* n = node; n != nullptr; n = n->parent) path.push_back(n);
    MoveLine line;
    line.reset();
    Replay replay{value.board, size, value.captures, line, {}, {}};
    for (size_t i = path.size(); i-- > 1;) applyNode(path[i], replay);
    const std::optional<board::Point> before = replay.lastPlaced;
    replay.lastPlaced.reset();
    applyNode(node, replay);
    value.placedHere = replay.lastPlaced;
    value.lastPlaced = replay.lastPlaced ? replay.lastPlaced : before;
    value.line.reset();
    value.line.moveCount = line.moveCount;
    noteMove(node, size, value.line);
    value.marks = replay.marks;
    return value;
}

// The cache's value of the node against the plain replay, field by field.
void expectReplayed(PositionCache& cache, const Node* node, int size) {
    const NodePosition got = cache.at(node), want = replayed(node, size);
    EXPECT_EQ(got.node, want.node);
    EXPECT_EQ(fixture::toDiagram(got.board, size), fixture::toDiagram(want.board, size));
    EXPECT_EQ(got.board, want.board);  // the cells beyond the size too
    EXPECT_EQ(got.captures.black, want.captures.black);
    EXPECT_EQ(got.captures.white, want.captures.white);
    EXPECT_EQ(got.line.moveCount, want.line.moveCount);
    EXPECT_EQ(got.line.lastMoveX, want.line.lastMoveX);
    EXPECT_EQ(got.line.lastMoveY, want.line.lastMoveY);
    EXPECT_EQ(got.line.lastMover, want.line.lastMover);
    EXPECT_EQ(got.line.moveNoted, want.line.moveNoted);
    EXPECT_EQ(got.lastPlaced, want.lastPlaced);
    EXPECT_EQ(got.placedHere, want.placedHere);
    EXPECT_EQ(got.marks.marks, want.marks.marks);
    EXPECT_EQ(got.marks.letters, want.marks.letters);
    EXPECT_EQ(got.marks.markup, want.marks.markup);
    EXPECT_TRUE(got == want);
}

// A cache with the board size it is asked for.
struct World {
    explicit World(int size) : cache(game) { game.boardSize = int16_t(size); }
    board::GameState game;
    PositionCache cache;
    int size() const { return game.boardSize; }
};

// A tree given as (parent index, properties) pairs, the root first with parent -1.
struct Tree {
    const char* name;
    int size;
    std::vector<std::pair<int, const char*>> nodes;
};

const Tree kTrees[] = {
    {"captures and variations",
     5,
     {{-1, "AB[aa][da][bb]AW[ba][ca]"},
      {0, "B[cb]C[two taken]"},
      {1, "W[ab]"},
      {2, "B[ac]"},  // takes A4
      {3, "W[ab]"},  // a recapture, suicide-free
      {1, "W[ee]M[aa][bb]"},
      {5, "B[ed]L[aa][bb][cc]"},
      {0, "W[cb]"}}},
    {"setup stones, passes and marks",
     5,
     {{-1, "C[the root]"},
      {0, "B[cc]"},
      {1, "AB[aa][bb]AW[ee]"},
      {2, "W[]"},
      {3, "B[]M[cc][dd]"},
      {4, "AE[aa][cc]"},
      {5, "W[ba]L[bb]"},
      {2, "W[dd]C[a variation]"},
      {7, "B[tt]"},
      {0, "AW[ab][ba]"},
      {9, "B[aa]"},  // a suicide stays
      {0, "AB[ab]AW[aa][bb]"},
      {11, "W[ac]"},     // takes a black stone
      {10, "AW[aa]"}}},  // the suicide's stone turned white, no prisoner taken
    {"a 19 x 19 corner fight",
     19,
     {{-1, ""},
      {0, "B[pd]"},
      {1, "W[qc]"},
      {2, "B[pc]"},
      {3, "W[qd]"},
      {4, "B[qb]"},
      {5, "W[rb]"},
      {6, "B[pb]"},
      {7, "W[qe]"},
      {4, "B[rc]"},
      {9, "W[pe]"},
      {10, "B[oe]"}}},
};

// A move written without a point is a pass, as the reader reads B[].
void markPasses(Node* n) {
    for (tree::Property* p = n->properties; p != nullptr; p = p->next)
        if ((p->type == tree::T_BLACK || p->type == tree::T_WHITE) &&
            p->points() == board::PointSet{})
            p->pass = tree::Pass::Empty;
}

// The nodes of a tree of the table, in the order given.
std::vector<Node*> build(const Tree& t, tree::NodeCounter& counter) {
    std::vector<Node*> nodes;
    for (auto [parent, props] : t.nodes) {
        nodes.push_back(
            fixture::addNode(counter, parent < 0 ? nullptr : nodes[size_t(parent)], props));
        markPasses(nodes.back());
    }
    return nodes;
}

int depthOf(const Node* n) {
    int depth = 0;
    for (; n->parent != nullptr; n = n->parent) ++depth;
    return depth;
}

// A walk of the whole tree by Forward into each child and Back out of it: every Back
// undoes a step.
TEST(PositionCache, EveryNodeByForwardAndBackIsItsReplay) {
    for (const Tree& t : kTrees) {
        SCOPED_TRACE(t.name);
        tree::NodeCounter counter;
        const std::vector<Node*> nodes = build(t, counter);
        Node* root = nodes[0];
        World w(t.size);
        expectReplayed(w.cache, root, t.size);
        int backs = 0, undone = 0;
        std::vector<std::pair<Node*, Node*>> stack{{root, root->firstChild}};
        while (!stack.empty()) {
            auto& [at, child] = stack.back();
            if (child != nullptr) {
                Node* next = child;
                child = child->nextSibling;
                SCOPED_TRACE("forward to " + std::to_string(next->number));
                expectReplayed(w.cache, next, t.size);
                EXPECT_EQ(w.cache.lastWork().applied, 1);
                stack.push_back({next, next->firstChild});
                continue;
            }
            Node* leaving = at;
            stack.pop_back();
            if (stack.empty()) break;
            Node* parent = stack.back().first;
            SCOPED_TRACE("back from " + std::to_string(leaving->number));
            ++backs;
            const int kept = w.cache.stepsKept();
            expectReplayed(w.cache, parent, t.size);
            if (w.cache.stepsKept() == kept - 1 && w.cache.lastWork().undone == 1) ++undone;
        }
        EXPECT_EQ(backs, int(nodes.size()) - 1);
        EXPECT_EQ(undone, backs);  // every Back of the walk undid a step
        tree::freeTree(root);
    }
}

// After a rebuild from nothing kept, Back undoes the steps the rebuild kept; Forward
// again adds one.
TEST(PositionCache, BackAfterARebuildUndoesItsSteps) {
    tree::NodeCounter counter;
    Node* root = fixture::addNode(counter, nullptr, "");
    Node* a = fixture::addNode(counter, root, "B[aa]");
    Node* b = fixture::addNode(counter, a, "W[bb]");
    Node* c = fixture::addNode(counter, b, "B[cc]");
    World w(5);
    expectReplayed(w.cache, c, 5);
    EXPECT_EQ(w.cache.stepsKept(), 3);
    expectReplayed(w.cache, b, 5);
    EXPECT_EQ(w.cache.stepsKept(), 2);
    expectReplayed(w.cache, c, 5);
    EXPECT_EQ(w.cache.stepsKept(), 3);
    w.cache.forgetTree();
    expectReplayed(w.cache, b, 5);
    EXPECT_EQ(w.cache.lastWork().applied, 3);
    tree::freeTree(root);
}

// Back all the way from the end of a line longer than a rebuild keeps, reached by a
// jump: the steps kept are undone one by one, then Back rebuilds and keeps more.
TEST(PositionCache, BackDownALongLineAfterAJump) {
    tree::NodeCounter counter;
    Node* root = fixture::addNode(counter, nullptr, "");
    Node* last = root;
    const int moves = PositionCache::kStepsKeptByRebuild + 300;  // the board fills: captures
    for (int i = 1; i <= moves; ++i) {
        const std::string point{char('a' + i % 19), char('a' + i / 19 % 19)};
        last = fixture::addNode(counter, last, std::string(i % 2 ? "B[" : "W[") + point + "]");
    }
    World w(19);
    expectReplayed(w.cache, last, 19);
    EXPECT_GT(w.cache.at(last).captures.black, 0);
    EXPECT_GT(w.cache.at(last).captures.white, 0);
    int undone = 0;
    for (Node* n = last; n->parent != nullptr; n = n->parent) {
        SCOPED_TRACE("back from " + std::to_string(n->number));
        w.cache.at(n);
        const int kept = w.cache.stepsKept();
        expectReplayed(w.cache, n->parent, 19);
        if (w.cache.stepsKept() == kept - 1) ++undone;
    }
    EXPECT_EQ(undone, moves - 1);  // one rebuild, when the first steps kept ran out
    tree::freeTree(root);
}

// From every node to every node: the jump undoes the steps down to the node that the
// two paths share and replays the target's path from there, and the value is the
// replay's; a step onto a child goes on from the jump.
TEST(PositionCache, EveryJumpIsTheReplay) {
    for (const Tree& t : kTrees) {
        SCOPED_TRACE(t.name);
        tree::NodeCounter counter;
        const std::vector<Node*> nodes = build(t, counter);
        World w(t.size);
        for (Node* from : nodes) {
            for (Node* to : nodes) {
                SCOPED_TRACE(std::to_string(from->number) + " to " + std::to_string(to->number));
                expectReplayed(w.cache, from, t.size);
                expectReplayed(w.cache, to, t.size);
                // The deepest node on both paths.
                const Node* shared = from;
                while (depthOf(shared) > depthOf(to)) shared = shared->parent;
                const Node* other = to;
                while (depthOf(other) > depthOf(shared)) other = other->parent;
                while (shared != other) shared = shared->parent, other = other->parent;
                EXPECT_EQ(w.cache.lastWork().undone, depthOf(from) - depthOf(shared));
                EXPECT_EQ(w.cache.lastWork().applied, depthOf(to) - depthOf(shared));
                if (to->firstChild != nullptr) {
                    expectReplayed(w.cache, to->firstChild, t.size);
                    EXPECT_EQ(w.cache.stepsKept(), depthOf(to) + 1);
                }
            }
        }
        tree::freeTree(nodes[0]);
    }
}

// A line of 20,000 moves that fill the board again and again, with setup stones,
// passes and a variation: every jump replays no more than a rebuild keeps as steps
// and a checkpoint spacing, Back after it undoes one step, and the value is the
// replay's.
class LongLine : public ::testing::Test {
protected:
    static constexpr int kMoves = 20000;
    LongLine() {
        line.push_back(fixture::addNode(counter, nullptr, "AB[jj]"));
        for (int i = 1; i <= kMoves; ++i) {
            std::string props = std::string(i % 2 ? "B" : "W") + "[" + char('a' + i % 19) +
                                char('a' + i / 19 % 19) + "]";
            if (i % 997 == 0) props = i % 2 ? "B[]" : "W[]";
            if (i % 1499 == 0) props += "AW[aa][sa]AE[jj]";
            line.push_back(fixture::addNode(counter, line.back(), props));
            markPasses(line.back());
        }
        variation.push_back(line[10500]);
        for (int i = 0; i < 1500; ++i)
            variation.push_back(fixture::addNode(
                counter, variation.back(),
                std::string(i % 2 ? "B[" : "W[") + char('a' + i * 7 % 19) + char('a' + i % 19) +
                    "]" + (i % 50 == 0 ? "C[in the variation]M[aa][bb]" : "")));
    }
    ~LongLine() override { tree::freeTree(line[0]); }
    void jump(Node* to) {
        expectReplayed(w.cache, to, 19);
        shown = to;
    }
    void back() { jump(shown->parent); }

    tree::NodeCounter counter;
    std::vector<Node*> line, variation;
    World w{19};
    Node* shown = nullptr;
};

TEST_F(LongLine, JumpsCrossCheckpointsAndAreTheReplay) {
    jump(line[0]);
    w.cache.prepareLine(line[0]);
    EXPECT_EQ(w.cache.checkpointsKept(), kMoves / PositionCache::kCheckpointSpacing);
    const int most = PositionCache::kStepsKeptByRebuild + PositionCache::kCheckpointSpacing;
    const int targets[] = {kMoves, kMoves / 2, 1,    10499,  19999, 15000, 3000,
                           2999,   999,        1000, kMoves, 0,     12345};
    for (int depth : targets) {
        SCOPED_TRACE(depth);
        jump(line[size_t(depth)]);
        EXPECT_LE(w.cache.lastWork().applied, most);
        if (depth == kMoves) {
            EXPECT_GT(w.cache.at(shown).captures.black, 0);
            EXPECT_GT(w.cache.at(shown).captures.white, 0);
        }
        if (depth > 0) {
            back();
            EXPECT_EQ(w.cache.lastWork().applied, 0);
            EXPECT_EQ(w.cache.lastWork().undone, 1);
        }
    }
    // Into the variation and out of it again.
    for (Node* to : {variation.back(), variation[700], line[kMoves], variation[1], line[10501]}) {
        SCOPED_TRACE(to->number);
        jump(to);
        EXPECT_LE(w.cache.lastWork().applied, 1500 + most);
    }
    EXPECT_FALSE(HasFatalFailure());
}

// The main line prepared again after a change goes on from the checkpoints kept
// above the change: the ones below it are made anew from the changed line.
TEST_F(LongLine, PreparingAgainGoesOnFromTheCheckpointsKept) {
    jump(line[kMoves / 2]);
    const int kept = w.cache.checkpointsKept();
    ASSERT_GT(kept, 0);
    w.cache.treeChanged(line[3001]);
    tree::addStone(line[3001], tree::T_ADDWHITE, 18, 18);
    w.cache.prepareLine(line[0]);
    EXPECT_EQ(w.cache.checkpointsKept(), kMoves / PositionCache::kCheckpointSpacing);
    for (int depth : {kMoves, 3072, 3001, 3000, 2816, 10000}) {
        SCOPED_TRACE(depth);
        jump(line[size_t(depth)]);
        EXPECT_LE(w.cache.lastWork().applied,
                  PositionCache::kStepsKeptByRebuild + PositionCache::kCheckpointSpacing);
    }
    EXPECT_FALSE(HasFatalFailure());
}

// Checkpoints kept on one board size and then, for the same tree read anew, on a
// smaller and a larger one: each keeps boards of its own size.
TEST_F(LongLine, CheckpointsOfAnotherBoardSize) {
    w.cache.prepareLine(line[0]);
    for (int size : {9, 25, 19}) {
        SCOPED_TRACE(size);
        w.cache.forgetTree();
        w.game.boardSize = int16_t(size);
        w.cache.prepareLine(line[0]);
        EXPECT_EQ(w.cache.checkpointsKept(), kMoves / PositionCache::kCheckpointSpacing);
        for (int depth : {kMoves, 16500, 300}) expectReplayed(w.cache, line[size_t(depth)], size);
    }
}

// Forward a long way keeps at most kStepsKeptAtMost steps; Back then undoes them one
// by one and rebuilds once they run out.
// A line that needs more checkpoints than are kept thins them rather than losing them
// all: a jump anywhere along it still starts near its target.
TEST_F(LongLine, ALineBeyondTheCheckpointsKeptThinsThem) {
    PositionCache cache(w.game, 8);
    cache.prepareLine(line[0]);
    EXPECT_LE(cache.checkpointsKept(), 8);
    EXPECT_GE(cache.checkpointsKept(), 4);
    const int64_t spacing = cache.checkpointSpacing();
    EXPECT_GT(spacing, PositionCache::kCheckpointSpacing);
    for (int depth : {kMoves / 2, kMoves, 1, 12345, 19999, 3000, 9000}) {
        SCOPED_TRACE(depth);
        expectReplayed(cache, line[size_t(depth)], 19);
        EXPECT_LE(cache.lastWork().applied, PositionCache::kStepsKeptByRebuild + spacing);
    }
    // Once every checkpoint goes, the lines are checkpointed as closely as at first.
    cache.treeChanged(line[0]);
    EXPECT_EQ(cache.checkpointsKept(), 0);
    EXPECT_EQ(cache.checkpointSpacing(), PositionCache::kCheckpointSpacing);
    cache.prepareLine(line[0]);
    expectReplayed(cache, line[17000], 19);
}

TEST_F(LongLine, TheStepsKeptAreBounded) {
    jump(line[12000]);
    for (int depth = 12001; depth <= 17000; ++depth) {
        w.cache.at(line[size_t(depth)]);
        ASSERT_LE(w.cache.stepsKept(), PositionCache::kStepsKeptAtMost);
    }
    EXPECT_GE(w.cache.stepsKept(), PositionCache::kStepsKeptByRebuild);
    int rebuilds = 0;
    for (int depth = 17000; depth > 14000; --depth) {
        w.cache.at(line[size_t(depth - 1)]);
        if (w.cache.lastWork().undone == 0) ++rebuilds;
        ASSERT_LE(w.cache.lastWork().applied,
                  PositionCache::kStepsKeptByRebuild + PositionCache::kCheckpointSpacing);
    }
    EXPECT_LE(rebuilds, 3000 / PositionCache::kStepsKeptByRebuild);
    expectReplayed(w.cache, line[14000 - 1], 19);  // the node reached: nothing to do
    EXPECT_EQ(w.cache.lastWork().applied, 0);
}

// After a change to the tree, what was kept for the node changed and below it is not
// used: setup stones, a deleted node, a move put above a node's children, a subtree
// cut and pasted elsewhere. Each change is told to the cache before it is made, as the
// command loop tells it.
TEST_F(LongLine, ChangesToTheTreeAreNotHiddenByWhatWasKept) {
    jump(line[0]);
    w.cache.prepareLine(line[0]);
    tree::CutBuffer buffer;
    Node* end = line[kMoves];
    auto change = [&](Node* at, auto edit) {
        jump(at);
        w.cache.treeChanged(at);
        Node* current = at;
        edit(current);
        jump(current);
        jump(end);
    };
    change(line[5000], [&](Node*& at) { tree::addStone(at, tree::T_ADDWHITE, 18, 18); });
    change(line[8000], [&](Node*& at) { tree::deleteNode(at); });
    change(line[12000], [&](Node*& at) {
        tree::makeMove(at, board::Colour::Black, 0, 18, counter);
        at = at->firstChild;
    });
    // line[16000] and below go to the buffer; the line ends at line[15999].
    jump(line[16000]);
    w.cache.treeChanged(line[16000]);
    tree::cutTree(line[16000], buffer);
    jump(line[15999]);
    end = line[kMoves];
    change(line[3000], [&](Node*& at) { tree::pasteTree(at, buffer); });
    // The pasted nodes follow line[3000], and the rest of the old line follows them.
    jump(line[15999]);
    jump(line[kMoves]);
}

}  // namespace
}  // namespace quib::tree
