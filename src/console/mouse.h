// Where a click lands among the windows of the screen: a point of the board (a point
// takes its cell and the blank cell after it), the upper or lower half of the comment
// window, a line of the variation list, or none of them. Pure: the cell, the layout
// (with the board it draws) and what the variation list shows in, the place out.
#pragma once

#include "../board/board.h"
#include "layout.h"

namespace quib::console {

struct ClickPlace {
    enum class Kind : uint8_t { Elsewhere, Point, CommentUpper, CommentLower, Variation };
    Kind kind = Kind::Elsewhere;
    board::Point point;  // for a point
    int variation = -1;  // for a variation: the child's index
};

// The place of the cell (1-based) of a screen laid out as given, with the variation
// list showing from child variationTop of children.
ClickPlace clickPlace(const layout::Layout& layout, int column, int row, int variationTop,
                      int children);

}  // namespace quib::console
