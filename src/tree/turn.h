// Who plays next at a node: what a new move, a new variation and the status line take
// as the side to move.
#pragma once

#include "node.h"

namespace quib::tree {

// T_BLACK or T_WHITE: the PL of the node, or of the nearest ancestor with no move
// after it, when there is one; else the other side of the last move on the way to
// the root; at a root with neither, Black, or White after handicap stones (HA of 2
// or more and black setup stones in the root).
PropType sideToMove(const Node* node);

}  // namespace quib::tree
