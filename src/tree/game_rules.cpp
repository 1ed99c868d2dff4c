/*
 * Climbs parent links from the given node, which must not be null, to the root, whose kept RU and
 * HA values decide; an absent value gives the defaults.
 */
#include "game_rules.h"

#include "kept_values.h"

namespace quib::tree {

namespace {
const Node* rootOf(const Node* node) {
    while (node->parent != nullptr) node = node->parent;
    return node;
}
}  // namespace

board::Rules rulesOf(const Node* node) {
    const std::optional<std::string> ru = keptValue(rootOf(node), "RU");
    return ru ? board::rulesNamed(*ru) : board::Rules{};
}

int handicapOf(const Node* node) {
    const std::optional<std::string> ha = keptValue(rootOf(node), "HA");
    return ha ? board::readHandicap(*ha) : 0;
}

}  // namespace quib::tree
