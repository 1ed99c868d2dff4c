// The markup of FF[4] records: labels (LB), triangles (TR), circles (CR), squares
// (SQ), crosses (MA), dimmed points (DD) and territory (TB, TW). quib keeps these properties as
// they were read, so that a save gives them back byte for byte; the markup to draw is read from
// that kept text whenever a node is shown. Reading is pure and forgiving: a value that is no point,
// or a point off the board, is passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "node.h"

namespace quib::tree {

// Territory (TB, TW) is drawn as the count draws it; LastMove is no record's: the
// board hints mark the last move's stone with it (hints.h).
enum class MarkupKind : uint8_t {
    Label,
    Triangle,
    Circle,
    Square,
    Cross,
    Dimmed,
    BlackTerritory,
    WhiteTerritory,
    LastMove,
};

// One point of markup; a label holds its text, unescaped, in the record's charset,
// with line ends and tabs as blanks.
struct MarkupPoint {
    int16_t x = 0;
    int16_t y = 0;
    MarkupKind kind = MarkupKind::Triangle;
    std::string label;
    bool operator==(const MarkupPoint&) const = default;
};
using Markup = std::vector<MarkupPoint>;

// The kind of markup that a kept property's text holds, by its identifier ("TR" of
// "TR[aa]"); none for any other property, and for the further values of one.
std::optional<MarkupKind> markupKind(std::string_view keptText);
// True for a kept property that holds markup.
bool holdsMarkup(const Property& property);
// Appends the points of a kept property's values in the order written: a compressed
// list "[aa:cc]" gives every point of the rectangle on the board (column by column),
// a label "[dd:A]" its point and its text. Points off a size x size board, values
// that are no points and labels without text (or with blanks only) are passed over.
void readMarkup(std::string_view keptText, int size, Markup& out);
// The markup of the node on a size x size board, one entry a point, in the order
// written. Where a point has more than one, a label goes before a cross, a cross
// before a triangle, a circle and a square in that order, any of them before
// dimming, and dimming before territory; of two of one kind the first in the node's list counts.
Markup markupOf(const Node* node, int size);

}  // namespace quib::tree
