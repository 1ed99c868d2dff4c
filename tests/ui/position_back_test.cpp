// Back to the parent of the node shown undoes the last step, and a jump starts from
// the nearest position kept on the target's path: for every node of a few trees the
// screen and the state after Back or a jump are compared with those a rebuild from
// the root gives on the same node, starting from the same screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/recording_display.h"
#include "../support/tree_fixtures.h"
#include "tree/annotate.h"
#include "tree/edit.h"
#include "ui/position.h"

namespace quib::ui {
namespace {

using board::Board;
using fixture::RecordingDisplay;
using tree::Node;

// One view and what it draws on; two of them are driven with the same commands.
struct World {
    explicit World(int size) { game.boardSize = int16_t(size); }
    board::GameState game;
    board::PlayState play;
    RecordingDisplay display;
    Position position{game, play, display};
    Board shown;
    // A rebuild from the root, with nothing kept from before.
    void rebuild(Node* node) {
        position.forgetTree();
        position.gotoNode(node, shown);
    }
};

// Everything a later screen depends on.
void expectSamePosition(const World& a, const World& b) {
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.game.capturedBlack, b.game.capturedBlack);
    EXPECT_EQ(a.game.capturedWhite, b.game.capturedWhite);
    EXPECT_EQ(a.play.cursorX, b.play.cursorX);
    EXPECT_EQ(a.play.cursorY, b.play.cursorY);
    EXPECT_EQ(a.play.toMove, b.play.toMove);
    const PositionState &s = a.position.state, &t = b.position.state;
    EXPECT_EQ(s.moveCount, t.moveCount);
    EXPECT_EQ(s.lastMoveX, t.lastMoveX);
    EXPECT_EQ(s.lastMoveY, t.lastMoveY);
    EXPECT_EQ(s.lastMover, t.lastMover);
    EXPECT_EQ(s.moveNoted, t.moveNoted);
    EXPECT_EQ(s.shownMarks, t.shownMarks);
    EXPECT_EQ(s.shownLetters, t.shownLetters);
}

// The same, and the drawing calls of the last command.
void expectSame(const World& a, const World& b) {
    EXPECT_EQ(a.display.log, b.display.log);
    expectSamePosition(a, b);
}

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
      {11, "W[ac]"}}},  // takes a black stone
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

TEST(PositionBack, BackShowsWhatARebuildShowsOnEveryNode) {
    for (const Tree& t : kTrees) {
        SCOPED_TRACE(t.name);
        tree::NodeCounter counter;
        std::vector<Node*> nodes;
        for (auto [parent, props] : t.nodes)
            nodes.push_back(fixture::addNode(counter, parent < 0 ? nullptr : nodes[parent], props));
        Node* root = nodes[0];
        World fast(t.size), full(t.size);
        auto both = [&](auto command) {
            fast.display.log.clear();
            full.display.log.clear();
            command(fast, false);
            command(full, true);
            expectSame(fast, full);
        };
        both([&](World& w, bool) { w.position.gotoNode(root, w.shown); });
        // A walk of the whole tree by Forward into each child and Back out of it; the
        // cursor, the side to move and the last mover are changed between commands.
        int backs = 0, undone = 0;
        std::vector<std::pair<Node*, Node*>> stack{{root, root->firstChild}};
        while (!stack.empty()) {
            auto& [at, child] = stack.back();
            if (child != nullptr) {
                Node* next = child;
                child = child->nextSibling;
                SCOPED_TRACE("forward to " + std::to_string(next->number));
                both([&](World& w, bool) { w.position.stepToNode(next, w.shown); });
                stack.push_back({next, next->firstChild});
                continue;
            }
            Node* leaving = at;
            stack.pop_back();
            if (stack.empty()) break;
            Node* parent = stack.back().first;
            SCOPED_TRACE("back from " + std::to_string(leaving->number));
            ++backs;
            const int kept = fast.position.stepsKept();
            both([&](World& w, bool) {
                w.play.cursorX = int16_t(backs % t.size);
                w.play.cursorY = int16_t(backs * 3 % t.size);
                if (backs % 3 == 0) w.play.toMove = int16_t(1 - w.play.toMove);
                if (backs % 4 == 0)
                    w.position.state.lastMover = int16_t(1 - w.position.state.lastMover);
            });
            both([&](World& w, bool rebuild) {
                if (rebuild) {
                    w.rebuild(parent);
                } else {
                    w.position.backToNode(parent, w.shown);
                }
            });
            if (fast.position.stepsKept() == kept - 1) ++undone;
        }
        EXPECT_EQ(backs, int(nodes.size()) - 1);
        EXPECT_EQ(undone, backs);  // every Back of the walk undid a step
        tree::freeTree(root);
    }
}

