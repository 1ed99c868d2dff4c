// Structural editing of the tree: moves, variations, cut, paste and delete.
#include <gtest/gtest.h>

#include "tree/edit.h"
#include "tree/traverse.h"

namespace quib::tree {
namespace {

// Checks the link invariants of the whole tree below root.
void expectWellFormed(Node* root) {
    // A failed ASSERT leaves this helper only; the test that called it goes on, so the later
    // checks of that test still run.
    ASSERT_EQ(root->parent, nullptr);
    ASSERT_EQ(root->nextSibling, nullptr);
    ASSERT_EQ(root->prevSibling, nullptr);
    // An explicit stack takes the place of recursion, so the depth of a tree does not load the
    // call stack. The order of the visit does not matter, as each node's children are checked on
    // their own.
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Null at first, so the first child must have no prevSibling; each later child must point
        // back to the one the nextSibling walk has just left.
        Node* prev = nullptr;
        for (Node* c = n->firstChild; c != nullptr; c = c->nextSibling) {
            EXPECT_EQ(c->parent, n);
            EXPECT_EQ(c->prevSibling, prev);
            prev = c;
            stack.push_back(c);
        }
    }
}

// Each test starts with a fresh root numbered 0, its own counter and an empty buffer, so node
// numbers follow from the order of creation within the test.
class EditTest : public ::testing::Test {
protected:
    // Frees whatever root names at the end, so a test that deletes the root or gives it away must
    // set root anew. It may be null here. The buffer is destroyed after this body and releases
    // what it still holds.
    ~EditTest() override { freeTree(root); }
    // Appends as the last child: calls on one parent give siblings in the order of the calls,
    // which the link checks below rely on.
    Node* child(Node* parent) {
        Node* n = newnode(counter);
        attachChild(parent, n);
        return n;
    }
    // Must stay declared before root: members are initialised in order of declaration, and root's
    // initialiser takes its number from here.
    NodeCounter counter;
    Node* root = newnode(counter);
    CutBuffer buffer;
};

TEST_F(EditTest, MoveOnAnEmptyNodeGoesIntoIt) {
    EXPECT_EQ(makeMove(root, board::Colour::Black, 3, 3, counter), MovePlace::InNode);
    EXPECT_EQ(root->number, 0);
    ASSERT_NE(findProp(root, T_BLACK), nullptr);
    EXPECT_NE(board::pointSetHas(3, 3, findProp(root, T_BLACK)->points()), 0);
    EXPECT_EQ(root->firstChild, nullptr);
}

// A pass is placed as a move is: into an empty node, else into a new node above the
// node's children. It holds no point.
TEST_F(EditTest, PassIsPlacedAsAMoveIs) {
    EXPECT_EQ(makePass(root, board::Colour::Black, counter), MovePlace::InNode);
    const Property* pass = findProp(root, T_BLACK);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->pass, Pass::Empty);
    EXPECT_EQ(pass->points(), board::PointSet{});
    // The root now holds the black pass and a child, so the white pass needs a new node, and a
    // shows what becomes of the children: root, a turns into root, m, a.
    Node* a = child(root);
    EXPECT_EQ(makePass(root, board::Colour::White, counter), MovePlace::NewChild);
    Node* m = root->firstChild;
    EXPECT_EQ(m->firstChild, a);
    EXPECT_EQ(a->parent, m);
    ASSERT_NE(findProp(m, T_WHITE), nullptr);
    EXPECT_EQ(findProp(m, T_WHITE)->pass, Pass::Empty);
    expectWellFormed(root);
}

