// The rules on a board: placing a stone takes off every neighbouring group of another
// value left without a liberty and counts its stones as prisoners; a proposed move is
// tested for an occupied point and for suicide.
#pragma once

#include "board.h"

namespace quib::board {

// Floods the group of the value from (x, y) on a size x size board, marking the
// scratch board 1 for each stone reached and 2 for each liberty; returns the number
// of liberties not marked before. Recurses once per stone, so at most size * size deep.
int floodGroup(const Board& board, Board& scratch, int x, int y, int16_t value, int size);
// The number of distinct empty points next to the group on (x, y), a stone.
int countLiberties(const Board& board, int x, int y, int size);
// Empties every point of the group on (x, y) of a size x size board and adds its
// stones to the prisoners of their value; nothing when the point is empty.
void removeGroup(Board& board, int x, int y, int size, Captures& captures);
// Removes the group on (x, y) when it is of another value than the one given and has
// no liberty: 1 when it did, 0 otherwise (also off the board and on an empty point).
// The test stops at the first liberty it finds, and marks the points it has seen
// with a stamp of its own, so no scratch board is cleared for it.
int captureIfDead(Board& board, int x, int y, int16_t value, int size, Captures& captures);

// What legalMove found.
enum class MoveCheck {
    Legal,
    Occupied,  // a stone stands on the point
    Suicide,   // the stone would have no liberty and capture nothing
    // Found by the repetition check of entered moves, never by legalMove:
    Ko,       // it would retake a ko at once
    Superko,  // it would bring back a position of the line
};

// Whether a stone of the colour may be played at (x, y) of a size x size board. The
// board is not changed.
MoveCheck legalMove(const Board& board, Colour colour, int x, int y, int size);
// Sets the point to the value (BLACK, WHITE or EMPTY) and removes dead neighbouring
// groups; the group of the point itself always stays, so a recorded suicide is kept.
// Nothing happens off the size x size board; the result says whether the point was set.
bool placeStone(Board& board, int x, int y, int16_t value, int size, Captures& captures);

}  // namespace quib::board