// Back after a change that no step made rebuilds; after a rebuild it undoes the steps
// the rebuild kept. Either way the screen is that of the rebuild.
TEST(PositionBack, BackAfterAnotherChangeRebuilds) {
    tree::NodeCounter counter;
    Node* root = fixture::addNode(counter, nullptr, "");
    Node* a = fixture::addNode(counter, root, "B[aa]");
    Node* b = fixture::addNode(counter, a, "W[bb]");
    Node* c = fixture::addNode(counter, b, "B[cc]");
    World fast(5), full(5);
    auto both = [&](auto command) {
        fast.display.log.clear();
        full.display.log.clear();
        command(fast, false);
        command(full, true);
        expectSame(fast, full);
    };
    auto back = [&](Node* to) {
        both([&](World& w, bool rebuild) {
            if (rebuild) {
                w.rebuild(to);
            } else {
                w.position.backToNode(to, w.shown);
            }
        });
    };
    both([&](World& w, bool) { w.position.gotoNode(root, w.shown); });
    both([&](World& w, bool) { w.position.stepToNode(a, w.shown); });
    both([&](World& w, bool) { w.position.stepToNode(b, w.shown); });
    // An edit puts a stone on the board shown without a step.
    both([&](World& w, bool) { w.position.setPoint(w.shown, 4, 4, board::WHITE); });
    back(a);  // undone, the stone would stay
    EXPECT_EQ(board::boardGet(fast.shown, 4, 4), board::EMPTY);
    // Reached by a rebuild, which keeps its path as steps.
    both([&](World& w, bool rebuild) {
        if (rebuild) {
            w.rebuild(c);
        } else {
            w.position.gotoNode(c, w.shown);
        }
    });
    EXPECT_EQ(fast.position.stepsKept(), 3);
    back(b);
    EXPECT_EQ(fast.position.stepsKept(), 2);
    // Stepped again, and the counters changed under the steps make Back rebuild.
    both([&](World& w, bool) { w.position.stepToNode(c, w.shown); });
    EXPECT_EQ(fast.position.stepsKept(), 3);
    both([&](World& w, bool) { w.game.capturedWhite = 3; });
    back(b);
    EXPECT_EQ(fast.game.capturedWhite, 0);
    tree::freeTree(root);
}

// Back all the way from the end of a line longer than a rebuild keeps, reached by a
// jump: the steps kept are undone one by one, then Back rebuilds and keeps more.
TEST(PositionBack, BackDownALongLineAfterAJump) {
    tree::NodeCounter counter;
    Node* root = fixture::addNode(counter, nullptr, "");
    Node* last = root;
    const int moves = Position::kStepsKeptByRebuild + 300;  // the board fills: captures
    for (int i = 1; i <= moves; ++i) {
        const std::string point{char('a' + i % 19), char('a' + i / 19 % 19)};
        last = fixture::addNode(counter, last, std::string(i % 2 ? "B[" : "W[") + point + "]");
    }
    World fast(19), full(19);
    fast.position.gotoNode(last, fast.shown);
    full.rebuild(last);
    EXPECT_GT(fast.game.capturedBlack, 0);
    EXPECT_GT(fast.game.capturedWhite, 0);
    int undone = 0;
    for (Node* n = last; n->parent != nullptr; n = n->parent) {
        SCOPED_TRACE("back from " + std::to_string(n->number));
        const int kept = fast.position.stepsKept();
        fast.display.log.clear();
        full.display.log.clear();
        fast.position.backToNode(n->parent, fast.shown);
        full.rebuild(n->parent);
        expectSame(fast, full);
        if (fast.position.stepsKept() == kept - 1) ++undone;
    }
    EXPECT_EQ(undone, moves - 1);  // one rebuild, when the first steps kept ran out
    tree::freeTree(root);
}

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

