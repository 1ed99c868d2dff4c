/*
 * Finds a node's neighbours in pre-order, or a node by index or number, following the parent,
 * child and sibling links alone. stepForward and stepBack return their own node where there is no
 * further one, which nextInOrder takes as the sign of a leaf. It then leaves the climb to
 * nextAfterSubtree, while prevInOrder goes the other way through lastDescendant.
 */
#include "traverse.h"

namespace quib::tree {

Node* nthChild(Node* node, int n) {
    Node* p = node->firstChild;
    while (p != nullptr && n != 0) {
        --n;
        p = p->nextSibling;
    }
    return p;
}

Node* stepForward(Node* node) { return node->firstChild != nullptr ? node->firstChild : node; }

Node* stepBack(Node* node) { return node->parent != nullptr ? node->parent : node; }

Node* nextAfterSubtree(Node* node) {
    if (node->nextSibling != nullptr) return node->nextSibling;
    if (node->parent == nullptr) return node->firstChild != nullptr ? node->firstChild : node;
    while (node->parent != nullptr && node->nextSibling == nullptr) node = node->parent;
    return node->nextSibling != nullptr ? node->nextSibling : node;
}

Node* nextInOrder(Node* node) {
    Node* next = stepForward(node);
    return next != node ? next : nextAfterSubtree(node);
}

Node* lastDescendant(Node* node) {
    for (;;) {
        node = lastSibling(node);
        if (node->firstChild == nullptr) return node;
        node = node->firstChild;
    }
}

Node* prevInOrder(Node* node) {
    // lastDescendant also covers following siblings, so it gets the child of s: given s itself, it
    // would run on into this node's own subtree.
    if (Node* s = node->prevSibling)
        return s->firstChild != nullptr ? lastDescendant(s->firstChild) : s;
    if (node->parent != nullptr) return node->parent;
    return node->firstChild != nullptr ? lastDescendant(node->firstChild) : node;
}

// Pre-order from start through its descendants and then its following siblings,
// walked with the links instead of recursion; the walk never climbs above start.
Node* findNodeByNumber(Node* start, int32_t number) {
    if (start == nullptr) return nullptr;
    // Null for a root, so the climb ends there before a link is read through it.
    Node* const top = start->parent;
    Node* n = start;
    for (;;) {
        if (n->number == number) return n;
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n->nextSibling == nullptr) {
            n = n->parent;
            if (n == top) return start;
        }
        n = n->nextSibling;
    }
}

}  // namespace quib::tree
