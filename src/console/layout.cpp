// The layout of a screen of any size from that of 80 x 25.
#include "layout.h"

#include <algorithm>

namespace quib::console::layout {

Layout layoutFor(int width, int height) {
    width = std::max(width, kColumns);
    height = std::max(height, kRows);
    Layout l;
    l.width = width;
    l.height = height;
    const int extraRows = height - kRows;
    l.comment.width = std::min(width - kCommentLeft, kWidestComment);
    l.comment.rows = kCommentRows + extraRows;
    l.nodeRow = kNodeRow + extraRows;
    l.variationTop = kVariationTop + extraRows;
    l.commandRow = kCommandRow + extraRows;
    l.messageRow = kMessageRow + extraRows;
    l.messageWidth = width - kMessageColumn + 1;
    // Under the board: its letters end on row 23, and row 24 stays blank between.
    const int treeTop = kMessageRow + 1, treeBottom = l.messageRow - 1;
    if (treeBottom - treeTop + 1 >= kFewestTreeRows)
        l.treeView = {kNumberColumn, treeTop, kMarkerColumn - kNumberColumn,
                      treeBottom - treeTop + 1};
    const int listLeft = l.comment.right() + 2, listWidth = width - listLeft;
    if (listWidth >= kNarrowestGameList)
        l.gameList = {listLeft, l.comment.top, listWidth, l.comment.rows};
    return l;
}

}  // namespace quib::console::layout
