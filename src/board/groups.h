// A board that keeps its groups as they change, so that a stone placed with its
// captures, or a setup stone set or taken away, costs a few steps whatever the board:
// every group is a ring of its stones with a count of pseudo-liberties (the empty
// points next to each of its stones, an empty point counted once for every stone it
// touches), which is zero exactly when the group has no liberty. A change can be
// undone: while undo is kept, every value the board writes goes to a journal first,
// and undoTo gives back the board as it was at a mark.
//
// The rules are those of placeStone (stones.h): a point is set to a value, which may
// overwrite a stone or empty the point; then each neighbouring group of the other
// colour that is left without a liberty is taken off and counted; the group of the
// point itself always stays, so that a recorded suicide is kept.
//
// A replay of a line runs on it as on a Board: from a position (load), each move
// (play) and setup stone or emptied point (setup) of a node in the replay's order,
// a mark before each node that Back may return to (keepUndo, mark, undoTo), and the
// position read into the replay's board and counters (copyTo) where it is shown or
// kept as a checkpoint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board.h"

namespace quib::board {

class Groups {
public:
    // The sizes of board it holds, sized at run time.
    static constexpr int kSmallest = 2;
    static constexpr int kLargest = 52;

    // An empty board of the size (kSmallest to kLargest).
    explicit Groups(int size = 19) { reset(size); }

    // Empties the board and sizes it anew; the captures go to zero, the journal is
    // emptied and undo stays as it was.
    void reset(int size);
    // The board holds the values that valueAt(x, y) gives (EMPTY, BLACK or WHITE; any
    // other value is empty) and the captures given, as a replay left them: a group
    // without a liberty stays. Nothing of it can be undone.
    template <class F>
    void load(int size, F valueAt, int32_t capturedBlack, int32_t capturedWhite);

    int size() const { return size_; }
    // EMPTY, BLACK or WHITE; the point must lie on the board.
    int16_t at(int x, int y) const { return int16_t(colour_[index(x, y)]); }
    // The stones of the colour (BLACK or WHITE) taken off so far.
    int32_t captured(int16_t stone) const {
        return stone == BLACK ? capturedBlack_ : capturedWhite_;
    }
    // Whether the group on (x, y), a stone, touches an empty point.
    bool hasLiberty(int x, int y) const { return chains_[chain_[index(x, y)]].libs > 0; }

    // Sets the point to the value (BLACK, WHITE or EMPTY) and takes off the groups of
    // the other colour next to it that are left without a liberty, as placeStone does.
    // Nothing happens off the board; the result says whether the point was set.
    bool set(int x, int y, int16_t value);
    // A move of the colour (B or W), and a setup stone (AB, AW) or an emptied point
    // (AE): the replay applies both by the one rule of set.
    bool play(int x, int y, int16_t colour) { return set(x, y, colour); }
    bool setup(int x, int y, int16_t value) { return set(x, y, value); }
    // The position of the board and the game's capture counters, as a checkpoint
    // holds it; nothing of it can be undone.
    void load(const Board& board, int size, const Captures& captures);

    // While on, every change is journalled so that it can be undone (off at first).
    void keepUndo(bool on) { undo_ = on; }
    // A mark of the board as it stands, for undoTo: the length of the journal.
    size_t mark() const { return journal_.size(); }
    // Gives back the board as it was at the mark, taken while undo was kept.
    void undoTo(size_t mark);
    // Forgets the journal: no mark taken before can be undone.
    void dropUndo() { journal_.clear(); }
    // Forgets what came before the mark, which can no longer be undone to; a later
    // mark, less the mark given, still can.
    void forgetBefore(size_t mark);

    // Writes the values into the board's size x size corner (a size Board holds).
    void copyTo(Board& board) const;
    // The same, and the captures into the game's counters.
    void copyTo(Board& board, Captures& captures) const;

private:
    // The colour of a point outside the board: every point on the board has a
    // neighbour on each side, so that no step tests the edge.
    static constexpr int32_t kEdge = 3;

