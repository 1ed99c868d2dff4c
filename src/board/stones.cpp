#include "stones.h"

namespace quib::board {

// TODO(stones)
bool legalMove(const Board&, int, int, int, GameState&, console::Display&) { return false; }
void placeStone(Board& board, int x, int y, int16_t value, GameState&, PlayState& play) {
    boardSet(board, x, y, value);
    play.cursorX = int16_t(x);
    play.cursorY = int16_t(y);
}

}  // namespace quib::board
