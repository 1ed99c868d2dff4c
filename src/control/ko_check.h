// The check of a move that the player enters against the repetitions that the
// record's rules forbid: the ko retaken at once always, an earlier position of the
// line under a superko rule.
#pragma once

#include <cstdint>

#include "../board/board.h"
#include "../board/stones.h"
#include "../tree/node.h"
#include "../tree/positions.h"

namespace quib::control {

// Legal, Ko or Superko for a stone of the colour at (x, y) after the node, a move
// that is otherwise legal on the game's board; the positions come from the game's cache.
board::MoveCheck checkRepetition(const tree::Node* node, int16_t colour, int x, int y,
                                 const board::GameState& game, tree::PositionCache& positions);

}  // namespace quib::control
