/*
 * Gives each side's two numbers: countTerritory marks and counts the empty regions, then stones
 * are counted for area counting alone.
 */
#include "area.h"

#include <array>

namespace quib::board {

Tally countGame(Board& board, Counting counting, int size, const Captures& captures) {
    std::array<int, 2> territory;
    countTerritory(board, territory, size);
    if (counting == Counting::Territory)
        return Tally{{territory[0], captures.white}, {territory[1], captures.black}};
    std::array<int, 2> stones{0, 0};
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const int16_t value = boardGet(board, x, y);
            // BLACK is 1 and WHITE 2, so they index 0 and 1; region marks are skipped.
            if (value == BLACK || value == WHITE) ++stones[value - BLACK];
        }
    }
    return Tally{{stones[0], territory[0]}, {stones[1], territory[1]}};
}

}  // namespace quib::board
