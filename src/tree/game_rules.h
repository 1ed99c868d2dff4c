// The rules of a record's game, as its root names them (RU), and its handicap (HA).
#pragma once

#include "../board/rules.h"
#include "node.h"

namespace quib::tree {

// The rules that the root of the node's tree names; territory counting and the basic
// ko when it names none that the rule table knows.
board::Rules rulesOf(const Node* node);
// The handicap that the root of the node's tree gives; 0 for none.
int handicapOf(const Node* node);

}  // namespace quib::tree
