/*
 * Fills or copies the played corner of a board, and measures a point list by its end mark.
 */
#include "board.h"

namespace quib::board {

int PointList::size() const {
    // A full list has no end mark, so the capacity is tested before the entry is read.
    int n = 0;
    while (n < kCapacity && points[n].x != -1) ++n;
    return n;
}

void boardClear(Board& b, int size) {
    for (int x = size - 1; x >= 0; --x)
        for (int y = size - 1; y >= 0; --y) boardSet(b, x, y, EMPTY);
}

void boardCopy(const Board& source, Board& destination, int size) {
    for (int x = size - 1; x >= 0; --x)
        for (int y = size - 1; y >= 0; --y) boardSet(destination, x, y, boardGet(source, x, y));
}

}  // namespace quib::board
