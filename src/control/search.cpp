// Walks in the order of the comment keys, and the text search's comparison.
#include "search.h"

#include <vector>

#include "../console/text.h"
#include "../tree/traverse.h"

namespace quib::control {

std::optional<Found> findInOrder(tree::Node* start, bool forward,
                                 const std::function<bool(const tree::Node*)>& takes) {
    bool wrapped = false;
    tree::Node* n = start;
    for (;;) {
        // Forward the walk wraps on coming to the root, backward on leaving it.
        if (!forward && n->parent == nullptr) wrapped = true;
        n = forward ? tree::nextInOrder(n) : tree::prevInOrder(n);
        if (forward && n->parent == nullptr) wrapped = true;
        if (n == start) return std::nullopt;
        if (takes(n)) return Found{n, wrapped};
    }
}

namespace {

char32_t folded(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

std::u32string foldedText(std::string_view text, const record::Charset& charset) {
    std::u32string out;
    for (const console::TextChar& c : console::decodeText(text, charset).chars)
        out += folded(c.code());
    return out;
}

bool textHolds(const tree::Node* node, tree::PropType type, const std::u32string& key,
               const record::Charset& charset) {
    const tree::Property* p = tree::findProp(node, type);
    return p != nullptr && foldedText(p->text(), charset).find(key) != std::u32string::npos;
}

}  // namespace

bool holdsText(const tree::Node* node, const std::u32string& key, const record::Charset& charset) {
    return textHolds(node, tree::T_COMMENT, key, charset) ||
           textHolds(node, tree::T_NAME, key, charset);
}

std::u32string searchKey(const std::string& typed, const record::Charset& charset) {
    return foldedText(typed, charset);
}

namespace {
int movesOf(const tree::Node* n) {
    return (tree::findProp(n, tree::T_BLACK) != nullptr ? 1 : 0) +
           (tree::findProp(n, tree::T_WHITE) != nullptr ? 1 : 0);
}
}  // namespace

tree::Node* findMove(tree::Node* current, long long moves) {
    std::vector<tree::Node*> path;
    for (tree::Node* n = current; n != nullptr; n = n->parent) path.push_back(n);
    long long seen = 0;
    tree::Node* n = path.back();
    if (moves <= 0) return n;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        n = *it;
        if ((seen += movesOf(n)) >= moves) return n;
    }
    for (n = n->firstChild; n != nullptr; n = n->firstChild)
        if ((seen += movesOf(n)) >= moves) return n;
    return nullptr;
}

}  // namespace quib::control