    struct Chain {
        int32_t libs;    // pseudo-liberties
        int32_t stones;  // the number of stones
        int32_t first;   // a stone of the ring
    };
    // A value before a change, for undo.
    struct Undo {
        int32_t* slot;
        int32_t before;
    };

    int index(int x, int y) const { return (x + 1) * stride_ + y + 1; }
    static bool isStone(int32_t colour) { return uint32_t(colour - 1) < 2u; }

    // Every write of the board's state goes through put, which journals it while
    // undo is kept.
    template <bool Undo>
    void put(int32_t& slot, int32_t value) {
        if constexpr (Undo) journal(slot);
        slot = value;
    }
    void journal(int32_t& slot);
    // The number of the group that every empty point and edge point names: the
    // groups' counts are written to without a test for a stone, and its own are
    // never read.
    int32_t placeholder() const { return int32_t(chains_.size()) - 1; }
    // Adds to the pseudo-liberties of the group, in unsigned steps: the
    // placeholder's count may run any way.
    template <bool Undo>
    void addLibs(int32_t chain, int32_t delta) {
        int32_t& libs = chains_[std::size_t(chain)].libs;
        put<Undo>(libs, int32_t(uint32_t(libs) + uint32_t(delta)));
    }
    // set's work on the point p, with or without the journal; the parts below the
    // same.
    template <bool Undo>
    void place(int p, int16_t value);
    template <bool Undo>
    void addStone(int p, int32_t colour);
    template <bool Undo>
    void removeStone(int p);
    template <bool Undo>
    void capture(int32_t chain);
    // Joins the two groups; the result is the group that holds both.
    template <bool Undo>
    int32_t merge(int32_t a, int32_t b);
    // Takes the stone out of the group's ring.
    template <bool Undo>
    void unlink(int32_t stone, Chain& chain);
    // After a stone of the chain and of the colour was emptied: each part of the
    // chain that no longer hangs together with the rest becomes a group of its own.
    // The ring holds the eight points round the stone, in turn; starts marks those of
    // its points next to the stone (0, 2, 4 and 6) that begin a run of the colour.
    template <bool Undo>
    void split(int32_t chain, int32_t colour, unsigned starts, const int* ring);
    // A search of a split: its points, those before head looked at; the empty points
    // next to those; the part it has been found to belong to (a search's number).
    static constexpr int kSearches = 4;
    struct Search {
        int head, tail;
        int32_t libs;
        int part;
    };
    int32_t* queue(int search) { return queues_.data() + std::size_t(search) * chains_.size(); }
    const int32_t* queue(int search) const {
        return queues_.data() + std::size_t(search) * chains_.size();
    }
    // The part's stones leave the chain for a new group.
    template <bool Undo>
    void partOff(int32_t chain, const Search* searches, int n, int part);
    template <bool Undo>
    int32_t newChain();
    template <bool Undo>
    void freeChain(int32_t chain);

    int size_ = 0;
    int stride_ = 0;  // size + 2: a column of the board with its two edge points
    // By point (edges included): its colour, and for a stone its group and its
    // neighbours in the group's ring.
    std::vector<int32_t> colour_;
    std::vector<int32_t> chain_;
    std::vector<int32_t> next_;
    std::vector<int32_t> prev_;
    // The groups by number; the numbers not in use are a stack.
    std::vector<Chain> chains_;
    std::vector<int32_t> free_;
    int32_t freeTop_ = 0;
    int32_t capturedBlack_ = 0;
    int32_t capturedWhite_ = 0;

    bool undo_ = false;
    std::vector<Undo> journal_;

    // Scratch of a split: the points reached, by the stamp of the search that reached
    // them, and the points of each search.
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    std::vector<int32_t> queues_;
};

template <class F>
void Groups::load(int size, F valueAt, int32_t capturedBlack, int32_t capturedWhite) {
    const bool undo = undo_;
    undo_ = false;
    reset(size);
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const int16_t v = valueAt(x, y);
            if (v == BLACK || v == WHITE) addStone<false>(index(x, y), v);
        }
    }
    capturedBlack_ = capturedBlack;
    capturedWhite_ = capturedWhite;
    undo_ = undo;
}

}  // namespace quib::board
