// The history of changes to the tree, for undo and redo. Each change is kept as what
// it did, never as a copy of the tree: the property list of the one node it changed
// (a copy of the list before; the lists swap places on undo and redo), or the links
// of the nodes it moved, with the nodes it took out of the tree kept, not released,
// and the cut buffer's subtree that a cut replaced. The node counter and the root
// before and after go with each change, so that after an undo the tree, the cut
// buffer and the numbers that new nodes get are as if the change had never been
// made. Undo and redo cost what the change cost; what the history holds is released
// with loops when it drops a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "edit.h"
#include "node.h"

namespace quib::tree {

// Where the player stood before or after a change: the node shown, the board cursor
// and the side to move. The history gives it back on undo and redo.
struct Place {
    Node* node = nullptr;
    int16_t cursorX = 0, cursorY = 0;
    board::Colour toMove = board::Colour::Black;
};

class History {
public:
    // The history of the tree under root, whose cut buffer and node counter are part
    // of every change; so is the board size, when one is given (a record without
    // moves may change it).
    History(Node*& root, CutBuffer& buffer, NodeCounter& counter, int16_t* boardSize = nullptr);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // A change is recorded between begin and commit, with at most one of the
    // operations below between them; a change that changes nothing is not kept.
    void begin(const Place& before);
    // The node's properties are about to change (a mark, a letter, a setup stone, the
    // name or the comment): a copy of them is kept. The change itself is made by the
    // caller.
    void noteProperties(Node* node);
    // makeMove and makePass of edit.h, recorded.
    MovePlace makeMove(Node* node, board::Colour colour, int x, int y);
    MovePlace makePass(Node* node, board::Colour colour);
    // makeVariation of edit.h, recorded.
    void makeVariation(Node* node);
    // cutTree of edit.h, recorded; what the buffer held is kept, not released. A cut
    // of the root leaves a new empty root, numbered from 0 again.
    void cutTree(Node* node);
    // pasteTree of edit.h, recorded.
    void pasteTree(Node*& current);
    // deleteNode of edit.h, recorded; a deleted root gives the root reference to the
    // node that takes its place.
    void deleteNode(Node*& current);
    // Ends the change begun; it is kept when it changed the tree, and then the
    // changes undone before it are dropped. True when it was kept.
    bool commit(const Place& after);

    // Takes back the last change kept: the place from before it, or none when there
    // is nothing to undo.
    std::optional<Place> undo();
    // Makes the last change undone again: the place after it, or none.
    std::optional<Place> redo();
    // The node that the next redo changes, where the player stood before that change
    // (the tree is as it was then); none when there is nothing to redo.
    Node* redoSite() const { return undone_.empty() ? nullptr : undone_.back().before.node; }
    // Joins the last change kept to the one before it: undo and redo take them as one.
    void joinLast() {
        if (done_.size() >= 2) done_.back().withPrevious = true;
    }
    std::size_t undoCount() const { return done_.size(); }
    std::size_t redoCount() const { return undone_.size(); }

    // The tree as it stands is the one last read or saved.
    void markSaved();
    // The tree is the one last read or saved: every change since was undone, or
    // redone back to it.
    bool atSaved() const { return saved_ == done_.size(); }
    // Forgets every change, for a new tree: it counts as read.
    void clear();

private:
    enum class Kind : uint8_t {
        None,
        Properties,  // node's list swapped with props
        Adopt,       // node, a new move, became parent's only child above its children
        Link,        // node, a new variation, became parent's last child
        Cut,         // node went from after prev under parent to the buffer, which held other
        Paste,       // node from the buffer went below parent, above its children, which
                     // went below other, the last node of node's main line
        Delete,      // node left parent, its children first to last taking its place
                     // between prev and next
    };
    struct Change {
        Kind kind = Kind::None;
        Node* node = nullptr;
        Node* parent = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
        Node* first = nullptr;
        Node* last = nullptr;
        Node* other = nullptr;      // Cut: the buffer's subtree before; Paste: the bottom
        Node* freshRoot = nullptr;  // Cut of the root: the empty root made
        Property* props = nullptr;  // Properties: the list not in the node
        Node* rootBefore = nullptr;
        Node* rootAfter = nullptr;
        int32_t counterBefore = 0, counterAfter = 0;
        int16_t sizeBefore = 0, sizeAfter = 0;
        Place before, after;
        bool withPrevious = false;  // undone and redone with the change before it
    };

    void undoChange(Change& c);
    void redoChange(Change& c);
    // Releases what a change holds, in the state it is in.
    void releaseDone(Change& c);
    void releaseUndone(Change& c);
    void dropUndone();
    void abandonPending();

    Node*& root_;
    CutBuffer& buffer_;
    NodeCounter& counter_;
    int16_t* boardSize_;
    Change pending_;
    bool open_ = false;
    std::vector<Change> done_;    // the changes made, the last at the back
    std::vector<Change> undone_;  // the changes undone, the last undone at the back
    // The number of changes made when the tree was last read or saved; none when
    // that tree can no longer be reached.
    static constexpr std::size_t kUnreachable = std::size_t(-1);
    std::size_t saved_ = 0;
};

}  // namespace quib::tree
