// Shortcuts for the walks to the end of a line and to a node by its number.
#include "shortcuts.h"

#include "traverse.h"

namespace quib::tree {

Node* Shortcuts::endOfLine(Node* node) {
    std::vector<const Node*> passed;  // nodes on the way that will remember the end
    Node* n = node;
    while (n->firstChild != nullptr) {
        if (n->number % kEndSpacing == 0) {
            auto known = ends_.find(n);
            if (known != ends_.end()) {
                n = known->second;
                break;
            }
            passed.push_back(n);
        }
        n = n->firstChild;
    }
    for (const Node* p : passed) ends_.emplace(p, n);
    return n;
}

namespace {

// Every node in the pre-order of findNodeByNumber: the start, its descendants, then
// its following siblings with theirs, never above the start.
template <typename F>
void forEachInOrder(Node* start, F visit) {
    Node* const top = start->parent;
    Node* n = start;
    for (;;) {
        visit(n);
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n->nextSibling == nullptr) {
            n = n->parent;
            if (n == top) return;
        }
        n = n->nextSibling;
    }
}

}  // namespace

void Shortcuts::numberTree(Node* root) {
    numbered_ = root;
    byNumber_.clear();
    size_t count = 0;
    int32_t highest = 0;
    forEachInOrder(root, [&](const Node* n) {
        ++count;
        if (n->number > highest) highest = n->number;
    });
    // A table of every number up to the highest; where numbers lie far apart (a tree
    // much edited), the plain search stands in.
    sparse_ = size_t(highest) > 4 * count + 1024;
    if (sparse_) return;
    byNumber_.assign(size_t(highest) + 1, nullptr);
    forEachInOrder(root, [&](Node* n) {
        if (n->number >= 0 && byNumber_[size_t(n->number)] == nullptr)
            byNumber_[size_t(n->number)] = n;
    });
}

Node* Shortcuts::findByNumber(Node* root, int32_t number) {
    if (root == nullptr) return nullptr;
    if (numbered_ != root) numberTree(root);
    if (sparse_) return findNodeByNumber(root, number);
    if (number < 0 || size_t(number) >= byNumber_.size()) return root;
    Node* n = byNumber_[size_t(number)];
    return n != nullptr ? n : root;
}

void Shortcuts::forget() {
    ends_.clear();
    byNumber_.clear();
    numbered_ = nullptr;
    sparse_ = false;
}

}  // namespace quib::tree
