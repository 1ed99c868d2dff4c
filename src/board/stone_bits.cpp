#include "stone_bits.h"

#include <cstddef>

namespace quib::board {

bool StoneBits::load(const Board& board, int size) {
    clear(size);
    bool stonesOnly = true;
    for (int x = 0; x < size; ++x) {
        uint64_t black = 0, white = 0;
        for (int y = 0; y < size; ++y) {
            const int16_t v = boardGet(board, x, y);
            black |= uint64_t(v == BLACK) << y;
            white |= uint64_t(v == WHITE) << y;
            stonesOnly = stonesOnly && (v == EMPTY || v == BLACK || v == WHITE);
        }
        stones_[0][std::size_t(x + 1)] = black;
        stones_[1][std::size_t(x + 1)] = white;
    }
    if (!stonesOnly) clear(size);
    return stonesOnly;
}

void StoneBits::clear(int size) {
    stones_[0].fill(0);
    stones_[1].fill(0);
    size_ = size;
    onBoard_ = (uint64_t(1) << size) - 1;
}

void StoneBits::note(int x, int y, int16_t value) {
    const uint64_t bit = uint64_t(1) << y;
    uint64_t& black = stones_[0][std::size_t(x + 1)];
    uint64_t& white = stones_[1][std::size_t(x + 1)];
    black = (black & ~bit) | (value == BLACK ? bit : 0);
    white = (white & ~bit) | (value == WHITE ? bit : 0);
}

bool StoneBits::place(Board& board, int x, int y, int16_t value, Captures& captures) {
    if (!onBoard(x, y, size_)) return false;
    boardSet(board, x, y, value);
    note(x, y, value);
    // An emptied point is a liberty of every group next to it.
    if (value == EMPTY) return true;
    const int other = value == BLACK ? 1 : 0;
    const Columns& theirs = stones_[other];
    const std::size_t column = std::size_t(x + 1);
    if (y > 0 && (theirs[column] >> (y - 1) & 1)) takeIfDead(board, x, y - 1, other, captures);
    if (theirs[column] >> (y + 1) & 1) takeIfDead(board, x, y + 1, other, captures);
    if (theirs[column - 1] >> y & 1) takeIfDead(board, x - 1, y, other, captures);
    if (theirs[column + 1] >> y & 1) takeIfDead(board, x + 1, y, other, captures);
    return true;
}

void StoneBits::takeIfDead(Board& board, int x, int y, int side, Captures& captures) {
    Columns& mine = stones_[side];
    const Columns& theirs = stones_[1 - side];
    // The group as found so far, column by column; words are set as the sweeps reach
    // them, so only [set, setEnd] holds values (zero outside [low, high]).
    uint64_t group[kWords];
    int low = x + 1, high = x + 1;
    int set = x, setEnd = x + 2;
    group[set] = 0;
    group[low] = uint64_t(1) << y;
    group[setEnd] = 0;
    for (;;) {
        // A sweep over the group's columns and one on each side, in place, so that a
        // column reached passes its stones on to the next at once.
        const int from = low > 1 ? low - 1 : 1;
        const int to = high < size_ ? high + 1 : size_;
        while (set > from - 1) group[--set] = 0;
        while (setEnd < to + 1) group[++setEnd] = 0;
        uint64_t liberties = 0, grown = 0;
        for (int c = from; c <= to; ++c) {
            const uint64_t g = group[c];
            const uint64_t near = g | (g << 1) | (g >> 1) | group[c - 1] | group[c + 1];
            const uint64_t own = mine[std::size_t(c)];
            liberties |= near & onBoard_ & ~(own | theirs[std::size_t(c)]);
            // The stones reached, with the runs of the colour above them.
            const uint64_t reached = near & own;
            const uint64_t next = (own & ~(own + reached)) | reached;
            grown |= next ^ g;
            group[c] = next;
        }
        if (liberties != 0) return;
        if (grown == 0) break;
        if (group[from] != 0) low = from;
        if (group[to] != 0) high = to;
    }
    int32_t taken = 0;
    const int16_t colour = side == 0 ? BLACK : WHITE;
    for (int c = low; c <= high; ++c) {
        uint64_t g = group[c];
        mine[std::size_t(c)] &= ~g;
        taken += __builtin_popcountll(g);
        int16_t* column = &board.cells[std::size_t(cellOf(c - 1, 0))];
        for (; g != 0; g &= g - 1) column[__builtin_ctzll(g)] = EMPTY;
    }
    captures.of(colour) += taken;
}

}  // namespace quib::board
