/*
 * Tests a cell against the board, then the comment window, then the variation lines; a cell that
 * matches none keeps the default Elsewhere.
 */
#include "mouse.h"

#include "layout.h"

namespace quib::console {

using namespace layout;

ClickPlace clickPlace(const Layout& layout, int column, int row, int variationTop, int children) {
    const int boardSize = layout.board;
    ClickPlace place;
    if (row >= pointRow(0) && row < pointRow(boardSize) && column >= pointColumn(0) &&
        column < frameRight(boardSize)) {
        place.kind = ClickPlace::Kind::Point;
        // Columns 5 and 6 both give x 0; on 19 lines, column 41 gives x 18 and the frame's column
        // 42 is already excluded.
        place.point = board::Point{int16_t((column - kBoardColumn) / 2), int16_t(row - kBoardRow)};
        return place;
    }
    const Area& comment = layout.comment;
    if (comment.holds(column, row)) {
        // With an odd number of rows the middle one counts as lower.
        place.kind = row < comment.top + comment.rows / 2 ? ClickPlace::Kind::CommentUpper
                                                          : ClickPlace::Kind::CommentLower;
    } else if (column >= comment.left && column <= layout.side(kCommentRight) &&
               row >= layout.variationTop && row <= layout.variationBottom() &&
               variationTop + (row - layout.variationTop) < children) {
        place.kind = ClickPlace::Kind::Variation;
        // The parameter is a child index, the layout's member a row: with child 5 first on row 17,
        // row 19 gives child 7.
        place.variation = variationTop + (row - layout.variationTop);
    }
    return place;
}

}  // namespace quib::console
