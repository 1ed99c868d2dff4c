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
        empty_[std::size_t(x + kLeft)] = rows_[std::size_t(x + kLeft)] & ~(black | white);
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
    empty_ = rows_;
}

void StoneBits::note(int x, int y, int16_t value) {
    const uint64_t bit = uint64_t(1) << y;
    uint64_t& black = stones_[0][std::size_t(x + kLeft)];
    uint64_t& white = stones_[1][std::size_t(x + kLeft)];
    // Without a branch on the value, which a replay could not foresee.
    black = (black & ~bit) | (uint64_t(value == BLACK) << y);
    white = (white & ~bit) | (uint64_t(value == WHITE) << y);
    uint64_t& empty = empty_[std::size_t(x + kLeft)];
    empty = (empty & ~bit) | ((uint64_t(value == EMPTY) << y) & rows_[std::size_t(x + kLeft)]);
}

namespace {

// The group grown in the column k from the stones near it (its own and those beside
// it, in the column and across): the stones of the colour that near reaches, with
// the runs of the colour above them, added to g. The empty points of near are the
// group's liberties in the column.
inline uint64_t grow(uint64_t own, uint64_t empty, uint64_t g, uint64_t near, uint64_t& liberties) {
    liberties |= near & empty;
    const uint64_t reached = near & own;
    return (own & ~(own + reached)) | reached | g;
}

inline uint64_t around(uint64_t g) { return g | (g << 1) | (g >> 1); }

}  // namespace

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
    // touches no empty point itself, nor a stone of its colour beside it that does,
    // can have lost its last liberty. The points that touch an empty point, and the
    // stones of the other colour there, are found for the four neighbours at once.
    const uint64_t e0 = empty(c - 2), e1 = empty(c - 1), e2 = empty(c), e3 = empty(c + 1),
                   e4 = empty(c + 2);
    const uint64_t touch1 = around(e1) | e0 | e2, touch2 = around(e2) | e1 | e3,
                   touch3 = around(e3) | e2 | e4;
    const uint64_t free1 = theirs[c - 1] & touch1, free2 = theirs[c] & touch2,
                   free3 = theirs[c + 1] & touch3;
    const uint64_t here = theirs[c] & ((stone << 1) | (stone >> 1)) & ~touch2 &
                          ~((free2 << 1) | (free2 >> 1) | free1 | free3);
    const uint64_t left = theirs[c - 1] & stone & ~touch1 & ~((free1 << 1) | (free1 >> 1));
    const uint64_t right = theirs[c + 1] & stone & ~touch3 & ~((free3 << 1) | (free3 >> 1));
    if ((here | left | right) == 0) return true;
    // A stone taken with the group of an earlier one, or found in the group of an
    // earlier one that has a liberty, is passed over.
    Seen seen{c - 2, {}};
    for (uint64_t h = here; h != 0; h &= h - 1)
        if (theirs[c] & h & -h & ~seen.words[2])
            takeIfDead(board, c, h & -h, other, seen, captures);
    if (theirs[c - 1] & left & ~seen.words[1])
        takeIfDead(board, c - 1, left, other, seen, captures);
    if (theirs[c + 1] & right & ~seen.words[3])
        takeIfDead(board, c + 1, right, other, seen, captures);
    return true;
}

inline void StoneBits::takeIfDead(Board& board, std::size_t column, uint64_t stone, int side,
                                  Seen& seen, Captures& captures) {
    const uint64_t* mine = stones_[side].data();
    // The first sweep, over the stone's column and those beside it, twice: most
    // groups show a liberty there.
    const uint64_t el = empty(column - 1), em = empty(column), er = empty(column + 1);
    uint64_t liberties = 0;
    const uint64_t l0 = grow(mine[column - 1], el, 0, stone, liberties);
    const uint64_t m0 = grow(mine[column], em, stone, around(stone), liberties);
    const uint64_t r0 = grow(mine[column + 1], er, 0, stone, liberties);
    const uint64_t l = grow(mine[column - 1], el, l0, around(l0) | m0, liberties);
    const uint64_t m = grow(mine[column], em, m0, around(m0) | l0 | r0, liberties);
    const uint64_t r = grow(mine[column + 1], er, r0, around(r0) | m0, liberties);
    if (liberties == 0) {
        takeIfEnclosed(board, column, l, m, r, side, seen, captures);
        return;
    }
    uint64_t* near = &seen.words[column - 1 - seen.first];
    near[0] |= l;
    near[1] |= m;
    near[2] |= r;
}

void StoneBits::takeIfEnclosed(Board& board, std::size_t column, uint64_t l, uint64_t m, uint64_t r,
                               int side, Seen& seen, Captures& captures) {
    Columns& mine = stones_[side];
    uint64_t* group = group_.data();
    group[column - 1] = l;
    group[column] = m;
    group[column + 1] = r;
    std::size_t low = column - (l != 0), high = column + (r != 0);
    std::size_t from = low - 1, to = high + 1;
    uint64_t liberties = 0;
    for (;;) {
        // A sweep over the group's columns and one on each side, each column passing
        // what it reached on to the next at once; the words beside them are zero.
        liberties = 0;
        uint64_t grown = 0, before = 0, g = group[from];
        for (std::size_t k = from; k <= to; ++k) {
            const uint64_t after = group[k + 1];
            const uint64_t next = grow(mine[k], empty(k), g, around(g) | before | after, liberties);
            grown |= next ^ g;
            group[k] = next;
            before = next;
            g = after;
        }
        if (liberties != 0 || grown == 0) break;
        low -= group[from] != 0;
        high += group[to] != 0;
        from = low - 1;
        to = high + 1;
    }
    if (liberties != 0) {
        for (std::size_t k = 0; k < seen.words.size(); ++k) seen.words[k] |= group[seen.first + k];
        std::fill(group + from, group + to + 1, 0);
        return;
    }
    int32_t taken = 0;
    for (std::size_t k = low; k <= high; ++k) {
        uint64_t g = group[k];
        group[k] = 0;
        mine[k] &= ~g;
        empty_[k] |= g;
        int16_t* cells = &board.cells[std::size_t(cellOf(int(k) - kLeft, 0))];
        for (; g != 0; g &= g - 1, ++taken) cells[__builtin_ctzll(g)] = EMPTY;
    }
    captures.of(side == 0 ? BLACK : WHITE) += taken;
}

}  // namespace quib::board
