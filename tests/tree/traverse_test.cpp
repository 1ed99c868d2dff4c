#include "tree/traverse.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quib::tree {
namespace {

// Root R with the children S and T, S with the child U: pre-order R, S, U, T.
class RsutTree : public ::testing::Test {
protected:
    RsutTree() {
        attachChild(r, s);
        attachChild(r, t);
        attachChild(s, u);
    }
    ~RsutTree() override { freeTree(r); }

    NodeCounter counter;
    Node* r = newnode(counter);
    Node* s = newnode(counter);
    Node* t = newnode(counter);
    Node* u = newnode(counter);
};

TEST_F(RsutTree, PreOrderStepsWrapAroundAtBothEnds) {
    const std::pair<Node*, Node*> next[] = {{r, s}, {s, u}, {u, t}, {t, r}};
    for (auto [from, to] : next) {
        EXPECT_EQ(nextInOrder(from), to) << from->number;
        EXPECT_EQ(prevInOrder(to), from) << to->number;
    }
}

TEST_F(RsutTree, StepsDownAndUpStopAtTheEnds) {
    EXPECT_EQ(stepForward(r), s);
    EXPECT_EQ(stepForward(s), u);
    EXPECT_EQ(stepForward(u), u);
    EXPECT_EQ(stepForward(t), t);
    EXPECT_EQ(stepBack(u), s);
    EXPECT_EQ(stepBack(t), r);
    EXPECT_EQ(stepBack(r), r);
}

TEST_F(RsutTree, NthChildCountsFromTheFirstChild) {
    EXPECT_EQ(nthChild(r, 0), s);
    EXPECT_EQ(nthChild(r, 1), t);
    EXPECT_EQ(nthChild(r, 2), nullptr);
    EXPECT_EQ(nthChild(r, -1), nullptr);
    EXPECT_EQ(nthChild(s, 0), u);
    EXPECT_EQ(nthChild(t, 0), nullptr);
}

TEST_F(RsutTree, SubtreeEndsAndLastDescendants) {
    EXPECT_EQ(nextAfterSubtree(s), t);
    EXPECT_EQ(nextAfterSubtree(u), t);
    EXPECT_EQ(nextAfterSubtree(t), r);
    EXPECT_EQ(nextAfterSubtree(r), s);  // the root's subtree is the whole tree
    EXPECT_EQ(lastDescendant(s), t);    // the chain from S ends at T, which has no child
    EXPECT_EQ(lastDescendant(u), u);
    EXPECT_EQ(lastDescendant(r), t);
    // A first child's predecessor is its parent, even beside other children.
    EXPECT_EQ(prevInOrder(s), r);
}

TEST_F(RsutTree, FindNodeByNumberSearchesDescendantsThenFollowingSiblings) {
    for (Node* n : {r, s, t, u}) EXPECT_EQ(findNodeByNumber(r, n->number), n);
    EXPECT_EQ(findNodeByNumber(r, 99), r);         // no such number: the start node
    EXPECT_EQ(findNodeByNumber(s, t->number), t);  // a following sibling of the start
    EXPECT_EQ(findNodeByNumber(t, s->number), t);  // never a previous sibling
    EXPECT_EQ(findNodeByNumber(u, t->number), u);  // never above the start
    EXPECT_EQ(findNodeByNumber(s, r->number), s);
    EXPECT_EQ(findNodeByNumber(nullptr, 0), nullptr);
    // Two nodes of one number (after a paste): the first in pre-order wins.
    t->number = u->number;
    EXPECT_EQ(findNodeByNumber(r, u->number), u);
    EXPECT_EQ(findNodeByNumber(t, u->number), t);
}

TEST(OneNodeTree, EveryWalkStaysOnTheNode) {
    NodeCounter counter;
    Node* root = newnode(counter);
    EXPECT_EQ(stepForward(root), root);
    EXPECT_EQ(stepBack(root), root);
    EXPECT_EQ(nextInOrder(root), root);
    EXPECT_EQ(prevInOrder(root), root);
    EXPECT_EQ(nextAfterSubtree(root), root);
    EXPECT_EQ(lastDescendant(root), root);
    EXPECT_EQ(nthChild(root, 0), nullptr);
    EXPECT_EQ(findNodeByNumber(root, root->number), root);
    EXPECT_EQ(findNodeByNumber(root, root->number + 1), root);
    freeTree(root);
}

// Nodes with several top-level nodes (no single root): the walks follow their rules
// but no longer form one cycle.
TEST(SeveralTopNodes, WalksEndInsideTheFirstAndLastSubtrees) {
    NodeCounter counter;
    Node* a = newnode(counter);
    Node* a1 = newnode(counter);
    Node* b = newnode(counter);
    Node* b1 = newnode(counter);
    attachChild(a, a1);
    attachChild(b, b1);
    a->nextSibling = b;
    b->prevSibling = a;
    EXPECT_EQ(nextInOrder(a1), b);
    EXPECT_EQ(nextInOrder(b1), b);  // the last node leads to the last top node
    EXPECT_EQ(prevInOrder(a), a1);  // and the first top node stays in its subtree
    EXPECT_EQ(prevInOrder(b), a1);
    EXPECT_EQ(findNodeByNumber(a, b1->number), b1);
    freeTree(a);
}

// Variations nested 100,000 deep: each node's first child is a leaf, its second the
// next level. No walk recurses, so each comes back from the bottom.
TEST(DeepTree, WalksLoopThroughAHundredThousandLevels) {
    NodeCounter counter;
    Node* root = newnode(counter);
    Node* level = root;
    std::vector<Node*> leaves;
    for (int i = 0; i < 100000; ++i) {
        Node* leaf = newnode(counter);
        Node* deeper = newnode(counter);
        attachChild(level, leaf);
        attachChild(level, deeper);
        leaves.push_back(leaf);
        level = deeper;
    }
    Node* last = level;  // the deepest node is the last in pre-order
    EXPECT_EQ(prevInOrder(root), last);
    EXPECT_EQ(nextInOrder(last), root);
    EXPECT_EQ(nextAfterSubtree(last), root);
    EXPECT_EQ(prevInOrder(last), leaves.back());
    EXPECT_EQ(lastDescendant(root->firstChild), last);
    EXPECT_EQ(findNodeByNumber(root, last->number), last);
    EXPECT_EQ(findNodeByNumber(root, -5), root);
    // A pre-order walk visits every node once and comes back to the root.
    int steps = 0;
    Node* n = root;
    do {
        n = nextInOrder(n);
        ++steps;
    } while (n != root && steps <= 200001);
    EXPECT_EQ(steps, 200001);
    freeTree(root);
}

}  // namespace
}  // namespace quib::tree
