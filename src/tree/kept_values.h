// Reading the properties that a node keeps as they were read: the value of one by its
// identifier, as text with its escapes undone. The game information of a record (the
// players, the komi, the result) is kept this way in its root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "node.h"

namespace quib::tree {

// The first value of the kept property with this identifier ("PB", "KM"), with each
// backslash taking the character after it literally; none when the node keeps no
// such property. Of two with one identifier the one read first counts.
std::optional<std::string> keptValue(const Node* node, std::string_view id);

// Makes the value, escaped as a record writes it, the only value of the kept
// property with the identifier: the one that keptValue reads is given the value, or
// a new one is added at the end of the node's kept properties.
void setKeptValue(Node* node, std::string_view id, std::string_view value);

// Takes every kept property with the identifier out of the node and releases it;
// false when the node kept none.
bool removeKeptValue(Node* node, std::string_view id);

// True when the root says FF[4]: the record is written back in FF[4]'s terms.
bool declaresModern(const Node* root);

}  // namespace quib::tree
