// Back to the parent of the node shown undoes the last step: for every node of a few
// trees the screen and the state after Back are compared with those a rebuild from
// the root gives on the same node, starting from the same screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/recording_display.h"
#include "../support/tree_fixtures.h"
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
};

// Everything a later screen depends on, and the drawing calls of the last command.
void expectSame(const World& a, const World& b) {
    EXPECT_EQ(a.display.log, b.display.log);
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
    EXPECT_EQ(s.pathMover, t.pathMover);
    EXPECT_EQ(s.moveNoted, t.moveNoted);
    EXPECT_EQ(s.shownMarks, t.shownMarks);
    EXPECT_EQ(s.shownLetters, t.shownLetters);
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
        // cursor and the Pass command's marker are moved between commands.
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
                if (backs % 3 == 0) w.position.state.lastMover = tree::PASS_MARKER;
            });
            both([&](World& w, bool rebuild) {
                if (rebuild) {
                    w.position.gotoNode(parent, w.shown);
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
                w.position.gotoNode(to, w.shown);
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
    both([&](World& w, bool) { w.position.gotoNode(c, w.shown); });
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
    full.position.gotoNode(last, full.shown);
    EXPECT_GT(fast.game.capturedBlack, 0);
    EXPECT_GT(fast.game.capturedWhite, 0);
    int undone = 0;
    for (Node* n = last; n->parent != nullptr; n = n->parent) {
        SCOPED_TRACE("back from " + std::to_string(n->number));
        const int kept = fast.position.stepsKept();
        fast.display.log.clear();
        full.display.log.clear();
        fast.position.backToNode(n->parent, fast.shown);
        full.position.gotoNode(n->parent, full.shown);
        expectSame(fast, full);
        if (fast.position.stepsKept() == kept - 1) ++undone;
    }
    EXPECT_EQ(undone, moves - 1);  // one rebuild, when the first steps kept ran out
    tree::freeTree(root);
}

}  // namespace
}  // namespace quib::ui
