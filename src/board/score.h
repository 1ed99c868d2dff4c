// Counting a finished game: the empty regions are given to the colour that alone
// borders them, and the result is territory plus prisoners. The dialogue that takes
// dead stones off and shows the result lives beside the command loop.
#pragma once

#include <array>
#include <string>

#include "board.h"

namespace quib::board {

// Marks every empty region NEUTRAL, BLACK_AREA or WHITE_AREA; counts black's and
// white's territory, in that order.
void countTerritory(Board& board, std::array<int, 2>& counts, int size);
// Floods the empty region through (x, y) with PENDING, a run of a row at a time; the
// colours bordering it as a mask, 1 black and 2 white.
int floodRegion(Board& board, int x, int y, int size);
// The colour of a point beside a run, 1 black, 2 white, 0 anything else; an EMPTY
// point's x is pushed on the stack, to be flooded once the run is done.
int noteNeighbour(int16_t value, std::array<int, kMaxSize>& stack, int& count, int x);
// The result text for the counts and the prisoners.
std::string scoreText(const std::array<int, 2>& territory, int capturedBlack, int capturedWhite);

}  // namespace quib::board
