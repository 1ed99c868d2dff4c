// The side to move at a node: PL, the last move on the way to the root, handicap.
#include "tree/turn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../record/record_testing.h"

namespace quib::tree {
namespace {

TEST(SideToMove, FollowsPlThenTheLastMoveThenTheHandicap) {
    struct Case {
        const char* what;
        std::string record;
        int depth;  // the node asked about, along the first line
        PropType side;
    };
    const std::vector<Case> cases = {
        {"an empty root: Black", "(;FF[4])", 0, T_BLACK},
        {"PL at the root", "(;FF[4]PL[W])", 0, T_WHITE},
        {"PL without FF[4] counts too", "(;PL[W])", 0, T_WHITE},
        {"after a black move", "(;B[aa];W[bb];B[cc])", 2, T_WHITE},
        {"after a white move", "(;B[aa];W[bb])", 1, T_BLACK},
        {"a setup node after a move", "(;B[aa];AB[cc])", 1, T_WHITE},
        {"PL of a setup node below a move", "(;B[aa];AB[cc]PL[B])", 1, T_BLACK},
        {"PL of an ancestor without a later move", "(;PL[W];AB[cc];AE[cc])", 2, T_WHITE},
        {"a move after PL wins", "(;PL[W];W[aa])", 1, T_BLACK},
        {"handicap stones", "(;HA[2]AB[dd][pp])", 0, T_WHITE},
        {"HA without stones", "(;HA[2])", 0, T_BLACK},
        {"stones without HA", "(;AB[dd][pp])", 0, T_BLACK},
        {"HA 1 is no handicap", "(;HA[1]AB[dd])", 0, T_BLACK},
        {"a pass is a move", "(;B[];AB[cc])", 1, T_WHITE},
        // The replay plays a node's list from its head: the first one read comes last.
        {"of two moves in a node the last played", "(;W[aa]B[bb])", 0, T_BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board::GameState game;
        NodeCounter counter;
        Node* root = record::testing::readText(c.record, game, counter);
        ASSERT_NE(root, nullptr);
        Node* node = root;
        for (int i = 0; i < c.depth; ++i) node = node->firstChild;
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(sideToMove(node), c.side);
        freeTree(root);
    }
}

}  // namespace
}  // namespace quib::tree
