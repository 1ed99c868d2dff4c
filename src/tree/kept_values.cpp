#include "kept_values.h"

namespace quib::tree {

std::optional<std::string> keptValue(const Node* node, std::string_view id) {
    if (node == nullptr || id.empty()) return std::nullopt;
    // The list holds the properties the other way round from the order read, so the
    // last one found was read first.
    const std::string* found = nullptr;
    for (const Property* p = node->properties.cells(); p != nullptr; p = p->next) {
        if (p->type != T_KEPT) continue;
        const std::string& raw = p->kept().text;
        if (raw.size() > id.size() && raw.compare(0, id.size(), id) == 0 && raw[id.size()] == '[')
            found = &raw;
    }
    if (found == nullptr) return std::nullopt;
    std::string value;
    for (std::size_t i = id.size() + 1; i < found->size() && (*found)[i] != ']'; ++i) {
        if ((*found)[i] == '\\' && i + 1 < found->size()) ++i;
        value += (*found)[i];
    }
    return value;
}

bool declaresModern(const Node* root) {
    const std::optional<std::string> format = keptValue(root, "FF");
    if (!format) return false;
    const std::size_t first = format->find_first_not_of(" \t\r\n");
    const std::size_t last = format->find_last_not_of(" \t\r\n");
    return first != std::string::npos && format->substr(first, last + 1 - first) == "4";
}

}  // namespace quib::tree
