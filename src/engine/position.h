// A position of a record as GTP commands: the board size, clear_board, the komi, and
// the path's setup stones and moves as plays of their colour. Where the path cannot be
// told as plays (setup that removes stones, or stones set on a point taken or that
// would take a group off), the position is given instead as a small record of its
// stones, for loadsgf.
#pragma once

#include <string>
#include <vector>

#include "../board/board.h"
#include "../tree/node.h"

namespace quib::engine {

struct GtpPosition {
    // boardsize, clear_board, komi and the plays; or, with a record, only komi.
    std::vector<std::string> commands;
    // A record of the position (its stones and the side to move), when the path could
    // not be told as plays; empty otherwise.
    std::string record;
};

// The largest board that GTP names points of (columns A to Z without I): an engine is
// asked about no larger one.
constexpr int kLargestGtpBoard = 25;

// A point as GTP writes it: the column's letter (no I), then the row from the bottom;
// empty for a column beyond the 25 that GTP names.
std::string vertex(int x, int y, int size);
// The point of a GTP vertex on the board of that size; none for a pass or what does
// not read as a point there. Letters of either case.
bool readVertex(const std::string& text, int size, board::Point& point);

// The position of the node with the side to move (1 black, 0 white, as PlayState has it).
GtpPosition positionOf(const tree::Node* node, int boardSize, board::Colour toMove);

}  // namespace quib::engine
