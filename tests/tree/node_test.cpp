/*
 * Checks node numbering, property lookup, child links and the release of whole trees. Each test
 * makes its own counter, so its numbers start at 0 whatever ran before. Nodes that were never
 * linked are released one by one, while linked ones go together through their root.
 */
#include "tree/node.h"

#include <gtest/gtest.h>

#include "tree/traverse.h"

namespace quib::tree {
namespace {

TEST(Node, NumbersFollowCreationAndRestartAfterReset) {
    NodeCounter counter;
    Node* a = newnode(counter);
    Node* b = newnode(counter);
    EXPECT_EQ(a->number, 0);
    EXPECT_EQ(b->number, 1);
    freeNode(a);
    Node* c = newnode(counter);
    EXPECT_EQ(c->number, 2);  // freeing does not lower the counter
    // The reset comes while b and c still hold 1 and 2, so numbers are unique only between resets.
    resetNodeNumbers(counter);
    Node* d = newnode(counter);
    EXPECT_EQ(d->number, 0);
    freeNode(b);
    freeNode(c);
    freeNode(d);
}

TEST(Node, FindPropGivesTheOneAddedLast) {
    NodeCounter counter;
    Node* n = newnode(counter);
    EXPECT_EQ(findProp(n, T_COMMENT), nullptr);
    Property* first = newProperty(T_COMMENT);
    first->text() = "first";
    pushProp(n, first);
    pushProp(n, newProperty(T_BLACK));
    Property* second = newProperty(T_COMMENT);
    second->text() = "second";
    pushProp(n, second);
    // Each push goes to the head: the list is now second, T_BLACK, first, and a search from the
    // head meets second before first.
    EXPECT_EQ(n->properties, second);
    EXPECT_EQ(findProp(n, T_COMMENT)->text(), "second");
    EXPECT_EQ(findProp(n, T_MARK), nullptr);
    freeNode(n);
}

TEST(Node, AttachChildAppendsAndLinksBothWays) {
    NodeCounter counter;
    Node* root = newnode(counter);
    Node* lone = newnode(counter);
    // A null parent is accepted and leaves the node a root, so lone needs its own freeTree below.
    attachChild(nullptr, lone);
    EXPECT_EQ(lone->parent, nullptr);
    Node* a = newnode(counter);
    Node* b = newnode(counter);
    Node* c = newnode(counter);
    attachChild(root, a);
    attachChild(root, b);
    attachChild(root, c);
    EXPECT_EQ(countChildren(root), 3);
    EXPECT_EQ(countChildren(a), 0);
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(a->nextSibling, b);
    EXPECT_EQ(b->prevSibling, a);
    EXPECT_EQ(b->nextSibling, c);
    EXPECT_EQ(c->prevSibling, b);
    EXPECT_EQ(c->parent, root);
    EXPECT_EQ(lastSibling(a), c);
    freeTree(root);
    freeTree(lone);
    freeTree(nullptr);
}

// A line far deeper than any stack could hold in recursion is freed by the loop.
TEST(Node, FreeTreeReleasesAMillionNodeLine) {
    NodeCounter counter;
    Node* root = newnode(counter);
    Node* last = root;
    for (int i = 0; i < 1000000; ++i) {
        Node* n = newnode(counter);
        Property* p = newProperty(i % 2 ? T_WHITE : T_BLACK);
        // Both coordinates stay within 0 to 18; i = 20 gives (1, 1).
        p->addPoint(i % 19, (i / 19) % 19);
        pushProp(n, p);
        attachChild(last, n);
        last = n;
    }
    // The root took number 0, so pass i makes node i + 1 and the last is 1000000.
    EXPECT_EQ(findNodeByNumber(root, 1000000), last);
    freeTree(root);  // AddressSanitizer reports any leak or double free
}

}  // namespace
}  // namespace quib::tree
