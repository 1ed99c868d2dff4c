/*
 * Measures point lists by their end mark, finds star points by symmetry, and clears or copies just
 * the corner of a board in use.
 */
#include "board.h"

namespace quib::board {

int PointList::size() const {
    // The bound is tested first, so a full list never reads past its last entry.
    int n = 0;
    while (n < kCapacity && points[n].x != -1) ++n;
    return n;
}

bool isStarPoint(int x, int y, int size) {
    if (size < 7) return false;
    const int edge = size <= 11 ? 2 : 3;
    // On size 19 edge is 3: corner accepts 3 and 15, centre 9.
    const auto corner = [&](int v) { return v == edge || v == size - 1 - edge; };
    const auto centre = [&](int v) { return size % 2 == 1 && v == size / 2; };
    if (corner(x) && corner(y)) return true;
    if (centre(x) && centre(y)) return true;
    return size >= 15 && ((centre(x) && corner(y)) || (corner(x) && centre(y)));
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
