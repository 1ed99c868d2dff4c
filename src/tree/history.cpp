#include "history.h"

#include <utility>

#include "properties.h"

namespace quib::tree {

namespace {

// A copy of a property list, in its order.
Property* copyList(const Property* from) {
    Property* head = nullptr;
    Property* last = nullptr;
    for (const Property* p = from; p != nullptr; p = p->next) {
        Property* q = newProperty(p->type, "Memory allocation failure (undo)");
        *q = *p;  // the type, the value in its own form, and p's next
        q->next = nullptr;
        if (last != nullptr) {
            last->next = q;
        } else {
            head = q;
        }
        last = q;
    }
    return head;
}

bool sameProperty(const Property* a, const Property* b) {
    if (a->type != b->type || a->pass != b->pass) return false;
    switch (kindOf(a->type)) {
        case ValueKind::Points: return a->points() == b->points();
        case ValueKind::List: return a->list() == b->list();
        case ValueKind::Text: return a->text() == b->text();
        case ValueKind::Kept: return a->kept() == b->kept();
        case ValueKind::None: return true;
    }
    return true;
}

bool sameList(const Property* a, const Property* b) {
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
        if (!sameProperty(a, b)) return false;
    return a == nullptr && b == nullptr;
}

void freeList(Property* p) {
    while (p != nullptr) {
        Property* next = p->next;
        delete p;
        p = next;
    }
}

// The node takes the list, and the list holds the node's own.
void swapProperties(Node* node, Property*& list) {
    Property* own = node->properties;
    node->properties = list;
    list = own;
}

// Hangs the chain of children on the parent.
void adopt(Node* parent, Node* firstChild) {
    parent->firstChild = firstChild;
    for (Node* c = firstChild; c != nullptr; c = c->nextSibling) c->parent = parent;
}

// Puts the node back among the parent's children right after prev, or first when
// prev is none; nothing to link for a node without parent (the root).
void linkAfter(Node* parent, Node* prev, Node* node) {
    node->parent = parent;
    node->prevSibling = prev;
    if (prev != nullptr) {
        node->nextSibling = prev->nextSibling;
        prev->nextSibling = node;
    } else if (parent != nullptr) {
        node->nextSibling = parent->firstChild;
        parent->firstChild = node;
    } else {
        node->nextSibling = nullptr;
    }
    if (node->nextSibling != nullptr) node->nextSibling->prevSibling = node;
}

}  // namespace

History::History(Node*& root, CutBuffer& buffer, NodeCounter& counter, int16_t* boardSize)
    : root_(root), buffer_(buffer), counter_(counter), boardSize_(boardSize) {}

History::~History() { clear(); }

void History::begin(const Place& before) {
    abandonPending();
    pending_.before = before;
    pending_.rootBefore = root_;
    pending_.counterBefore = counter_.nextNodeNumber;
    pending_.sizeBefore = boardSize_ != nullptr ? *boardSize_ : 0;
    open_ = true;
}

void History::noteProperties(Node* node) {
    if (!open_ || pending_.kind != Kind::None) return;
    pending_.kind = Kind::Properties;
    pending_.node = node;
    pending_.props = copyList(node->properties);
}

MovePlace History::makeMove(Node* node, board::Colour colour, int x, int y) {
    // A node without property takes the move itself: a change of its properties.
    if (node->properties == nullptr) noteProperties(node);
    const MovePlace place = tree::makeMove(node, colour, x, y, counter_);
    if (place == MovePlace::NewChild && open_ && pending_.kind == Kind::None) {
        pending_.kind = Kind::Adopt;
        pending_.node = node->firstChild;
        pending_.parent = node;
    }
    return place;
}

MovePlace History::makePass(Node* node, board::Colour colour) {
    if (node->properties == nullptr) noteProperties(node);
    const MovePlace place = tree::makePass(node, colour, counter_);
    if (place == MovePlace::NewChild && open_ && pending_.kind == Kind::None) {
        pending_.kind = Kind::Adopt;
        pending_.node = node->firstChild;
        pending_.parent = node;
    }
    return place;
}

void History::makeVariation(Node* node) {
    tree::makeVariation(node, counter_);
    if (!open_ || pending_.kind != Kind::None) return;
    pending_.kind = Kind::Link;
    pending_.node = lastSibling(node->firstChild);
    pending_.parent = node;
}

void History::cutTree(Node* node) {
    Change& c = pending_;
    c.kind = Kind::Cut;
    c.node = node;
    c.parent = node->parent;
    c.prev = node->prevSibling;
    // The subtree the buffer held stays here, so that the cut can be undone.
    c.other = buffer_.node;
    buffer_.node = nullptr;
    tree::cutTree(node, buffer_);
    if (c.parent == nullptr) {
        resetNodeNumbers(counter_);
        root_ = c.freshRoot = newnode(counter_);
    }
}

void History::pasteTree(Node*& current) {
    Node* top = buffer_.node;
    if (top == nullptr) return;
    Node* bottom = top;
    while (bottom->firstChild != nullptr) bottom = bottom->firstChild;
    pending_.kind = Kind::Paste;
    pending_.node = top;
    pending_.parent = current;
    pending_.other = bottom;
    tree::pasteTree(current, buffer_);
}

void History::deleteNode(Node*& current) {
    Node* n = current;
    Change& c = pending_;
    c.node = n;
    c.parent = n->parent;
    c.prev = n->prevSibling;
    c.next = n->nextSibling;
    c.first = n->firstChild;
    c.last = c.first != nullptr ? lastSibling(c.first) : nullptr;
    Property* before = copyList(n->properties);
    if (takeOutNode(current) == nullptr) {
        // Emptied in place: only its properties changed.
        c.kind = Kind::Properties;
        c.props = before;
        return;
    }
    freeList(before);
    c.kind = Kind::Delete;
    if (root_ == n) root_ = current;
}

bool History::commit(const Place& after) {
    open_ = false;
    Change c = std::exchange(pending_, Change{});
    if (c.kind == Kind::None) return false;
    c.sizeAfter = boardSize_ != nullptr ? *boardSize_ : 0;
    if (c.kind == Kind::Properties && sameList(c.node->properties, c.props) &&
        c.sizeAfter == c.sizeBefore) {
        freeList(c.props);
        return false;
    }
    c.after = after;
    c.rootAfter = root_;
    c.counterAfter = counter_.nextNodeNumber;
    dropUndone();
    // The tree last saved was among the changes undone: no undo reaches it now.
    if (saved_ != kUnreachable && saved_ > done_.size()) saved_ = kUnreachable;
    done_.push_back(c);
    return true;
}

std::optional<Place> History::undo() {
    if (done_.empty()) return std::nullopt;
    for (;;) {
        Change c = done_.back();
        done_.pop_back();
        undoChange(c);
        root_ = c.rootBefore;
        counter_.nextNodeNumber = c.counterBefore;
        if (boardSize_ != nullptr) *boardSize_ = c.sizeBefore;
        undone_.push_back(c);
        if (!c.withPrevious || done_.empty()) return c.before;
    }
}

std::optional<Place> History::redo() {
    if (undone_.empty()) return std::nullopt;
    for (;;) {
        Change c = undone_.back();
        undone_.pop_back();
        redoChange(c);
        root_ = c.rootAfter;
        counter_.nextNodeNumber = c.counterAfter;
        if (boardSize_ != nullptr) *boardSize_ = c.sizeAfter;
        done_.push_back(c);
        if (undone_.empty() || !undone_.back().withPrevious) return c.after;
    }
}

void History::undoChange(Change& c) {
    Node* n = c.node;
    switch (c.kind) {
        case Kind::None: break;
        case Kind::Properties: swapProperties(n, c.props); break;
        case Kind::Adopt:
            adopt(c.parent, n->firstChild);
            n->firstChild = nullptr;
            break;
        case Kind::Link: unlinkNode(n); break;
        case Kind::Cut:
            // A root cut comes back without a parent, whatever a paste of it left.
            linkAfter(c.parent, c.prev, n);
            buffer_.node = c.other;
            break;
        case Kind::Paste:
            adopt(c.parent, c.other->firstChild);
            c.other->firstChild = nullptr;
            buffer_.node = n;
            break;
        case Kind::Delete:
            n->parent = c.parent;
            n->prevSibling = c.prev;
            n->nextSibling = c.next;
            if (c.prev != nullptr) {
                c.prev->nextSibling = n;
            } else if (c.parent != nullptr) {
                c.parent->firstChild = n;
            }
            if (c.next != nullptr) c.next->prevSibling = n;
            c.first->prevSibling = nullptr;
            c.last->nextSibling = nullptr;
            adopt(n, c.first);
            break;
    }
}

void History::redoChange(Change& c) {
    Node* n = c.node;
    switch (c.kind) {
        case Kind::None: break;
        case Kind::Properties: swapProperties(n, c.props); break;
        case Kind::Adopt:
            adopt(n, c.parent->firstChild);
            c.parent->firstChild = n;
            n->parent = c.parent;
            break;
        case Kind::Link: attachChild(c.parent, n); break;
        case Kind::Cut:
            // The buffer holds c.other again, which stays here.
            buffer_.node = nullptr;
            tree::cutTree(n, buffer_);
            break;
        case Kind::Paste:
            adopt(c.other, c.parent->firstChild);
            c.parent->firstChild = n;
            n->parent = c.parent;
            buffer_.node = nullptr;
            break;
        case Kind::Delete: {
            Node* current = n;
            takeOutNode(current);
            break;
        }
    }
}

// A change made holds the buffer's subtree that a cut replaced, a node deleted and
// the property list from before.
void History::releaseDone(Change& c) {
    switch (c.kind) {
        case Kind::Properties: freeList(c.props); break;
        case Kind::Cut: freeTree(c.other); break;
        case Kind::Delete: freeNode(c.node); break;  // its children are in the tree
        default: break;
    }
}

// A change undone holds the nodes it had added and the property list from after.
void History::releaseUndone(Change& c) {
    switch (c.kind) {
        case Kind::Properties: freeList(c.props); break;
        case Kind::Adopt:
        case Kind::Link: freeTree(c.node); break;
        case Kind::Cut: freeTree(c.freshRoot); break;
        default: break;
    }
}

void History::dropUndone() {
    for (Change& c : undone_) releaseUndone(c);
    undone_.clear();
}

void History::markSaved() { saved_ = done_.size(); }

void History::clear() {
    for (Change& c : done_) releaseDone(c);
    done_.clear();
    dropUndone();
    saved_ = 0;
    abandonPending();
}

// A change begun and never committed (its command ended by an exception) is made:
// what it holds goes as a change made does.
void History::abandonPending() {
    if (open_) releaseDone(pending_);
    pending_ = Change{};
    open_ = false;
}

}  // namespace quib::tree
