#include "node.h"

#include <new>

#include "properties.h"

namespace quib::tree {

Node* newnode(NodeCounter& counter) {
    Node* node = new (std::nothrow) Node;
    if (node == nullptr) throw OutOfMemory("Memory allocation failure (newnode)");
    node->number = counter.nextNodeNumber++;
    return node;
}

void resetNodeNumbers(NodeCounter& counter) { counter.nextNodeNumber = 0; }

Property* newProperty(PropType type, const char* failureMessage) {
    Property* p = new (std::nothrow) Property;
    if (p == nullptr) throw OutOfMemory(failureMessage);
    p->type = type;
    switch (kindOf(type)) {
        case ValueKind::Points: p->value.emplace<board::PointSet>(); break;
        case ValueKind::List: p->value.emplace<board::PointList>(); break;
        case ValueKind::Text: p->value.emplace<std::string>(); break;
        case ValueKind::Kept: p->value.emplace<KeptText>(); break;
        case ValueKind::None: break;
    }
    return p;
}

std::string dupstr(const std::string& text) {
    try {
        return text;
    } catch (const std::bad_alloc&) {
        throw OutOfMemory("Memory allocation failure (dupstr)");
    }
}

void pushProp(Node* node, Property* property) {
    property->next = node->properties;
    node->properties = property;
}

bool isContinuation(const Property* property) {
    if (property == nullptr || property->type != T_KEPT) return false;
    const KeptText* kept = std::get_if<KeptText>(&property->value);
    return kept != nullptr && !kept->text.empty() && kept->text[0] == '[';
}

const Property* continuationOf(const Property* property) {
    return isContinuation(property->next) ? property->next : nullptr;
}

void keepAfter(Property* owner, Property* further) {
    further->next = owner->next;
    owner->next = further;
}

Property* findProp(const Node* node, PropType type) {
    Property* p = node->properties;
    while (p != nullptr && p->type != type) p = p->next;
    return p;
}

int countChildren(const Node* node) {
    int n = 0;
    for (const Node* c = node->firstChild; c != nullptr; c = c->nextSibling) ++n;
    return n;
}

Node* lastSibling(Node* node) {
    while (node->nextSibling != nullptr) node = node->nextSibling;
    return node;
}

void attachChild(Node* parent, Node* child) {
    if (parent == nullptr) return;
    if (parent->firstChild == nullptr) {
        parent->firstChild = child;
    } else {
        Node* last = lastSibling(parent->firstChild);
        last->nextSibling = child;
        child->prevSibling = last;
    }
    child->parent = parent;
}

void attachAfter(Node* parent, Node* last, Node* child) {
    if (parent == nullptr) return;
    if (last == nullptr) {
        parent->firstChild = child;
    } else {
        last->nextSibling = child;
        child->prevSibling = last;
    }
    child->parent = parent;
}

void freeProps(Node* node) {
    Property* p = node->properties;
    while (p != nullptr) {
        Property* next = p->next;
        delete p;
        p = next;
    }
}

void freeNode(Node* node) {
    freeProps(node);
    delete node;
}

// Siblings go first, then children, then the node: the same order as the recursive
// definition, kept with an explicit stack of pending nodes threaded through the
// nodes' own parent links so that no memory is needed.
void freeTree(Node* node) {
    Node* pending = nullptr;  // chain of nodes still to visit, linked through parent
    auto push = [&pending](Node* n) {
        if (n == nullptr) return;
        n->parent = pending;
        pending = n;
    };
    push(node);
    while (pending != nullptr) {
        Node* n = pending;
        pending = n->parent;
        push(n->nextSibling);
        push(n->firstChild);
        freeNode(n);
    }
}

}  // namespace quib::tree
