// The rules on a board: placing a stone takes off every neighbouring group of another
// value left without a liberty and counts its stones as prisoners; a proposed move is
// tested for an occupied point and for suicide.
#pragma once

#include "../console/display.h"
#include "board.h"

namespace quib::board {

// True when a move of the type (T_BLACK plays BLACK, any other WHITE) may be played at
// (x, y); otherwise the reason has been shown in the comment window. The board is not
// changed.
bool legalMove(const Board& board, int moveType, int x, int y, GameState& game,
               console::Display& display);
// Sets the point, moves the board cursor onto it and removes dead neighbouring groups.
void placeStone(Board& board, int x, int y, int16_t value, GameState& game, PlayState& play);

}  // namespace quib::board
