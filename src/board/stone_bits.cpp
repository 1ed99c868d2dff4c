#include "stone_bits.h"

#include <algorithm>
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
        stones_[0][std::size_t(x + kLeft)] = black;
        stones_[1][std::size_t(x + kLeft)] = white;
    }
    if (!stonesOnly) clear(size);
    return stonesOnly;
}

void StoneBits::clear(int size) {
    stones_[0].fill(0);
    stones_[1].fill(0);
    size_ = size;
    rows_.fill(0);
    std::fill(rows_.begin() + kLeft, rows_.begin() + kLeft + size, (uint64_t(1) << size) - 1);
}

void StoneBits::note(int x, int y, int16_t value) {
    const uint64_t bit = uint64_t(1) << y;
    uint64_t& black = stones_[0][std::size_t(x + kLeft)];
    uint64_t& white = stones_[1][std::size_t(x + kLeft)];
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
    const std::size_t c = std::size_t(x + kLeft);
    const uint64_t stone = uint64_t(1) << y;
    // Only a group of the other colour next to the point, through a stone of it that
    // touches no empty point itself, can have lost its last liberty.
    auto empty = [&](std::size_t k) { return rows_[k] & ~(stones_[0][k] | stones_[1][k]); };
    const uint64_t e0 = empty(c - 2), e1 = empty(c - 1), e2 = empty(c), e3 = empty(c + 1),
                   e4 = empty(c + 2);
    const uint64_t here = theirs[c] & ((stone << 1) | (stone >> 1)) &
                          ~((e2 << 1) | (e2 >> 1) | e1 | e3);
    const uint64_t left = theirs[c - 1] & stone & ~((e1 << 1) | (e1 >> 1) | e0 | e2);
    const uint64_t right = theirs[c + 1] & stone & ~((e3 << 1) | (e3 >> 1) | e2 | e4);
    if ((here | left | right) == 0) return true;
    // A stone taken with the group of an earlier one is passed over.
    for (uint64_t h = here; h != 0; h &= h - 1)
        if (theirs[c] & h & -h) takeIfDead(board, c, __builtin_ctzll(h), other, captures);
    if (theirs[c - 1] & left) takeIfDead(board, c - 1, y, other, captures);
    if (theirs[c + 1] & right) takeIfDead(board, c + 1, y, other, captures);
    return true;
}

void StoneBits::takeIfDead(Board& board, std::size_t column, int y, int side,
                           Captures& captures) {
    Columns& mine = stones_[side];
    const Columns& theirs = stones_[1 - side];
    uint64_t* group = group_.data();
    // One sweep: the columns from..to grow by their neighbours, each passing what it
    // reached on to the next at once; the words beside them are zero.
    uint64_t liberties = 0, grown = 0;
    auto sweep = [&](std::size_t from, std::size_t to) {
        liberties = 0;
        grown = 0;
        uint64_t before = 0, g = group[from];
        for (std::size_t k = from; k <= to; ++k) {
            const uint64_t after = group[k + 1];
            const uint64_t near = g | (g << 1) | (g >> 1) | before | after;
            const uint64_t own = mine[k];
            liberties |= near & rows_[k] & ~(own | theirs[k]);
            // The stones reached, with the runs of the colour above them.
            const uint64_t reached = near & own;
            const uint64_t next = (own & ~(own + reached)) | reached;
            grown |= next ^ g;
            group[k] = next;
            before = next;
            g = after;
        }
    };
    // The first sweep, over the stone's column and those beside it, and back.
    const uint64_t stone = uint64_t(1) << y;
    uint64_t libs = 0;
    auto step = [&](std::size_t k, uint64_t g, uint64_t near) {
        const uint64_t own = mine[k];
        libs |= near & rows_[k] & ~(own | theirs[k]);
        const uint64_t reached = near & own;
        return (own & ~(own + reached)) | reached | g;
    };
    uint64_t l = step(column - 1, 0, stone);
    uint64_t m = step(column, stone, stone | (stone << 1) | (stone >> 1) | l);
    uint64_t r = step(column + 1, 0, m);
    m = step(column, m, m | (m << 1) | (m >> 1) | l | r);
    l = step(column - 1, l, l | (l << 1) | (l >> 1) | m);
    if (libs != 0) return;
    group[column - 1] = l;
    group[column] = m;
    group[column + 1] = r;
    std::size_t low = l != 0 ? column - 1 : column, high = r != 0 ? column + 1 : column;
    std::size_t from = low - 1, to = high + 1;
    for (;;) {
        sweep(from, to);
        if (liberties != 0 || grown == 0) break;
        if (group[from] != 0) low = from;
        if (group[to] != 0) high = to;
        from = low - 1;
        to = high + 1;
    }
    if (liberties != 0) {
        std::fill(group + from, group + to + 1, 0);
        return;
    }
    int32_t taken = 0;
    for (std::size_t k = low; k <= high; ++k) {
        uint64_t g = group[k];
        group[k] = 0;
        mine[k] &= ~g;
        int16_t* cells = &board.cells[std::size_t(cellOf(int(k) - kLeft, 0))];
        for (; g != 0; g &= g - 1, ++taken) cells[__builtin_ctzll(g)] = EMPTY;
    }
    captures.of(side == 0 ? BLACK : WHITE) += taken;
}

}  // namespace quib::board
