// Structural editing: recording a move, opening a variation, cutting a subtree into
// the cut buffer, pasting it back and deleting a node. Every operation leaves the
// links consistent and the tree with a single root.
#pragma once

#include "node.h"

namespace quib::tree {

// The subtree taken out by the last cut, owned here until it is pasted.
struct CutBuffer {
    Node* node = nullptr;
    CutBuffer() = default;
    CutBuffer(const CutBuffer&) = delete;
    CutBuffer& operator=(const CutBuffer&) = delete;
    ~CutBuffer() { freeTree(node); }
};

// Where makeMove put the move.
enum class MovePlace : uint8_t {
    NewChild,  // into a new node that became the node's only child, above its former children
    InNode,    // into the node itself, which had no property
};
// Records a move of the colour at (x, y).
MovePlace makeMove(Node* node, board::Colour colour, int x, int y, NodeCounter& counter);
// Records a pass of the colour as makeMove records a move, written B[] or W[].
MovePlace makePass(Node* node, board::Colour colour, NodeCounter& counter);
// Appends a new empty child as the last variation.
void makeVariation(Node* node, NodeCounter& counter);
// Moves the node and its subtree into the buffer, releasing what the buffer held.
void cutTree(Node* node, CutBuffer& buffer);
// Inserts the buffered subtree between the current node and its children; current
// then designates the pasted node. Nothing happens with an empty buffer.
void pasteTree(Node*& current, CutBuffer& buffer);
// Deletes the node, its children taking its place; current then designates the first
// of them. A leaf is emptied of its properties instead, and so is a root with more
// than one child, so that the tree keeps a single root.
void deleteNode(Node*& current);
// deleteNode without releasing: the node taken out of the tree, with its own links as
// they were, or none when it was emptied in place instead.
Node* takeOutNode(Node*& current);

}  // namespace quib::tree
