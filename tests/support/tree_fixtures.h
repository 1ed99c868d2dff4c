// Test fixtures for trees: small trees written node by node in the record notation.
#pragma once

#include <cctype>
#include <string>

#include "tree/node.h"
#include "tree/properties.h"

namespace quib::fixture {

// Appends the properties written in the record notation ("B[dd]AW[aa][bb]C[text]",
// points as two letters from "a") to the node, in the order written. A point of a set
// beyond the 19 x 19 board ("tt", the old pass) sets no point. A property that the
// reader does not know ("LB[dd:A]") is kept as written.
inline void addProps(tree::Node* node, const std::string& props) {
    tree::PropLink* tail = node->properties.link();
    while (*tail != nullptr) tail = &(*tail)->next;
    size_t i = 0;
    while (i < props.size()) {
        std::string id;
        while (i < props.size() && std::isupper(static_cast<unsigned char>(props[i])))
            id += props[i++];
        // Identifiers as the reader knows them; GN and SZ are not written in fixtures.
        const tree::PropertyName* entry = tree::propertyById(id);
        if (entry == nullptr) {
            // Kept as written, escapes included, as the reader keeps what it does not know.
            tree::Property* kept = tree::newProperty(tree::T_KEPT);
            kept->kept().text = id;
            while (i < props.size() && props[i] == '[') {
                size_t end = i + 1;
                while (end < props.size() && props[end] != ']') end += props[end] == '\\' ? 2 : 1;
                kept->kept().text += props.substr(i, end + 1 - i);
                i = end + 1;
            }
            *tail = kept;
            tail = &kept->next;
            continue;
        }
        const tree::PropType type = entry != nullptr ? entry->type : tree::T_UNKNOWN;
        const tree::ValueKind kind = tree::kindOf(type);
        tree::Property* p = tree::newProperty(type);
        int entries = 0;
        while (i < props.size() && props[i] == '[') {
            size_t end = props.find(']', i);
            std::string value = props.substr(i + 1, end - i - 1);
            i = end + 1;
            if (kind == tree::ValueKind::Text) {
                p->text() = value;
            } else if (value.size() == 2) {
                int x = value[0] - 'a', y = value[1] - 'a';
                if (kind == tree::ValueKind::List)
                    p->list().points[entries++] = board::Point{int16_t(x), int16_t(y)};
                else if (kind == tree::ValueKind::Points && x >= 0 && x < board::kMaxSize &&
                         y >= 0 && y < board::kMaxSize)
                    p->addPoint(x, y);  // "tt", a pass, sets no point
            }
        }
        *tail = p;
        tail = &p->next;
    }
}

// A new node with the properties, as the last child of the parent (none for a root).
inline tree::Node* addNode(tree::NodeCounter& counter, tree::Node* parent,
                           const std::string& props = "") {
    tree::Node* n = tree::newnode(counter);
    addProps(n, props);
    tree::attachChild(parent, n);
    return n;
}

// True when every child below root names its parent and its previous sibling, and
// root stands alone among its siblings; walked without recursion.
inline bool linksHold(const tree::Node* root) {
    if (root == nullptr) return true;
    if (root->nextSibling != nullptr || root->prevSibling != nullptr) return false;
    const tree::Node* n = root;
    while (n != nullptr) {
        const tree::Node* previous = nullptr;
        for (const tree::Node* c = n->firstChild; c != nullptr; c = c->nextSibling) {
            if (c->parent != n || c->prevSibling != previous) return false;
            previous = c;
        }
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n != root && n->nextSibling == nullptr) n = n->parent;
        n = n == root ? nullptr : n->nextSibling;
    }
    return true;
}

}  // namespace quib::fixture
