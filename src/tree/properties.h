// The property table: every property that quib knows, with its identifier as read and
// as written, and the kind of its value and what it does to the board. The reader,
// the writer, the tree and the replay of positions all consult this one table, so
// that no property's kind is decided in two places.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "../board/board.h"
#include "node.h"

namespace quib::tree {

// What a property's value holds.
enum class ValueKind : uint8_t {
    None,    // nothing is stored (the board size is read, never kept in a node)
    Points,  // a point set: moves and setup stones
    List,    // a point list of at most 12 entries: marks and letters
    Text,    // a text: comments and names
    Kept,    // a kept text: what the record said, given back as read
};

// What applying a property does to the board.
enum class BoardEffect : uint8_t {
    None,
    Move,   // places its stone and counts as a move
    Setup,  // places its value (a stone or EMPTY), not a move
    Marks,  // its list is drawn over the position as marks or letters
};

struct PropertyName {
    std::string_view id;  // as read and as written in the short form
    PropType type;
    std::string_view longName;  // written in the long form; empty when never written
    ValueKind kind;
    BoardEffect effect;
    int16_t stone;  // the board value a Move or Setup places
};

// Looked up by exact comparison in this order. GN reads as a name, shown where the
// node has no N, and is written back as N unless the record declares FF[4]; SZ is the board size,
// never a property of a node; GM and VW are read and dropped, since the header of every save writes
// them. Every other identifier is kept as read (the last entry), and so are the values after those
// that a property holds.
inline constexpr std::array<PropertyName, 15> propertyTable{{
    {"W", T_WHITE, "White", ValueKind::Points, BoardEffect::Move, board::WHITE},
    {"B", T_BLACK, "Black", ValueKind::Points, BoardEffect::Move, board::BLACK},
    {"C", T_COMMENT, "Comment", ValueKind::Text, BoardEffect::None, board::EMPTY},
    {"AW", T_ADDWHITE, "AddWhite", ValueKind::Points, BoardEffect::Setup, board::WHITE},
    {"AB", T_ADDBLACK, "AddBlack", ValueKind::Points, BoardEffect::Setup, board::BLACK},
    {"L", T_LETTER, "Letter", ValueKind::List, BoardEffect::Marks, board::EMPTY},
    {"AE", T_ADDEMPTY, "AddEmpty", ValueKind::Points, BoardEffect::Setup, board::EMPTY},
    {"N", T_NAME, "Name", ValueKind::Text, BoardEffect::None, board::EMPTY},
    {"M", T_MARK, "Mark", ValueKind::List, BoardEffect::Marks, board::EMPTY},
    {"SZ", T_SIZE, "SiZe", ValueKind::None, BoardEffect::None, board::EMPTY},
    {"GN", T_GAMENAME, "GN", ValueKind::Text, BoardEffect::None, board::EMPTY},
    {"GM", T_GAMETYPE, "", ValueKind::None, BoardEffect::None, board::EMPTY},
    {"VW", T_UNKNOWN, "", ValueKind::None, BoardEffect::None, board::EMPTY},
    {"", T_KEPT, "", ValueKind::Kept, BoardEffect::None, board::EMPTY},
    {"", T_TEXTBYTES, "", ValueKind::Kept, BoardEffect::None, board::EMPTY},
}};

// The place in the table of the first entry of each type, -1 for none: the reader
// and the replay ask for a type's entry at every property.
inline constexpr std::array<int8_t, 20> firstEntryOfType = [] {
    std::array<int8_t, 20> first{};
    for (int8_t& f : first) f = -1;
    for (std::size_t i = propertyTable.size(); i-- > 0;)
        first[std::size_t(propertyTable[i].type)] = int8_t(i);
    return first;
}();

// The first entry of the type, or none for a type that no property has.
constexpr const PropertyName* propertyOf(PropType type) {
    if (type < 0 || std::size_t(type) >= firstEntryOfType.size()) return nullptr;
    const int i = firstEntryOfType[std::size_t(type)];
    return i >= 0 ? &propertyTable[std::size_t(i)] : nullptr;
}

// The kind of value a property of the type holds.
constexpr ValueKind kindOf(PropType type) {
    const PropertyName* p = propertyOf(type);
    return p != nullptr ? p->kind : ValueKind::None;
}

// The entry that the writer uses for a property type, or none for a type that is
// never written.
constexpr const PropertyName* writtenName(PropType type) {
    for (const PropertyName& p : propertyTable)
        if (p.type == type && !p.longName.empty() && p.kind != ValueKind::None) return &p;
    return nullptr;
}

// The entry read for an identifier, or none.
constexpr const PropertyName* propertyById(std::string_view id) {
    for (const PropertyName& p : propertyTable)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace quib::tree
