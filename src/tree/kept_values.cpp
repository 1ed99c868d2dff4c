/*
 * Finds, writes and removes kept properties by matching the identifier at the start of their raw
 * text, as in KM[6.5]. Reading and writing both settle on the last match in the list, so a value
 * set is the one read back; removal takes every match.
 */
#include "kept_values.h"

namespace quib::tree {

namespace {

// The size test makes the bracket's index valid, and the bracket keeps "K" from matching "KM[".
bool hasIdentifier(const std::string& raw, std::string_view id) {
    return raw.size() > id.size() && raw.compare(0, id.size(), id) == 0 && raw[id.size()] == '[';
}

}  // namespace

std::optional<std::string> keptValue(const Node* node, std::string_view id) {
    if (node == nullptr || id.empty()) return std::nullopt;
    // The list holds the properties the other way round from the order read, so the
    // last one found was read first.
    const std::string* found = nullptr;
    for (const Property* p = node->properties.cells(); p != nullptr; p = p->next) {
        if (p->type != T_KEPT) continue;
        const std::string& raw = p->kept().text;
        if (hasIdentifier(raw, id)) found = &raw;
    }
    if (found == nullptr) return std::nullopt;
    std::string value;
    // Stops at the first unescaped bracket: PB[a\]b] gives "a]b". A backslash that ends the text
    // stays as it is.
    for (std::size_t i = id.size() + 1; i < found->size() && (*found)[i] != ']'; ++i) {
        if ((*found)[i] == '\\' && i + 1 < found->size()) ++i;
        value += (*found)[i];
    }
    return value;
}

void setKeptValue(Node* node, std::string_view id, std::string_view value) {
    std::string text(id);
    text += '[';
    for (char c : value) {
        if (c == ']' || c == '\\') text += '\\';
        text += c;
    }
    text += ']';
    Property* found = nullptr;
    // No early exit: the last match must win, as in keptValue.
    for (Property* p = node->properties.cells(); p != nullptr; p = p->next)
        if (p->type == T_KEPT && hasIdentifier(p->kept().text, id)) found = p;
    if (found == nullptr) {
        found = newProperty(T_KEPT, "Memory allocation failure (setKeptValue)");
        pushProp(node, found);
    }
    found->kept().text = dupstr(text);
}

bool removeKeptValue(Node* node, std::string_view id) {
    bool removed = false;
    // Holding the link rather than the property lets the head go like any other; after a removal
    // the link already leads to the next property.
    for (Ref<Property>* link = node->properties.link(); *link != nullptr;) {
        Property* p = *link;
        if (p->type == T_KEPT && hasIdentifier(p->kept().text, id)) {
            *link = p->next;
            delete p;
            removed = true;
        } else {
            link = &p->next;
        }
    }
    return removed;
}

bool declaresModern(const Node* root) {
    const std::optional<std::string> format = keptValue(root, "FF");
    if (!format) return false;
    const std::size_t first = format->find_first_not_of(" \t\r\n");
    const std::size_t last = format->find_last_not_of(" \t\r\n");
    // Blanks around the value are ignored, so " 4 " counts. An all-blank value must fail the first
    // test, since substr would throw on npos.
    return first != std::string::npos && format->substr(first, last + 1 - first) == "4";
}

}  // namespace quib::tree
