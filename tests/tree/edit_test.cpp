// Structural and annotation editing of the tree.
#include <gtest/gtest.h>

#include "tree/annotate.h"
#include "tree/edit.h"
#include "tree/traverse.h"

namespace quib::tree {
namespace {

// Checks the link invariants of the whole tree below root.
void expectWellFormed(Node* root) {
    ASSERT_EQ(root->parent, nullptr);
    ASSERT_EQ(root->nextSibling, nullptr);
    ASSERT_EQ(root->prevSibling, nullptr);
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        Node* prev = nullptr;
        for (Node* c = n->firstChild; c != nullptr; c = c->nextSibling) {
            EXPECT_EQ(c->parent, n);
            EXPECT_EQ(c->prevSibling, prev);
            prev = c;
            stack.push_back(c);
        }
    }
}

class EditTest : public ::testing::Test {
protected:
    ~EditTest() override { freeTree(root); }
    Node* child(Node* parent) {
        Node* n = newnode(counter);
        attachChild(parent, n);
        return n;
    }
    NodeCounter counter;
    Node* root = newnode(counter);
    CutBuffer buffer;
};

TEST_F(EditTest, MoveOnAnEmptyNodeGoesIntoIt) {
    EXPECT_EQ(makeMove(root, T_BLACK, 3, 3, counter), 1);
    EXPECT_EQ(root->number, 0);
    ASSERT_NE(findProp(root, T_BLACK), nullptr);
    EXPECT_NE(board::pointSetHas(3, 3, findProp(root, T_BLACK)->points()), 0);
    EXPECT_EQ(root->firstChild, nullptr);
}

TEST_F(EditTest, MoveOnANodeWithChildrenGoesAboveThem) {
    makeMove(root, T_BLACK, 3, 3, counter);
    Node* a = child(root);
    Node* b = child(root);
    EXPECT_EQ(makeMove(root, T_WHITE, 4, 4, counter), 0);
    Node* m = root->firstChild;
    EXPECT_EQ(m->number, 3);
    EXPECT_EQ(m->nextSibling, nullptr);
    EXPECT_EQ(m->firstChild, a);
    EXPECT_EQ(a->nextSibling, b);
    EXPECT_EQ(b->parent, m);
    EXPECT_NE(findProp(m, T_WHITE), nullptr);
    expectWellFormed(root);
}

TEST_F(EditTest, VariationsAreAppendedLast) {
    makeVariation(root, counter);
    makeVariation(root, counter);
    makeVariation(root, counter);
    EXPECT_EQ(countChildren(root), 3);
    EXPECT_EQ(nthChild(root, 2)->number, 3);
    expectWellFormed(root);
}

TEST_F(EditTest, CutLinksTheNeighboursAndASecondCutReleasesTheFirst) {
    Node* a = child(root);
    Node* b = child(root);
    Node* c = child(root);
    cutTree(b, buffer);
    EXPECT_EQ(a->nextSibling, c);
    EXPECT_EQ(c->prevSibling, a);
    EXPECT_EQ(buffer.node, b);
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
    Node* cur = root;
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

TEST_F(EditTest, DeleteLetsTheChildrenTakeTheNodesPlace) {
    Node* p = child(root);
    Node* n = child(root);
    Node* q = child(root);
    Node* u = child(n);
    Node* v = child(n);
    Node* cur = n;
    deleteNode(cur);
    EXPECT_EQ(cur, u);
    EXPECT_EQ(p->nextSibling, u);
    EXPECT_EQ(u->nextSibling, v);
    EXPECT_EQ(v->nextSibling, q);
    EXPECT_EQ(q->prevSibling, v);
    EXPECT_EQ(u->parent, root);
    expectWellFormed(root);
}

TEST_F(EditTest, DeleteOfALeafOrOfARootWithVariationsEmptiesIt) {
    Node* leaf = child(root);
    makeMove(leaf, T_BLACK, 1, 1, counter);
    Node* cur = leaf;
    deleteNode(cur);
    EXPECT_EQ(cur, leaf);
    EXPECT_EQ(leaf->properties, nullptr);
    child(root);
    makeMove(root, T_BLACK, 2, 2, counter);  // the root had no property: the move goes into it
    makeVariation(root, counter);
    cur = root;
    deleteNode(cur);  // two children could not both become the root
    EXPECT_EQ(cur, root);
    EXPECT_EQ(root->properties, nullptr);
    EXPECT_EQ(countChildren(root), 3);
    expectWellFormed(root);
}

TEST_F(EditTest, LettersKeepTheirOrderAndAreRefusedPastTwelve) {
    EXPECT_EQ(markStone(root, T_LETTER, 1, 1), 1);
    EXPECT_EQ(markStone(root, T_LETTER, 2, 2), 1);
    EXPECT_EQ(markStone(root, T_LETTER, 3, 3), 1);
    EXPECT_EQ(markStone(root, T_LETTER, 1, 1), 2);  // removing P: Q becomes a, R b
    const board::PointList& l = findProp(root, T_LETTER)->list();
    EXPECT_EQ(l.points[0], (board::Point{2, 2}));
    EXPECT_EQ(l.points[1], (board::Point{3, 3}));
    EXPECT_EQ(l.size(), 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(markStone(root, T_LETTER, 10, i), 1);
    EXPECT_EQ(l.size(), 12);
    EXPECT_EQ(markStone(root, T_LETTER, 18, 18), 0);
    EXPECT_EQ(markStone(root, T_LETTER, 2, 2), 2);
    EXPECT_EQ(l.size(), 11);
    EXPECT_EQ(markStone(root, T_LETTER, 18, 18), 1);
    EXPECT_EQ(l.points[11], (board::Point{18, 18}));
}

TEST_F(EditTest, MarkingTwiceRemovesTheMarkAndItsProperty) {
    EXPECT_EQ(markStone(root, T_MARK, 4, 4), 1);
    EXPECT_EQ(markStone(root, T_MARK, 4, 4), 2);
    EXPECT_EQ(findProp(root, T_MARK), nullptr);
}

TEST_F(EditTest, LettersAndMarksClearEachOther) {
    makeMove(root, T_BLACK, 5, 5, counter);
    markStone(root, T_MARK, 5, 5);  // a mark on the move leaves the move
    EXPECT_NE(board::pointSetHas(5, 5, findProp(root, T_BLACK)->points()), 0);
    markStone(root, T_LETTER, 5, 5);  // a letter clears the mark and the move's point
    EXPECT_EQ(findProp(root, T_MARK)->list().size(), 0);
    EXPECT_EQ(board::pointSetHas(5, 5, findProp(root, T_BLACK)->points()), 0);
    markStone(root, T_MARK, 5, 5);  // a mark clears the letter
    EXPECT_EQ(findProp(root, T_LETTER)->list().size(), 0);
}

TEST_F(EditTest, SetupStonesAreOfOneKindPerPoint) {
    markStone(root, T_MARK, 6, 6);
    addStone(root, T_ADDWHITE, 6, 6);
    addStone(root, T_ADDBLACK, 6, 6);
    EXPECT_NE(board::pointSetHas(6, 6, findProp(root, T_ADDBLACK)->points()), 0);
    EXPECT_EQ(board::pointSetHas(6, 6, findProp(root, T_ADDWHITE)->points()), 0);
    EXPECT_EQ(findProp(root, T_MARK)->list().size(), 0);
    addStone(root, T_ADDEMPTY, 6, 6);
    EXPECT_EQ(board::pointSetHas(6, 6, findProp(root, T_ADDBLACK)->points()), 0);
    EXPECT_NE(board::pointSetHas(6, 6, findProp(root, T_ADDEMPTY)->points()), 0);
}

TEST_F(EditTest, SetCommentReplacesTheText) {
    setComment(root, "one");
    setComment(root, "two");
    EXPECT_EQ(findProp(root, T_COMMENT)->text(), "two");
    EXPECT_EQ(findProp(root, T_COMMENT)->next, nullptr);
}

}  // namespace
}  // namespace quib::tree
