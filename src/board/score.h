// Scoring a finished game: dead stones taken off, territory counted, the result shown.
#pragma once

#include "../tree/node.h"
#include "board.h"
#include "position.h"

namespace quib::board {

// The scoring dialogue on the position shown. Not built yet: it does nothing.
void scoreGame(Position& position, Board& shown, tree::Node* current);

}  // namespace quib::board
