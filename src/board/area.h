// Counting a finished game as its rules count it: by territory (the empty regions a
// side alone borders, and the prisoners it took) or by area (its stones on the board,
// and the empty regions it alone borders).
#pragma once

#include "board.h"
#include "rules.h"
#include "score.h"

namespace quib::board {

// Marks every empty region of the board as countTerritory does, and gives each
// side's two numbers: territory then prisoners under territory counting, stones on
// the board then territory under area counting. The prisoners are the captures
// given, those of the position counted.
Tally countGame(Board& board, Counting counting, int size, const Captures& captures);

}  // namespace quib::board
