// What the fuzz targets share: a sink for the reader's diagnostics, and a check of
// the links of a tree that stops the run at the first broken one.
#pragma once

#include <cstdio>

#include "tree/node.h"

namespace fuzzing {

inline std::FILE* quiet() {
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    return devNull;
}

// Walks the tree below root without recursion: every child names its parent and its
// previous sibling, and root stands alone among its siblings.
inline void checkLinks(const quib::tree::Node* root) {
    if (root == nullptr) return;
    if (root->nextSibling != nullptr || root->prevSibling != nullptr) __builtin_trap();
    const quib::tree::Node* n = root;
    while (n != nullptr) {
        const quib::tree::Node* previous = nullptr;
        for (const quib::tree::Node* c = n->firstChild; c != nullptr; c = c->nextSibling) {
            if (c->parent != n || c->prevSibling != previous) __builtin_trap();
            previous = c;
        }
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n != root && n->nextSibling == nullptr) n = n->parent;
        n = n == root ? nullptr : n->nextSibling;
    }
}

}  // namespace fuzzing