TEST_F(EditTest, MoveOnANodeWithChildrenGoesAboveThem) {
    makeMove(root, board::Colour::Black, 3, 3, counter);
    Node* a = child(root);
    Node* b = child(root);
    EXPECT_EQ(makeMove(root, board::Colour::White, 4, 4, counter), MovePlace::NewChild);
    Node* m = root->firstChild;
    // The root is 0, a is 1 and b is 2, so the new node gets 3 although it stands above them:
    // numbers tell the order of creation, not the depth.
    EXPECT_EQ(m->number, 3);
    EXPECT_EQ(m->nextSibling, nullptr);
    EXPECT_EQ(m->firstChild, a);
    EXPECT_EQ(a->nextSibling, b);
    EXPECT_EQ(b->parent, m);
    EXPECT_NE(findProp(m, T_WHITE), nullptr);
    expectWellFormed(root);
}

TEST_F(EditTest, VariationsAreAppendedLast) {
    makeVariation(root, counter);  // a leaf gets one empty child
    EXPECT_EQ(countChildren(root), 1);
    EXPECT_EQ(root->firstChild->properties, nullptr);
    makeVariation(root, counter);
    makeVariation(root, counter);
    EXPECT_EQ(countChildren(root), 3);
    EXPECT_EQ(nthChild(root, 2)->number, 3);
    EXPECT_EQ(nthChild(root, 2)->firstChild, nullptr);
    expectWellFormed(root);
}

TEST_F(EditTest, AMoveFillsAnEmptyVariation) {
    makeMove(root, board::Colour::Black, 3, 3, counter);
    // With this child the root is no leaf, so the variation made next becomes the second child,
    // index 1.
    child(root);
    makeVariation(root, counter);
    Node* v = nthChild(root, 1);
    EXPECT_EQ(makeMove(v, board::Colour::White, 4, 4, counter), MovePlace::InNode);
    EXPECT_EQ(v->firstChild, nullptr);
    ASSERT_NE(findProp(v, T_WHITE), nullptr);
    EXPECT_EQ(counter.nextNodeNumber, 3);  // no node was made
}

TEST_F(EditTest, CutLinksTheNeighboursAndASecondCutReleasesTheFirst) {
    Node* a = child(root);
    Node* b = child(root);
    Node* c = child(root);
    cutTree(b, buffer);
    EXPECT_EQ(a->nextSibling, c);
    EXPECT_EQ(c->prevSibling, a);
    EXPECT_EQ(buffer.node, b);
    // a was the first child, so this cut must also move root->firstChild on to c.
    cutTree(a, buffer);  // b is released (the sanitizers see any leak)
    EXPECT_EQ(root->firstChild, c);
    EXPECT_EQ(c->prevSibling, nullptr);
    expectWellFormed(root);
}

TEST_F(EditTest, PasteInsertsTheBufferAboveTheChildren) {
    Node* a = child(root);
    Node* x = child(a);
    Node* y = child(x);  // the buffer's main line ends at y
    cutTree(a, buffer);
    Node* p = child(root);
    Node* q = child(root);
    // pasteTree moves the pointer it is given to the pasted node, so a copy is passed and root
    // keeps naming the top.
    Node* cur = root;
    // Before: the root has p and q, the buffer a, x, y in a line. After: root, a, x, y, with p and
    // q below y.
    pasteTree(cur, buffer);
    EXPECT_EQ(cur, a);
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(a->nextSibling, nullptr);
    EXPECT_EQ(y->firstChild, p);
    EXPECT_EQ(p->nextSibling, q);
    EXPECT_EQ(q->parent, y);
    EXPECT_EQ(buffer.node, nullptr);
    pasteTree(cur, buffer);  // a second paste does nothing
    EXPECT_EQ(cur, a);
    expectWellFormed(root);
}

TEST_F(EditTest, CutOfTheRootTakesTheWholeTree) {
    Node* a = child(root);
    cutTree(root, buffer);
    EXPECT_EQ(buffer.node, root);
    EXPECT_EQ(root->firstChild, a);  // the subtree goes with it unchanged
    EXPECT_EQ(a->parent, root);
    // Otherwise the destructor would free the same nodes that the buffer releases.
    root = nullptr;  // the buffer owns it now
}

