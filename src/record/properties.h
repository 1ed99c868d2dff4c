// The property identifiers that the reader recognises and the writer produces: one
// table, so that both sides of the record format agree on every name.
#pragma once

#include <array>
#include <string_view>

#include "../tree/node.h"

namespace quib::record {

struct PropertyName {
    std::string_view id;        // as read and as written in the short form
    tree::PropType type;
    std::string_view longName;  // written in the long form; empty when never written
};

// Looked up by exact comparison in this order. GN reads as a name and is written
// back as N; SZ is the board size, never a property of a node.
inline constexpr std::array<PropertyName, 11> propertyTable{{
    {"W", tree::T_WHITE, "White"},
    {"B", tree::T_BLACK, "Black"},
    {"C", tree::T_COMMENT, "Comment"},
    {"AW", tree::T_ADDWHITE, "AddWhite"},
    {"AB", tree::T_ADDBLACK, "AddBlack"},
    {"L", tree::T_LETTER, "Letter"},
    {"AE", tree::T_ADDEMPTY, "AddEmpty"},
    {"N", tree::T_NAME, "Name"},
    {"M", tree::T_MARK, "Mark"},
    {"SZ", tree::T_SIZE, "SiZe"},
    {"GN", tree::T_NAME, ""},
}};

// The entry that the writer uses for a property type, or none for a type that is
// never written.
inline const PropertyName* writtenName(tree::PropType type) {
    for (const PropertyName& p : propertyTable)
        if (p.type == type && !p.longName.empty() && p.type != tree::T_SIZE) return &p;
    return nullptr;
}

}  // namespace quib::record
