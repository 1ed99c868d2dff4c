// Shortcuts for the two walks that cross a whole line: to the end of a line and to
// a node by its number. On a line of a million moves each walk touches every node;
// the shortcuts remember what earlier walks found, so that the same key costs about
// as much there as on a short game. They hold node addresses, so whoever changes
// the tree forgets them first (forget); what they answer is always what the plain
// walks of traverse.h answer.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "node.h"

namespace quib::tree {

class Shortcuts {
public:
    // The last node down the firstChild links from the node (the node itself at the
    // end of a line).
    Node* endOfLine(Node* node);
    // findNodeByNumber(root, number), answered from a table of the tree's numbers
    // made at the first search.
    Node* findByNumber(Node* root, int32_t number);
    // Forgets all: to be called whenever the tree changes or is given up.
    void forget();

    // Of the nodes of a line, those whose number is a multiple of this remember the
    // end of their line.
    static constexpr int32_t kEndSpacing = 64;

private:
    void numberTree(Node* root);

    std::unordered_map<const Node*, Node*> ends_;
    std::vector<Node*> byNumber_;  // the first node in pre-order with each number
    Node* numbered_ = nullptr;     // the root byNumber_ was made for; none when unmade
    bool sparse_ = false;          // numbers too far apart for a table: plain search
};

}  // namespace quib::tree
