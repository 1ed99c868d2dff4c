#include "stones.h"

namespace quib::board {

namespace {

// Scratch marks of a flood.
constexpr int16_t kStone = 1;
constexpr int16_t kLiberty = 2;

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

void removeGroup(Board& board, int x, int y, GameState& game) {
    const int size = game.boardSize;
    if (boardGet(board, x, y) == EMPTY) return;
    Board scratch;
    boardClear(scratch, size);
    floodGroup(board, scratch, x, y, boardGet(board, x, y), size);
    for (int i = size - 1; i >= 0; --i)
        for (int j = size - 1; j >= 0; --j) {
            if (boardGet(scratch, i, j) != kStone) continue;
            ++game.captured(boardGet(board, i, j));
            boardSet(board, i, j, EMPTY);
        }
}

int captureIfDead(Board& board, int x, int y, int16_t value, GameState& game) {
    const int size = game.boardSize;
    if (!onBoard(x, y, size)) return 0;
    int16_t v = boardGet(board, x, y);
    if (v == EMPTY || v == value) return 0;
    // Most stones touch an empty point themselves; only the others need the flood.
    const int neighbours[4][2] = {{x, y + 1}, {x + 1, y}, {x - 1, y}, {x, y - 1}};
    for (const auto& n : neighbours)
        if (onBoard(n[0], n[1], size) && boardGet(board, n[0], n[1]) == EMPTY) return 0;
    if (countLiberties(board, x, y, size) != 0) return 0;
    removeGroup(board, x, y, game);
    return 1;
}

bool placeStone(Board& board, int x, int y, int16_t value, GameState& game) {
    if (!onBoard(x, y, game.boardSize)) return false;
    boardSet(board, x, y, value);
    captureIfDead(board, x, y - 1, value, game);
    captureIfDead(board, x, y + 1, value, game);
    captureIfDead(board, x - 1, y, value, game);
    captureIfDead(board, x + 1, y, value, game);
    return true;
}

MoveCheck legalMove(const Board& board, int16_t colour, int x, int y, const GameState& game) {
    const int size = game.boardSize;
    const int16_t opponent = colour == BLACK ? WHITE : BLACK;
    if (boardGet(board, x, y) != EMPTY) return MoveCheck::Occupied;
    // The test stone goes on a copy, so the caller's board is never touched.
    Board test;
    boardCopy(board, test, size);
    boardSet(test, x, y, colour);
    const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : neighbours) {
        if (!onBoard(n[0], n[1], size)) continue;
        if (boardGet(test, n[0], n[1]) == opponent && countLiberties(test, n[0], n[1], size) == 0)
            return MoveCheck::Legal;
    }
    return countLiberties(test, x, y, size) != 0 ? MoveCheck::Legal : MoveCheck::Suicide;
}

}  // namespace quib::board
