#include "turn.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "kept_values.h"

namespace quib::tree {

namespace {

// The side a PL value names ("B", "W", or the words), if any.
std::optional<PropType> playerOf(const std::string& value) {
    const std::size_t at = value.find_first_not_of(" \t\r\n");
    if (at == std::string::npos) return std::nullopt;
    const char c = value[at];
    if (c == 'B' || c == 'b') return T_BLACK;
    if (c == 'W' || c == 'w') return T_WHITE;
    return std::nullopt;
}

bool hasHandicapStones(const Node* root) {
    const std::optional<std::string> handicap = keptValue(root, "HA");
    if (!handicap || std::atoi(handicap->c_str()) < 2) return false;
    const Property* stones = findProp(root, T_ADDBLACK);
    return stones != nullptr && !stones->noPoints();
}

}  // namespace

PropType sideToMove(const Node* node) {
    const Node* root = node;
    for (const Node* n = node; n != nullptr; n = n->parent) {
        if (const std::optional<std::string> pl = keptValue(n, "PL"))
            if (const std::optional<PropType> side = playerOf(*pl)) return *side;
        // The move a node holds; of several, the last one played, last in its list.
        Property held;
        PropType last = T_NODE;
        for (const Property* p = firstProperty(n, held); p != nullptr; p = p->next)
            if (p->type == T_BLACK || p->type == T_WHITE) last = p->type;
        if (last != T_NODE) return last == T_BLACK ? T_WHITE : T_BLACK;
        root = n;
    }
    return hasHandicapStones(root) ? T_WHITE : T_BLACK;
}

}  // namespace quib::tree
