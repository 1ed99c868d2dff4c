// The board hints: what the board may show beyond the record's own marks, once the
// player asks for it. The last move's stone is marked, the empty points where the
// node's variations play carry their letters, and a further step numbers the last
// moves of the line. Hints are markup of their own, drawn as the record's markup is
// and beneath it: the view leaves out any point that the record marks. Finding them
// is pure.
#pragma once

#include <cstdint>

#include "../board/board.h"
#include "markup.h"
#include "node.h"

namespace quib::tree {

// How much the hints show: nothing, the last move and the variations, or the move
// numbers too.
enum class HintLevel : uint8_t { Off, Moves, Numbers };
constexpr HintLevel nextHintLevel(HintLevel level) {
    return level == HintLevel::Off     ? HintLevel::Moves
           : level == HintLevel::Moves ? HintLevel::Numbers
                                       : HintLevel::Off;
}

// The moves that the numbers go back to, and the nodes walked up the path to find
// them: a path of nodes without moves is not walked further.
constexpr int kNumberedMoves = 10;
constexpr int kHintWalk = 1000;

// The hints of the node on its position (board, on a size x size board, with
// moveCount moves on its path): the last move, as LastMove on its stone while the
// stone stands, its label the move number at Numbers; each of the first 26 children
// whose move goes to an empty point, a label of its letter ("A") there, the first
// child to a point winning it; and at Numbers the last kNumberedMoves moves whose
// stones still stand, labelled with the last two digits of their numbers (a later
// move to a point winning it). None at Off.
Markup boardHints(const Node* node, const board::Board& board, int size, int32_t moveCount,
                  HintLevel level);

}  // namespace quib::tree
