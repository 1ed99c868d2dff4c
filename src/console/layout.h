// Where everything stands on the 80 x 25 screen: the board and its frame on the left,
// the file name, the comment window, the node line, the variation list and the
// command keys on the right, the message line at the bottom. Cells are 1-based, as
// the screen model counts them.
#pragma once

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

// The right side. The marker column holds the '-' and '+' that say a list or the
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
// The comment editor's window holds one row more, row 15, where the cursor stands
// for a moment after a line break on the last row.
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

}  // namespace quib::console::layout
