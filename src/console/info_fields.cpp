/*
 * Turns the properties of a record's root into one-line texts for editing and decides which fields
 * are offered. Kept properties are looked up by the identifier in infoFieldTable, while the game
 * name and the board size take paths of their own. Every text read from the record passes through
 * oneLine(), so a value of blanks alone comes out empty.
 */
#include "info_fields.h"

#include "../tree/annotate.h"
#include "../tree/kept_values.h"
#include "../tree/traverse.h"

namespace quib::console {

std::string oneLine(std::string value) {
    for (char& c : value)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // The end is cut before the start, since first would no longer fit after the front is erased.
    value.erase(value.find_last_not_of(' ') + 1);
    value.erase(0, first);
    return value;
}

// A walk in pre-order that ends at the first move: a record of a game meets one at
// once, and only a record without moves is read through.
bool holdsMoves(const tree::Node* root) {
    if (root == nullptr) return false;
    tree::Node* const start = const_cast<tree::Node*>(root);
    tree::Node* n = start;
    do {
        if (tree::findProp(n, tree::T_BLACK) != nullptr ||
            tree::findProp(n, tree::T_WHITE) != nullptr)
            return true;
        // The loop relies on the walk coming back to start after the last node.
        n = tree::nextInOrder(n);
    } while (n != start);
    return false;
}

std::vector<InfoField> editableFields(const tree::Node* root) {
    const bool moves = holdsMoves(root);
    std::vector<InfoField> fields;
    // A null root counts as having no moves, so it keeps the board size.
    for (const InfoFieldName& f : infoFieldTable)
        if (f.field != InfoField::BoardSize || !moves) fields.push_back(f.field);
    return fields;
}

std::string infoFieldValue(const tree::Node* root, InfoField field, const board::GameState& game) {
    if (root == nullptr) return {};
    switch (field) {
        case InfoField::GameName: {
            const tree::Property* name = tree::declaresModern(root)
                                             ? tree::findProp(root, tree::T_GAMENAME)
                                             : tree::shownName(root);
            return name != nullptr ? oneLine(name->text()) : std::string();
        }
        // Its identifier in the table is empty, so it must not reach the lookup below.
        case InfoField::BoardSize: return std::to_string(game.boardSize);
        default:
            return oneLine(tree::keptValue(root, infoFieldName(field).id).value_or(std::string()));
    }
}

}  // namespace quib::console
