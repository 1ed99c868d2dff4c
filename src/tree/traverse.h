// Walks over the tree: down the main line, up to the parent, through the tree in
// pre-order (wrapping around at the ends), to a variation by index, and to a node by
// its number. None of them changes the tree, and none recurses.
#pragma once

#include "node.h"

namespace quib::tree {

// The child at index n (0 is firstChild), or none; a negative n gives none.
Node* nthChild(Node* node, int n);
// firstChild, or the node itself at the end of a line.
Node* stepForward(Node* node);
// parent, or the node itself at the root.
Node* stepBack(Node* node);
// The first node after the node's subtree in pre-order, wrapping to the root.
Node* nextAfterSubtree(Node* node);
// The next node in pre-order; after the last one, the root.
Node* nextInOrder(Node* node);
// The last node in pre-order of the subtrees of the node and its following siblings.
Node* lastDescendant(Node* node);
// The previous node in pre-order; before the root, the last node of the tree.
Node* prevInOrder(Node* node);
// The first node in pre-order from start (its descendants, then its following
// siblings) with the number; start itself when none has it.
Node* findNodeByNumber(Node* start, int32_t number);

}  // namespace quib::tree