// From every node to every node: the jump undoes the steps down to the node that the
// two paths share and replays the target's path from there, and the screen is that
// of a rebuild.
TEST(PositionJump, EveryJumpShowsWhatARebuildShows) {
    for (const Tree& t : kTrees) {
        SCOPED_TRACE(t.name);
        tree::NodeCounter counter;
        const std::vector<Node*> nodes = build(t, counter);
        World fast(t.size), full(t.size);
        auto jump = [&](Node* to) {
            fast.display.log.clear();
            full.display.log.clear();
            fast.position.gotoNode(to, fast.shown);
            full.rebuild(to);
            expectSame(fast, full);
        };
        for (Node* from : nodes) {
            for (Node* to : nodes) {
                SCOPED_TRACE(std::to_string(from->number) + " to " + std::to_string(to->number));
                jump(from);
                jump(to);
                // The deepest node on both paths.
                const Node* shared = from;
                while (depthOf(shared) > depthOf(to)) shared = shared->parent;
                const Node* other = to;
                while (depthOf(other) > depthOf(shared)) other = other->parent;
                while (shared != other) shared = shared->parent, other = other->parent;
                EXPECT_EQ(fast.position.lastWork().undone, depthOf(from) - depthOf(shared));
                EXPECT_EQ(fast.position.lastWork().applied, depthOf(to) - depthOf(shared));
                // A step onto a child goes on from the jump.
                if (to->firstChild != nullptr) {
                    fast.display.log.clear();
                    full.display.log.clear();
                    fast.position.stepToNode(to->firstChild, fast.shown);
                    full.position.stepToNode(to->firstChild, full.shown);
                    expectSame(fast, full);
                    EXPECT_EQ(fast.position.stepsKept(), depthOf(to) + 1);
                }
            }
        }
        tree::freeTree(nodes[0]);
    }
}

// A line of 20,000 moves that fill the board again and again, with setup stones,
// passes and a variation: every jump replays no more than a rebuild keeps as steps
// and a checkpoint spacing, Back after it undoes one step, and the screen is that of
// a rebuild from the root.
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
    // The same command on both views; the full one rebuilds from the root.
    void jump(Node* to) {
        fast.display.log.clear();
        full.display.log.clear();
        fast.position.gotoNode(to, fast.shown);
        full.rebuild(to);
        expectSame(fast, full);
    }
    void back() {
        Node* to = shown->parent;
        fast.display.log.clear();
        full.display.log.clear();
        fast.position.backToNode(to, fast.shown);
        full.rebuild(to);
        expectSame(fast, full);
        shown = to;
    }

    tree::NodeCounter counter;
    std::vector<Node*> line, variation;
    World fast{19}, full{19};
    Node* shown = nullptr;
};

