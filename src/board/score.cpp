#include "score.h"

#include <cstdio>
#include <cstdlib>

namespace quib::board {

namespace {

const char* const winnerNames[2] = {"Black", "White"};

int stoneBits(int16_t value) { return value == BLACK ? 1 : value == WHITE ? 2 : 0; }

}  // namespace

int noteNeighbour(int16_t value, std::array<int, kMaxSize>& stack, int& count, int x) {
    if (value == EMPTY) {
        stack[count++] = x;
        return 0;
    }
    if (value == BLACK) return 1;
    if (value == WHITE) return 2;
    return 0;
}

int floodRegion(Board& board, int x0, int y, int size) {
    std::array<int, kMaxSize> above{}, below{};
    int nAbove = 0, nBelow = 0, mask = 0;
    auto run = [&](int x) {
        boardSet(board, x, y, PENDING);
        if (y > 0) mask |= noteNeighbour(boardGet(board, x, y - 1), above, nAbove, x);
        if (y < size - 1) mask |= noteNeighbour(boardGet(board, x, y + 1), below, nBelow, x);
    };
    int x = x0;
    for (; x < size && boardGet(board, x, y) == EMPTY; ++x) run(x);
    if (x < size) mask |= stoneBits(boardGet(board, x, y));
    for (x = x0 - 1; x >= 0 && boardGet(board, x, y) == EMPTY; --x) run(x);
    if (x >= 0) mask |= stoneBits(boardGet(board, x, y));
    while (nAbove > 0) mask |= floodRegion(board, above[--nAbove], y - 1, size);
    while (nBelow > 0) mask |= floodRegion(board, below[--nBelow], y + 1, size);
    return mask;
}

void countTerritory(Board& board, std::array<int, 2>& counts, int size) {
    counts = {0, 0};
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            int mask = floodRegion(board, x, y, size);
            if (mask == 0) mask = 3;
            int16_t owner = mask == 1 ? BLACK_AREA : mask == 2 ? WHITE_AREA : NEUTRAL;
            for (int px = 0; px < size; ++px) {
                for (int py = 0; py < size; ++py) {
                    if (boardGet(board, px, py) != PENDING) continue;
                    boardSet(board, px, py, owner);
                    if (mask != 3) ++counts[mask - 1];
                }
            }
        }
    }
}

std::string scoreText(const std::array<int, 2>& territory, int capturedBlack, int capturedWhite) {
    int black = territory[0] + capturedWhite;
    int white = territory[1] + capturedBlack;
    char text[200];
    std::snprintf(text, sizeof text, "Black: %d + %d = %d\n\nWhite: %d + %d = %d\n\n%s wins by %d.",
                  territory[0], capturedWhite, black, territory[1], capturedBlack, white,
                  winnerNames[black > white ? 0 : 1], std::abs(black - white));
    return text;
}

}  // namespace quib::board
