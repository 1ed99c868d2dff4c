// A record's position as GTP commands: plays where the path can be told as plays, a
// record of its stones for loadsgf where it cannot.
#include "engine/position.h"

#include <gtest/gtest.h>

#include "../support/tree_fixtures.h"
#include "tree/node.h"

namespace quib::engine {
namespace {

// A line of nodes from the root, each written in the record notation.
tree::Node* line(tree::NodeCounter& counter, const std::vector<std::string>& nodes) {
    tree::Node* root = tree::newnode(counter);
    tree::Node* last = root;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        tree::Node* n = i == 0 ? root : tree::newnode(counter);
        if (i > 0) tree::attachChild(last, n);
        fixture::addProps(n, nodes[i]);
        last = n;
    }
    return root;
}

tree::Node* lastOf(tree::Node* n) {
    while (n->firstChild != nullptr) n = n->firstChild;
    return n;
}

TEST(GtpPosition, VerticesSkipIAndCountRowsFromTheBottom) {
    EXPECT_EQ(vertex(0, 0, 19), "A19");
    EXPECT_EQ(vertex(8, 18, 19), "J1");
    EXPECT_EQ(vertex(2, 6, 9), "C3");
    board::Point p;
    ASSERT_TRUE(readVertex("j1", 19, p));
    EXPECT_EQ(p, (board::Point{8, 18}));
    EXPECT_FALSE(readVertex("pass", 19, p));
    EXPECT_FALSE(readVertex("I5", 19, p));
    EXPECT_FALSE(readVertex("K10", 9, p));
    // 25 x 25 is the largest board GTP names; a column beyond has no name.
    EXPECT_EQ(vertex(24, 0, 25), "Z25");
    EXPECT_EQ(vertex(25, 0, 26), "");
    EXPECT_EQ(vertex(51, 51, 52), "");
}

TEST(GtpPosition, SetupAndMovesAsPlays) {
    tree::NodeCounter counter;
    tree::Node* root = line(counter, {"KM[6.5]AB[cc][gg]AW[cg]", "W[ee]", "B[]", "W[ec]"});
    GtpPosition p = positionOf(lastOf(root), 9, board::Colour::Black);
    const std::vector<std::string> expected = {
        "boardsize 9", "clear_board", "komi 6.5",    "play B C7", "play B G3",
        "play W C3",   "play W E5",   "play B pass", "play W E7",
    };
    EXPECT_EQ(p.commands, expected);
    EXPECT_TRUE(p.record.empty());
    tree::freeTree(root);
}

// Stones taken off by setup, or set where a play would take a group, give a record of
// the position as quib shows it; a capture by a move is told as the move.
TEST(GtpPosition, WhatPlaysCannotTellGoesAsARecord) {
    struct Case {
        std::vector<std::string> nodes;
        const char* record;  // empty: told as plays
    };
    const Case cases[] = {
        {{"AB[aa][ba]", "AE[aa]"}, "(;FF[4]GM[1]SZ[5]KM[0]AB[ba]PL[W])\n"},
        {{"AB[ab][ba]", "AW[aa]"}, "(;FF[4]GM[1]SZ[5]KM[0]AB[ab][ba]AW[aa]PL[W])\n"},  // suicide
        {{"AB[aa]", "AW[aa]"}, "(;FF[4]GM[1]SZ[5]KM[0]AW[aa]PL[W])\n"},            // taken point
        {{"AB[ab]AW[aa]", "AB[ba]"}, "(;FF[4]GM[1]SZ[5]KM[0]AB[ab][ba]PL[W])\n"},  // a capture
        {{"AB[ab]AW[aa]", "B[ba]"}, ""},  // the same capture as a move
    };
    for (const Case& c : cases) {
        tree::NodeCounter counter;
        tree::Node* root = line(counter, c.nodes);
        GtpPosition p = positionOf(lastOf(root), 5, board::Colour::White);
        EXPECT_EQ(p.record, c.record) << c.nodes.back();
        if (p.record.empty())
            EXPECT_EQ(p.commands.back(), "play B B5");
        else
            EXPECT_EQ(p.commands, std::vector<std::string>{"komi 0"});
        tree::freeTree(root);
    }
}

}  // namespace
}  // namespace quib::engine