TEST_F(LongLine, JumpsCrossCheckpointsAndShowWhatARebuildShows) {
    jump(line[0]);
    fast.position.prepareLine(line[0]);
    EXPECT_EQ(fast.position.checkpointsKept(), kMoves / Position::kCheckpointSpacing);
    const int most = Position::kStepsKeptByRebuild + Position::kCheckpointSpacing;
    const int targets[] = {kMoves, kMoves / 2, 1,    10499,  19999, 15000, 3000,
                           2999,   999,        1000, kMoves, 0,     12345};
    for (int depth : targets) {
        SCOPED_TRACE(depth);
        jump(line[size_t(depth)]);
        EXPECT_LE(fast.position.lastWork().applied, most);
        if (depth == kMoves) {
            EXPECT_GT(fast.game.capturedBlack, 0);
            EXPECT_GT(fast.game.capturedWhite, 0);
        }
        shown = line[size_t(depth)];
        if (depth > 0) {
            back();
            EXPECT_EQ(fast.position.lastWork().applied, 0);
            EXPECT_EQ(fast.position.lastWork().undone, 1);
        }
    }
    // Into the variation and out of it again.
    for (Node* to : {variation.back(), variation[700], line[kMoves], variation[1], line[10501]}) {
        SCOPED_TRACE(to->number);
        jump(to);
        EXPECT_LE(fast.position.lastWork().applied, 1500 + most);
    }
    EXPECT_FALSE(HasFatalFailure());
}

// Forward a long way keeps at most kStepsKeptAtMost steps; Back then undoes them one
// by one and rebuilds once they run out, as a rebuild would show it.
TEST_F(LongLine, TheStepsKeptAreBounded) {
    jump(line[12000]);
    for (int depth = 12001; depth <= 17000; ++depth) {
        fast.position.stepToNode(line[size_t(depth)], fast.shown);
        ASSERT_LE(fast.position.stepsKept(), Position::kStepsKeptAtMost);
    }
    EXPECT_GE(fast.position.stepsKept(), Position::kStepsKeptByRebuild);
    int rebuilds = 0;
    for (int depth = 17000; depth > 14000; --depth) {
        fast.position.backToNode(line[size_t(depth - 1)], fast.shown);
        if (fast.position.lastWork().undone == 0) ++rebuilds;
        ASSERT_LE(fast.position.lastWork().applied,
                  Position::kStepsKeptByRebuild + Position::kCheckpointSpacing);
    }
    EXPECT_LE(rebuilds, 3000 / Position::kStepsKeptByRebuild);
    World fresh(19);
    fresh.rebuild(line[14000 - 1]);
    fast.display.log.clear();
    fast.position.gotoNode(line[14000 - 1], fast.shown);  // the node shown: nothing to do
    EXPECT_EQ(fast.position.lastWork().applied, 0);
    expectSamePosition(fast, fresh);
}

// After a change to the tree, what was kept for the node changed and below it is not
// used: setup stones, a deleted node, a move put above a node's children, a subtree
// cut and pasted elsewhere. Each change is told to the view before it is made, as the
// command loop tells it.
TEST_F(LongLine, ChangesToTheTreeAreNotHiddenByWhatWasKept) {
    jump(line[0]);
    fast.position.prepareLine(line[0]);
    full.position.prepareLine(line[0]);
    tree::CutBuffer buffer;
    Node* end = line[kMoves];
    auto change = [&](Node* at, auto edit) {
        jump(at);
        fast.position.treeChanged(at);
        full.position.treeChanged(at);
        Node* current = at;
        edit(current);
        jump(current);
        jump(end);
    };
    change(line[5000], [&](Node*& at) { tree::addStone(at, tree::T_ADDWHITE, 18, 18); });
    change(line[8000], [&](Node*& at) { tree::deleteNode(at); });
    change(line[12000], [&](Node*& at) {
        tree::makeMove(at, tree::T_BLACK, 0, 18, counter);
        at = at->firstChild;
    });
    // line[16000] and below go to the buffer; the line ends at line[15999].
    jump(line[16000]);
    fast.position.treeChanged(line[16000]);
    full.position.treeChanged(line[16000]);
    tree::cutTree(line[16000], buffer);
    jump(line[15999]);
    end = line[kMoves];
    change(line[3000], [&](Node*& at) { tree::pasteTree(at, buffer); });
    // The pasted nodes follow line[3000], and the rest of the old line follows them.
    jump(line[15999]);
    EXPECT_EQ(fast.position.state.moveCount, full.position.state.moveCount);
    jump(line[kMoves]);
}

}  // namespace
}  // namespace quib::ui
