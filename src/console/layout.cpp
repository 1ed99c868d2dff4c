// The layout of a screen of any size from that of 80 x 25.
#include "layout.h"

#include <algorithm>

namespace quib::console::layout {

Layout layoutFor(int width, int height, int boardSize) {
    width = std::max(width, kColumns);
    height = std::max(height, kRows);
    Layout l;
    l.width = width;
    l.height = height;
    l.board = boardFits(width, height, boardSize) ? boardSize : std::min(boardSize, kSmallBoard);
    l.shift = columnsFor(l.board) - kColumns;
    const int extraRows = height - kRows;
    l.comment.left = l.side(kCommentLeft);
    l.comment.width = std::min(width - l.comment.left, kWidestComment);
    l.comment.rows = kCommentRows + extraRows;
    l.nodeRow = kNodeRow + extraRows;
    l.variationTop = kVariationTop + extraRows;
    l.commandRow = kCommandRow + extraRows;
    l.messageRow = kMessageRow + extraRows;
    l.messageWidth = width - kMessageColumn + 1;
    // Under the board: the letters of a 19 x 19 board end on row 23, and row 24 stays
    // blank between; a larger board's end lower.
    const int treeTop = letterRowBelow(std::max(l.board, kSmallBoard)) + 2;
    const int treeBottom = l.messageRow - 1;
    if (treeBottom - treeTop + 1 >= kFewestTreeRows)
        l.treeView = {kNumberColumn, treeTop, l.markerColumn() - kNumberColumn,
                      treeBottom - treeTop + 1};
    const int listLeft = l.comment.right() + 2, listWidth = width - listLeft;
    if (listWidth >= kNarrowestGameList)
        l.gameList = {listLeft, l.comment.top, listWidth, l.comment.rows};
    return l;
}

}  // namespace quib::console::layout
