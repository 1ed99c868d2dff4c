// Replaying a line of play: the position of a node is the path from the root applied
// to an empty board, each node's properties in list order. Replay is pure: it builds
// a board, counts prisoners and notes the last move, and leaves showing it to the
// view.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../board/board.h"
#include "../board/stone_bits.h"
#include "node.h"

namespace quib::tree {

// The lastMoveX of a move that is a pass.
constexpr int16_t PASS_POINT = -2;
// The lastMoveX of a move to a point that the board does not have (B[rs] on 9 x 9):
// kept as written, it is named like a pass.
constexpr int16_t OFF_BOARD_POINT = -3;

// The last move of the path, as the move line shows it.
struct MoveLine {
    // Moves (B or W properties) applied since the last full rebuild: the number of
    // moves on the path to the node shown. Wide enough for any line a file can hold.
    int32_t moveCount = 0;
    // The point of the last move noted; -1 when there is none, PASS_POINT for a pass,
    // OFF_BOARD_POINT for a point off the board.
    int16_t lastMoveX = 0;
    int16_t lastMoveY = 0;
    board::Colour lastMover = board::Colour::Black;
    // A move has been noted since the last full rebuild, a recorded pass included.
    bool moveNoted = false;

    // No move noted and none counted; the movers stay as they were.
    void reset();
};

// The mark and letter lists of a node, none where it has none; of two lists of one
// kind the later in list order counts. A node with FF[4] markup (markup.h) is named
// too: its markup is read from its kept properties when it is drawn.
struct NodeMarks {
    const board::PointList* marks = nullptr;
    const board::PointList* letters = nullptr;
    const Node* markup = nullptr;
};
NodeMarks marksOf(const Node* node);

// A position being built on a size x size board: the board, its prisoners and its
// move line, and what the last node applied leaves for the view.
struct Replay {
    board::Board& board;
    int size;
    board::Captures& captures;
    MoveLine& line;
    // The last point that a stone was set on or taken from: the board cursor goes there.
    std::optional<board::Point> lastPlaced;
    // The mark and letter lists of the last node applied.
    NodeMarks marks;
    // The board's stones as bit sets, which find the captures when given: they must
    // hold the board's stones at the replay's size, and are kept so.
    board::StoneBits* bits = nullptr;
};

// Applies the node's properties in list order: stones are placed (with captures) on
// the points of each set that lie on the board, in the board's order (columns from
// the right, within a column rows from the bottom); each move counts; the node's
// mark and letter lists, and its markup, become the replay's.
void applyNode(const Node* node, Replay& replay);
// Applies every node from the root down to the node, the root first. The path is
// walked with a loop into the scratch vector, so a line of any length is replayed;
// a replay without bit sets is given its own for the path.
void applyPath(const Node* node, Replay& replay, std::vector<const Node*>& scratch);
// Notes the node's move (B before W) as the last move of the line. Of several points
// the one with the smallest column, and in it the smallest row, is noted; a pass
// without a point on the board is noted as PASS_POINT, a move to a point off the
// board as OFF_BOARD_POINT, any other move without a point there clears the point.
void noteMove(const Node* node, Replay& replay);
void noteMove(const Node* node, int size, MoveLine& line);
// The last point that applying the node sets on a size x size board (the last point
// of its last move or setup property with a point there); none when it sets none.
std::optional<board::Point> lastPointSet(const Node* node, int size);

}  // namespace quib::tree
