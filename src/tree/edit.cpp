#include "edit.h"

namespace quib::tree {

namespace {
// Hangs the chain of children on a new parent.
void adoptChildren(Node* parent, Node* firstChild) {
    parent->firstChild = firstChild;
    for (Node* c = firstChild; c != nullptr; c = c->nextSibling) c->parent = parent;
}

// The node that a new move goes into: the node itself when it has no property,
// otherwise a new node that becomes its only child, above its former children.
Node* moveTarget(Node* node, NodeCounter& counter) {
    if (node->properties == nullptr) return node;
    Node* target = newnode(counter);
    adoptChildren(target, node->firstChild);
    node->firstChild = target;
    target->parent = node;
    return target;
}
}  // namespace

MovePlace makeMove(Node* node, board::Colour colour, int x, int y, NodeCounter& counter) {
    Property* p = newProperty(moveType(colour), "Memory allocation failure (makeMove)");
    p->addPoint(x, y);
    Node* target = moveTarget(node, counter);
    pushProp(target, p);
    return target == node ? MovePlace::InNode : MovePlace::NewChild;
}

MovePlace makePass(Node* node, board::Colour colour, NodeCounter& counter) {
    Property* p = newProperty(moveType(colour), "Memory allocation failure (makeMove)");
    p->pass = Pass::Empty;
    Node* target = moveTarget(node, counter);
    pushProp(target, p);
    return target == node ? MovePlace::InNode : MovePlace::NewChild;
}

void makeVariation(Node* node, NodeCounter& counter) { attachChild(node, newnode(counter)); }

void cutTree(Node* node, CutBuffer& buffer) {
    freeTree(buffer.node);
    buffer.node = nullptr;
    unlinkNode(node);
    buffer.node = node;
}

void pasteTree(Node*& current, CutBuffer& buffer) {
    Node* top = buffer.node;
    if (top == nullptr) return;
    Node* bottom = top;
    while (bottom->firstChild != nullptr) bottom = bottom->firstChild;
    adoptChildren(bottom, current->firstChild);
    current->firstChild = top;
    top->parent = current;
    current = top;
    buffer.node = nullptr;
}

void deleteNode(Node*& current) {
    if (Node* n = takeOutNode(current)) freeNode(n);
}

Node* takeOutNode(Node*& current) {
    Node* n = current;
    // A leaf, and a root whose children could not all take its place, are emptied.
    bool rootWithVariations = n->parent == nullptr && countChildren(n) > 1;
    if (n->firstChild == nullptr || rootWithVariations) {
        freeProps(n);
        n->properties = nullptr;
        return nullptr;
    }
    Node* first = n->firstChild;
    Node* last = lastSibling(first);
    if (n->parent != nullptr && n->parent->firstChild == n) n->parent->firstChild = first;
    if (n->prevSibling != nullptr) {
        first->prevSibling = n->prevSibling;
        n->prevSibling->nextSibling = first;
    }
    for (Node* c = first; c != nullptr; c = c->nextSibling) c->parent = n->parent;
    last->nextSibling = n->nextSibling;
    if (n->nextSibling != nullptr) n->nextSibling->prevSibling = last;
    current = first;
    return n;
}

}  // namespace quib::tree
