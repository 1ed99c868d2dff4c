#include "mouse.h"

#include "layout.h"

namespace quib::console {

using namespace layout;

ClickPlace clickPlace(int column, int row, int boardSize, int variationTop, int children) {
    ClickPlace place;
    if (row >= pointRow(0) && row < pointRow(boardSize) && column >= pointColumn(0) &&
        column < frameRight(boardSize)) {
        place.kind = ClickPlace::Kind::Point;
        place.point = board::Point{int16_t((column - kBoardColumn) / 2), int16_t(row - kBoardRow)};
        return place;
    }
    if (column < kCommentLeft || column > kCommentRight) return place;
    if (row >= kCommentTop && row <= kCommentBottom) {
        place.kind = row < kCommentTop + kCommentRows / 2 ? ClickPlace::Kind::CommentUpper
                                                          : ClickPlace::Kind::CommentLower;
    } else if (row >= kVariationTop && row <= kVariationBottom &&
               variationTop + (row - kVariationTop) < children) {
        place.kind = ClickPlace::Kind::Variation;
        place.variation = variationTop + (row - kVariationTop);
    }
    return place;
}

}  // namespace quib::console