TEST_F(EditTest, PasteOnALeafHangsTheBufferBelowIt) {
    Node* a = child(root);
    Node* b = child(a);
    Node* leaf = child(root);
    cutTree(a, buffer);
    Node* cur = leaf;
    pasteTree(cur, buffer);
    EXPECT_EQ(cur, a);
    EXPECT_EQ(leaf->firstChild, a);
    EXPECT_EQ(a->parent, leaf);
    EXPECT_EQ(a->firstChild, b);
    EXPECT_EQ(b->firstChild, nullptr);
    EXPECT_EQ(root->firstChild, leaf);
    expectWellFormed(root);
}

TEST_F(EditTest, PasteWithAnEmptyBufferDoesNothing) {
    Node* a = child(root);
    Node* cur = root;
    pasteTree(cur, buffer);
    EXPECT_EQ(cur, root);
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(a->firstChild, nullptr);
}

TEST_F(EditTest, DeleteLetsTheChildrenTakeTheNodesPlace) {
    Node* p = child(root);
    Node* n = child(root);
    Node* q = child(root);
    Node* u = child(n);
    Node* v = child(n);
    Node* cur = n;
    // The children are spliced in where n stood: p, n, q becomes p, u, v, q, and cur goes to the
    // first of them.
    deleteNode(cur);
    EXPECT_EQ(cur, u);
    EXPECT_EQ(p->nextSibling, u);
    EXPECT_EQ(u->nextSibling, v);
    EXPECT_EQ(v->nextSibling, q);
    EXPECT_EQ(q->prevSibling, v);
    EXPECT_EQ(u->parent, root);
    expectWellFormed(root);
}

TEST_F(EditTest, DeleteOfAFirstChildMakesItsChildTheFirst) {
    Node* n = child(root);
    Node* q = child(root);
    Node* u = child(n);
    Node* w = child(u);
    Node* cur = n;
    // There is no previous sibling to relink, so the parent's firstChild has to change instead.
    deleteNode(cur);
    EXPECT_EQ(cur, u);
    EXPECT_EQ(root->firstChild, u);
    EXPECT_EQ(u->prevSibling, nullptr);
    EXPECT_EQ(u->nextSibling, q);
    EXPECT_EQ(q->prevSibling, u);
    EXPECT_EQ(u->firstChild, w);
    expectWellFormed(root);
}

TEST_F(EditTest, DeleteOfARootWithOneChildMakesTheChildTheRoot) {
    Node* a = child(root);
    Node* b = child(a);
    Node* cur = root;
    deleteNode(cur);
    EXPECT_EQ(cur, a);
    // Until here root still names the deleted node; it must be set before the check below and the
    // destructor read it.
    root = a;
    EXPECT_EQ(a->firstChild, b);
    expectWellFormed(root);
}

TEST_F(EditTest, DeleteOfALeafOrOfARootWithVariationsEmptiesIt) {
    Node* leaf = child(root);
    makeMove(leaf, board::Colour::Black, 1, 1, counter);
    Node* cur = leaf;
    // A leaf has no child to take its place, so it stays in the tree and loses its properties
    // only.
    deleteNode(cur);
    EXPECT_EQ(cur, leaf);
    EXPECT_EQ(leaf->properties, nullptr);
    deleteNode(cur);  // again: the same
    EXPECT_EQ(cur, leaf);
    EXPECT_EQ(leaf->properties, nullptr);
    EXPECT_EQ(countChildren(root), 1);
    child(root);
    makeMove(root, board::Colour::Black, 2, 2,
             counter);  // the root had no property: the move goes into it
    makeVariation(root, counter);
    cur = root;
    deleteNode(cur);  // two children could not both become the root
    EXPECT_EQ(cur, root);
    EXPECT_EQ(root->properties, nullptr);
    // The leaf, the second child and the variation all remain; had the move made a new node, the
    // root would have two children here.
    EXPECT_EQ(countChildren(root), 3);
    expectWellFormed(root);
}

}  // namespace
}  // namespace quib::tree
