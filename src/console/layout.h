// Where everything stands on the screen: the board and its frame on the left, the
// file name, the comment window, the node line, the variation list and the command
// keys on the right, the message line at the bottom. The constants give the 80 x 25
// screen; a larger one (Layout, below) keeps the board where it is, moves the lines
// under the comment window down to the bottom, widens and heightens the comment
// window, and shows the tree view under the board and the game list beside the
// comment window where they have room. A board larger than 19 x 19 that the screen
// has the room for pushes the right side right and the tree view down. Cells are
// 1-based, as the screen model counts them.
#pragma once

#include <algorithm>

#include "screen.h"

namespace quib::console::layout {

// The board: point (x, y), counted from 0 at the top left, stands at column 2x + 5
// of row y + 3, with a blank cell between two points of a row.
constexpr int kBoardColumn = 5;
constexpr int kBoardRow = 3;
constexpr int pointColumn(int x) { return kBoardColumn + 2 * x; }
constexpr int pointRow(int y) { return kBoardRow + y; }

// The frame runs one cell around the points of an n x n board.
constexpr int kFrameLeft = pointColumn(0) - 1;
constexpr int frameRight(int n) { return pointColumn(n) - 1; }
constexpr int kFrameTop = pointRow(0) - 1;
constexpr int frameBottom(int n) { return pointRow(n); }
// The column letters above the frame and below it; the row numbers in two cells
// from column 2 before the frame, and in two cells right after it.
constexpr int kLetterRow = 1;
constexpr int letterRowBelow(int n) { return frameBottom(n) + 1; }
constexpr int kNumberColumn = 2;

// The largest board that fits the 80 x 25 screen, and the rows and columns a larger
// one needs: two columns and a row more for each line beyond 19 (25 x 25 needs 92 x
// 31, 52 x 52 needs 146 x 58).
constexpr int kSmallBoard = 19;
constexpr int columnsFor(int n) { return kColumns + 2 * std::max(n - kSmallBoard, 0); }
constexpr int rowsFor(int n) { return kRows + std::max(n - kSmallBoard, 0); }
constexpr bool boardFits(int width, int height, int n) {
    return width >= columnsFor(n) && height >= rowsFor(n);
}

// The right side, on the 80 x 25 screen; a larger board moves it right by
// Layout::shift. The marker column holds the '-' and '+' that say a list or the
// comment window goes on above or below what is shown.
constexpr int kMarkerColumn = 46;
constexpr int kSideColumn = 47;

// The file name on row 1, from the marker column.
constexpr int kFileNameRow = 1;
constexpr int kFileNameColumn = kMarkerColumn;
constexpr int kFileNameWidth = 34;

// The comment window: 12 rows of 33 cells, columns 47 to 79 of rows 3 to 14.
constexpr int kCommentLeft = kSideColumn;
constexpr int kCommentTop = 3;
constexpr int kCommentWidth = 33;
constexpr int kCommentRows = 12;
constexpr int kCommentRight = kCommentLeft + kCommentWidth - 1;
constexpr int kCommentBottom = kCommentTop + kCommentRows - 1;
// The comment editor's window holds one row more, row 15, which it clears; its text
// stands on the comment window's rows, which move through a longer text.
constexpr int kEditorBottom = kCommentBottom + 1;

// The node line: the number and name of the node shown, from column 48 of row 16; the
// name takes 23 cells less the digits of the number.
constexpr int kNodeRow = 16;
constexpr int kNodeColumn = 48;
constexpr int kNodeNameWidth = 23;

// The variation list: a letter and a name per child, on rows 17 to 21.
constexpr int kVariationTop = 17;
constexpr int kVariationRows = 5;
constexpr int kVariationBottom = kVariationTop + kVariationRows - 1;
constexpr int kVariationColumn = kSideColumn;
constexpr int kVariationNameWidth = 31;

// The command list: "Commands:" and the keys of commands 0 to 22 on row 22, the keys
// of commands 23 to 32 and the help hint on row 23.
constexpr int kCommandRow = 22;
constexpr int kCommandColumn = kSideColumn;
constexpr int kCommandKeysColumn = 57;
constexpr int kKeysOnFirstRow = 23;
constexpr int kKeysShown = 33;
constexpr int kHelpHintColumn = 68;

// The message line on row 24 from column 2, for messages, questions and the move
// line; the status line takes the row from column 47 on.
constexpr int kMessageRow = 24;
constexpr int kMessageColumn = 2;
constexpr int kMessageWidth = kColumns - kMessageColumn + 1;
constexpr int kStatusColumn = kSideColumn;

// A rectangle of the screen; none when it has no cells.
struct Area {
    int left = 0, top = 0, width = 0, rows = 0;
    int right() const { return left + width - 1; }
    int bottom() const { return top + rows - 1; }
    bool none() const { return width <= 0 || rows <= 0; }
    bool holds(int column, int row) const {
        return !none() && column >= left && column <= right() && row >= top && row <= bottom();
    }
    bool operator==(const Area&) const = default;
};

// The widest the comment window grows; longer lines read badly.
constexpr int kWidestComment = 72;
// The narrowest game list and the fewest rows of a tree view worth showing.
constexpr int kNarrowestGameList = 24;
constexpr int kFewestTreeRows = 3;

// Where the parts stand on a screen of a size. At 80 x 25 every value is the
// constant's above.
struct Layout {
    int width = kColumns, height = kRows;
    // The lines of the board drawn: the whole board, or the top-left 19 x 19 corner of
    // a board that the screen has not the room for.
    int board = kSmallBoard;
    // How far the right side stands right of its columns on the 80 x 25 screen: two
    // columns for each line of the board beyond 19.
    int shift = 0;
    // A column of the right side, given as on the 80 x 25 screen.
    int side(int column) const { return column + shift; }
    int markerColumn() const { return side(kMarkerColumn); }
    // The comment window, from column 47 (and the shift) of row 3; the editor's window
    // holds one row more, which it clears.
    Area comment{kCommentLeft, kCommentTop, kCommentWidth, kCommentRows};
    int editorBottom() const { return comment.bottom() + 1; }
    int nodeRow = kNodeRow;
    int variationTop = kVariationTop;
    int variationBottom() const { return variationTop + kVariationRows - 1; }
    int commandRow = kCommandRow;
    int messageRow = kMessageRow;
    int messageWidth = kMessageWidth;
    // The tree view under the board, and the game list beside the comment window;
    // each its title on its first row. None where there is no room.
    Area treeView;
    Area gameList;
    bool operator==(const Layout&) const = default;
};

// The layout of a screen of columns x rows (at least 80 x 25) around a board of the
// size: the comment window takes the columns right of the board up to the last but
// one (at most 72 of them) and the rows from row 3 down to ten rows above the message
// line; the node line, the variation list and the command keys stand under it as on
// the 80 x 25 screen, the message line on the last row but one. From 29 rows on (and
// four rows more than the board needs), the tree view takes the rows under the
// board, columns 2 to 45 (and the shift) from the second row under the board's
// letters to the last but two; from 145 columns on (and the shift), the game list
// stands beside the comment window, from two columns right of it to the last but one.
Layout layoutFor(int width, int height, int boardSize = kSmallBoard);
// The layout of the screen around the board that it is laid out for.
inline Layout layoutOf(const Screen& screen) {
    return layoutFor(screen.width(), screen.height(), screen.boardSize());
}

}  // namespace quib::console::layout
