#include "stones.h"

#include <array>
#include <cstdint>

namespace quib::board {

namespace {

// Scratch marks of a flood.
constexpr int16_t kStone = 1;
constexpr int16_t kLiberty = 2;

constexpr int kCells = Board::kCells;
constexpr int kStride = Board::kStride;

// The points of one group as a scan reaches them, as indexes into a board's cells.
struct Group {
    std::array<int16_t, kCells> cells;
    int size = 0;
};

// Which points the current scan has visited: a point is visited when its stamp is the
// scan's generation, so that a scan starts without clearing anything.
class Visits {
public:
    void start() {
        if (++generation_ == 0) {  // after 2^32 scans the old stamps could match again
            stamps_.fill(0);
            generation_ = 1;
        }
    }
    // True the first time the point is asked about in this scan.
    bool first(int cell) {
        if (stamps_[cell] == generation_) return false;
        stamps_[cell] = generation_;
        return true;
    }

private:
    std::array<uint32_t, kCells> stamps_{};
    uint32_t generation_ = 0;
};

Visits& visits() {
    static Visits v;
    return v;
}

// Gathers the group on the cell (a stone) into the list. With stopAtLiberty it stops
// at the first empty point next to the group and returns true, the list then holding
// the stones reached so far; otherwise, and when the group has no liberty, the list
// holds the whole group and the result says whether it has a liberty.
bool gatherGroup(const Board& board, int cell, int size, Group& group, bool stopAtLiberty) {
    Visits& seen = visits();
    seen.start();
    const int16_t value = board.cells[cell];
    bool liberty = false;
    group.size = 0;
    seen.first(cell);
    group.cells[group.size++] = int16_t(cell);
    for (int next = 0; next < group.size; ++next) {
        const int at = group.cells[next];
        const int x = at / kStride, y = at % kStride;
        // The neighbours on the board, as cells: below, right, left, above.
        int around[4];
        int n = 0;
        if (y + 1 < size) around[n++] = at + 1;
        if (x + 1 < size) around[n++] = at + kStride;
        if (x > 0) around[n++] = at - kStride;
        if (y > 0) around[n++] = at - 1;
        for (int i = 0; i < n; ++i) {
            const int16_t v = board.cells[around[i]];
            if (v == EMPTY) {
                if (stopAtLiberty) return true;
                liberty = true;
            } else if (v == value && seen.first(around[i])) {
                group.cells[group.size++] = int16_t(around[i]);
            }
        }
    }
    return liberty;
}

// Empties the gathered stones and counts them as prisoners of their value.
void takeOff(Board& board, const Group& group, Captures& captures) {
    captures.of(board.cells[group.cells[0]]) += group.size;
    for (int i = 0; i < group.size; ++i) board.cells[group.cells[i]] = EMPTY;
}

bool hasLiberty(const Board& board, int x, int y, int size) {
    Group group;
    return gatherGroup(board, cellOf(x, y), size, group, true);
}

}  // namespace

int floodGroup(const Board& board, Board& scratch, int x, int y, int16_t value, int size) {
    if (!onBoard(x, y, size)) return 0;
    int16_t v = boardGet(board, x, y);
    if (v != EMPTY && v != value) return 0;
    if (boardGet(scratch, x, y) != 0) return 0;
    boardSet(scratch, x, y, v == value ? kStone : kLiberty);
    if (v == EMPTY) return 1;
    return floodGroup(board, scratch, x, y + 1, value, size) +
           floodGroup(board, scratch, x + 1, y, value, size) +
           floodGroup(board, scratch, x - 1, y, value, size) +
           floodGroup(board, scratch, x, y - 1, value, size);
}

int countLiberties(const Board& board, int x, int y, int size) {
    Board scratch;
    boardClear(scratch, size);
    return floodGroup(board, scratch, x, y, boardGet(board, x, y), size);
}

void removeGroup(Board& board, int x, int y, int size, Captures& captures) {
    if (boardGet(board, x, y) == EMPTY) return;
    Group group;
    gatherGroup(board, cellOf(x, y), size, group, false);
    takeOff(board, group, captures);
}

int captureIfDead(Board& board, int x, int y, int16_t value, int size, Captures& captures) {
    if (!onBoard(x, y, size)) return 0;
    int16_t v = boardGet(board, x, y);
    if (v == EMPTY || v == value) return 0;
    // Most stones touch an empty point themselves; only the others need the scan,
    // which finds the first liberty or, when there is none, the whole group.
    if (y + 1 < size && boardGet(board, x, y + 1) == EMPTY) return 0;
    if (x + 1 < size && boardGet(board, x + 1, y) == EMPTY) return 0;
    if (x > 0 && boardGet(board, x - 1, y) == EMPTY) return 0;
    if (y > 0 && boardGet(board, x, y - 1) == EMPTY) return 0;
    Group group;
    if (gatherGroup(board, cellOf(x, y), size, group, true)) return 0;
    takeOff(board, group, captures);
    return 1;
}

bool placeStone(Board& board, int x, int y, int16_t value, int size, Captures& captures) {
    if (!onBoard(x, y, size)) return false;
    boardSet(board, x, y, value);
    captureIfDead(board, x, y - 1, value, size, captures);
    captureIfDead(board, x, y + 1, value, size, captures);
    captureIfDead(board, x - 1, y, value, size, captures);
    captureIfDead(board, x + 1, y, value, size, captures);
    return true;
}

MoveCheck legalMove(const Board& board, Colour colour, int x, int y, int size) {
    const int16_t stone = stoneOf(colour), other = stoneOf(opponent(colour));
    if (boardGet(board, x, y) != EMPTY) return MoveCheck::Occupied;
    // The test stone goes on a copy, so the caller's board is never touched.
    Board test;
    boardCopy(board, test, size);
    boardSet(test, x, y, stone);
    const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : neighbours) {
        if (!onBoard(n[0], n[1], size)) continue;
        if (boardGet(test, n[0], n[1]) == other && !hasLiberty(test, n[0], n[1], size))
            return MoveCheck::Legal;
    }
    return hasLiberty(test, x, y, size) ? MoveCheck::Legal : MoveCheck::Suicide;
}

}  // namespace quib::board
