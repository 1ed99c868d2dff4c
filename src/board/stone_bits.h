// The stones of a position as bit sets beside its Board, so that a replay finds its
// captures without a colour test per stone: a column of the board is a word of each
// colour (bit y for row y), a group grows from a stone a whole column at a time
// (its neighbours in the column, the column's runs of its colour above them, and
// the columns beside it) masked by its colour, and it has a liberty when its
// neighbourhood meets an empty point. Taking a group off clears its words. Most
// neighbours are settled before any group grows: a stone next to an empty point, or
// next to a stone of its colour that is, has a liberty; and a group found with one
// settles the other neighbours in it.
//
// The rules are those of placeStone (stones.h), with the same result on the Board:
// the point is set, each neighbouring group of the other colour left without a
// liberty is taken off and counted, and the group of the point itself always stays.
// The bit sets mirror the Board they were loaded from only while every change to
// that Board goes through place or is told with note.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "board.h"

namespace quib::board {

class StoneBits {
public:
    // Holds the stones of the size x size corner of the board (any size up to
    // kMaxBoardSize). False, and it holds an empty board, when a point there holds a
    // value other than EMPTY, BLACK or WHITE: place then does not hold the rules.
    bool load(const Board& board, int size);
    // An empty board of the size.
    void clear(int size);
    int size() const { return size_; }
    // The point of the Board was set to the value (EMPTY, BLACK or WHITE) elsewhere.
    void note(int x, int y, int16_t value);
    // placeStone on the board, whose stones these are, and on the bit sets.
    bool place(Board& board, int x, int y, int16_t value, Captures& captures);

private:
    // Column x is word x + kLeft; the two words on each side of the board are empty,
    // so that the neighbours of a column's neighbours are read without a test.
    static constexpr int kLeft = 2;
    static constexpr int kWords = kMaxBoardSize + 2 * kLeft;
    using Columns = std::array<uint64_t, kWords>;

    // The empty points of the column's word.
    uint64_t empty(std::size_t k) const { return empty_[k]; }
    // The stones of groups with a liberty found while a stone is placed, in the five
    // columns from first on: the other neighbours in them need no second look.
    struct Seen {
        std::size_t first;
        std::array<uint64_t, 5> words;
    };
    // Takes off the group of the stone (a bit of the column's word), of the side (0
    // black, 1 white), when it has no liberty.
    void takeIfDead(Board& board, std::size_t column, uint64_t stone, int side, Seen& seen,
                    Captures& captures);
    // The same for a group of which the first sweep found the stones l, m and r in
    // the column and those beside it, and no liberty.
    void takeIfEnclosed(Board& board, std::size_t column, uint64_t l, uint64_t m, uint64_t r,
                        int side, Seen& seen, Captures& captures);

    Columns stones_[2]{};  // black, white
    Columns rows_{};       // the rows of each column on the board, none beside it
    // The empty points of each column on the board, kept with the stones: the word
    // that every test of a liberty reads.
    Columns empty_{};
    // The group being found, column by column; all zero between calls.
    Columns group_{};
    int size_ = 0;
};

}  // namespace quib::board
