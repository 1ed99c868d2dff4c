// Walks over the whole tree in the order of the comment keys, for the comment keys and
// the text search: from a node on to the next one that a test takes, wrapping around
// the ends of the tree, and the words that say where a walk ended.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "../record/charset.h"
#include "../tree/node.h"

namespace quib::control {

struct Found {
    tree::Node* node;
    // The walk went past the end of the tree (or, backwards, its root) to find it.
    bool wrapped;
};

// The first node after start in pre-order (before it, when forward is false) that
// the test takes, wrapping around the tree; none when no other node is taken.
std::optional<Found> findInOrder(tree::Node* start, bool forward,
                                 const std::function<bool(const tree::Node*)>& takes);

// True when the node's comment or name holds the text, compared as the characters of
// the record's charset, ASCII letters without case.
bool holdsText(const tree::Node* node, const std::u32string& text, const record::Charset& charset);
// The characters of a text typed in the terminal's charset (UTF-8 or code page 437),
// ASCII letters in lower case, as holdsText compares them.
std::u32string searchKey(const std::string& typed, const record::Charset& charset);

// The node of the line through current that holds its move number moves: counted
// along its path from the root, then on along the first children below it; the root
// for 0, none when the line holds fewer moves.
tree::Node* findMove(tree::Node* current, long long moves);

}  // namespace quib::control
