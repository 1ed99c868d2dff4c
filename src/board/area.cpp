#include "area.h"

#include <array>

namespace quib::board {

Tally countGame(Board& board, Counting counting, const GameState& game) {
    std::array<int, 2> territory;
    countTerritory(board, territory, game.boardSize);
    if (counting == Counting::Territory)
        return Tally{{territory[0], game.capturedWhite}, {territory[1], game.capturedBlack}};
    std::array<int, 2> stones{0, 0};
    for (int x = 0; x < game.boardSize; ++x) {
        for (int y = 0; y < game.boardSize; ++y) {
            const int16_t value = boardGet(board, x, y);
            if (value == BLACK || value == WHITE) ++stones[value - BLACK];
        }
    }
    return Tally{{stones[0], territory[0]}, {stones[1], territory[1]}};
}

}  // namespace quib::board
