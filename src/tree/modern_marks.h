// The letter and mark commands in an FF[4] record: they place and remove labels (LB)
// and crosses (MA) in the node's kept markup, which the board draws as it draws all
// FF[4] markup, rather than the L and M lists of older records. One LB and one MA
// property a node: a value is added to the one there, and a property left without
// values goes.
#pragma once

#include "annotate.h"
#include "markup.h"
#include "node.h"

namespace quib::tree {

// The number of letters a node may label its points with, "a" to "l".
inline constexpr int kModernLetters = 12;

// Removes the label (kind Label) or the cross (kind Cross) at (x, y), or else puts one
// there: a label with the first letter of "a" to "l" that no label of the node has
// (none when all twelve are used), and in place of a cross at the point (and a cross
// in place of a label). A point within a compressed list "[aa:cc]" is left alone.
MarkChange toggleModernMark(Node* node, MarkupKind kind, int x, int y);

}  // namespace quib::tree
