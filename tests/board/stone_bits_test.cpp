#include "board/stone_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../support/random_play.h"
#include "board/stones.h"
#include "fixtures.h"

namespace quib::board {
namespace {

// The corner of both boards and both counters, in one message when they differ.
::testing::AssertionResult sameAs(const Board& got, const Captures& gotCaptures, const Board& want,
                                  const Captures& wantCaptures, int size) {
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            if (boardGet(got, x, y) != boardGet(want, x, y))
                return ::testing::AssertionFailure()
                       << "point (" << x << ", " << y << ") is " << boardGet(got, x, y) << ", not "
                       << boardGet(want, x, y);
    if (!(gotCaptures == wantCaptures))
        return ::testing::AssertionFailure()
               << "captures " << gotCaptures.black << "/" << gotCaptures.white << ", not "
               << wantCaptures.black << "/" << wantCaptures.white;
    if (!(got == want)) return ::testing::AssertionFailure() << "a cell beyond the corner differs";
    return ::testing::AssertionSuccess();
}

// Random games with moves on empty points and on stones, setup stones of both colours,
// emptied points and recorded suicides, placed by the bit sets and by placeStone's
// flood on two boards that must stay the same after every step. Changes made to the
// board alone and told to the bits (as the position cache's undo tells them), and
// reloads of the bits from the board mid-game, are mixed in. Play keeps to a window
// that wanders over the board, so that large boards see fights as well.
TEST(StoneBits, RandomGamesMatchThePlainFlood) {
    for (const fixture::RandomGame& c : fixture::kRandomGames) {
        SCOPED_TRACE(c.name());
        fixture::RandomPlay play(c);
        auto below = [&](int n) { return play.below(n); };
        const int n = c.size;
        StoneBits bits;
        bits.clear(n);
        Board board, flood;
        Captures game, floodGame;
        int captures = 0, suicides = 0, overwrites = 0, told = 0;
        int16_t toMove = BLACK;
        for (int step = 0; step < c.steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step % 60 == 0) play.moveWindow();
            const int x = play.x(), y = play.y();
            const int kind = below(100);
            if (kind < 3) {
                // The board changed alone, as an undo changes it, and the bits told.
                const int16_t v = int16_t(below(3));
                boardSet(board, x, y, v);
                boardSet(flood, x, y, v);
                bits.note(x, y, v);
                ++told;
            } else if (kind < 5) {
                ASSERT_TRUE(bits.load(board, n));
            } else {
                int16_t value = toMove;
                if (kind < 15) value = int16_t(below(3));  // setup: either colour or empty
                overwrites += boardGet(flood, x, y) != EMPTY;
                const Captures before = floodGame;
                ASSERT_TRUE(placeStone(flood, x, y, value, n, floodGame));
                ASSERT_TRUE(bits.place(board, x, y, value, game));
                captures += !(floodGame == before);
                suicides += value != EMPTY && countLiberties(flood, x, y, n) == 0;
                if (kind >= 15) toMove = toMove == BLACK ? WHITE : BLACK;
            }
            ASSERT_TRUE(sameAs(board, game, flood, floodGame, n));
        }
        // The game saw what it is meant to test.
        EXPECT_GT(captures, 0);
        EXPECT_GT(overwrites, 0);
        EXPECT_GT(told, 0);
        if (n >= 3) {
            EXPECT_GT(suicides, 0);
        }
    }
}

// Positions where the whole group has to be searched: a long snake, a ring with an
// eye, and a group whose last liberty lies at the far end, taken or kept exactly as
// the flood takes or keeps them; and a point off the board changes nothing.
TEST(StoneBits, LongGroupsAndEdges) {
    struct Case {
        const char* name;
        const char* diagram;
        int x, y;
        int16_t value;
    };
    const Case cases[] = {
        {"snake taken",
         "XXXXXXX"
         "OOOOOOX"
         "XXXXXOX"
         "XOOOOOX"
         "XOXXXXX"
         "XOOOOO."
         "XXXXXXX",
         6, 5, BLACK},
        {"snake with a liberty at its far end kept",
         "XXXXXXX"
         ".OOOOOX"
         "XXXXXOX"
         "XOOOOOX"
         "XOXXXXX"
         "XOOOOO."
         "XXXXXXX",
         6, 5, BLACK},
        {"group around its one eye taken on it",
         ".XXXXX."
         "XOOOOOX"
         "XOOOOOX"
         "XOO.OOX"
         "XOOOOOX"
         "XOOOOOX"
         ".XXXXX.",
         3, 3, BLACK},
        {"suicide kept",
         ".X."
         "X.."
         "...",
         0, 0, WHITE},
        {"four single stones taken at once",
         "XOX."
         "O.OX"
         "XOX."
         ".X..",
         1, 1, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int size = fixture::diagramSize(c.diagram);
        Board flood = fixture::fromDiagram(c.diagram);
        Board board = flood;
        StoneBits bits;
        ASSERT_TRUE(bits.load(board, size));
        Captures floodGame, game;
        placeStone(flood, c.x, c.y, c.value, size, floodGame);
        bits.place(board, c.x, c.y, c.value, game);
        EXPECT_TRUE(sameAs(board, game, flood, floodGame, size));
        EXPECT_FALSE(bits.place(board, size, 0, BLACK, game));
        EXPECT_FALSE(bits.place(board, -1, 0, BLACK, game));
        EXPECT_TRUE(sameAs(board, game, flood, floodGame, size));
    }
}

// A board that holds other values than stones (a scored board) is refused.
TEST(StoneBits, LoadRefusesOtherValues) {
    Board board;
    StoneBits bits;
    boardSet(board, 2, 3, BLACK);
    EXPECT_TRUE(bits.load(board, 5));
    boardSet(board, 4, 4, BLACK_AREA);
    EXPECT_FALSE(bits.load(board, 5));
}

}  // namespace
}  // namespace quib::board
