#include "board/stones.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace quib::board {
namespace {

using fixture::diagramSize;
using fixture::fromDiagram;
using fixture::picture;
using fixture::toDiagram;

// The board size and the prisoners that a test plays with.
struct Game {
    int16_t boardSize = 19;
    Captures captures;
};

// The colour of a stone value, BLACK or WHITE.
Colour colourOf(int16_t stone) { return stone == BLACK ? Colour::Black : Colour::White; }

// What legalMove finds, by the message that the command loop shows for it.
MoveCheck checkOf(const char* refusal) {
    if (refusal == nullptr) return MoveCheck::Legal;
    return std::string(refusal) == "That move is suicide." ? MoveCheck::Suicide
                                                           : MoveCheck::Occupied;
}

// Each move is first judged by legalMove, then, when legal, played by placeStone as
// the replay of the new node would play it.
TEST(Stones, MovesAreJudgedAndPlayed) {
    struct Case {
        const char* what;
        const char* before;
        int16_t colour;
        int x, y;
        const char* refusal;  // the message of a refused move, or none
        const char* after;    // the board once a legal move is played
        int capturedBlack, capturedWhite;
    };
    const Case cases[] = {
        {"a corner capture is legal although the stone has no liberty before it",
         "O.O."
         "XO.."
         "...."
         "....",
         BLACK, 1, 0, nullptr,
         ".XO."
         "XO.."
         "...."
         "....",
         0, 1},
        {"a point surrounded by stones that keep other liberties is suicide",
         ".O.."
         "O..."
         "...."
         "....",
         BLACK, 0, 0, "That move is suicide.", nullptr, 0, 0},
        {"filling the own group's last liberty is suicide",
         "XX.O"
         "OOO."
         "...."
         "....",
         BLACK, 2, 0, "That move is suicide.", nullptr, 0, 0},
        {"an occupied point is refused",
         ".."
         ".O",
         BLACK, 1, 1, "There's already a piece there.", nullptr, 0, 0},
        {"two white groups sharing their last liberty are both taken",
         "XOO.OX"
         ".XX.X."
         "......"
         "......"
         "......"
         "......",
         BLACK, 3, 0, nullptr,
         "X..X.X"
         ".XX.X."
         "......"
         "......"
         "......"
         "......",
         0, 3},
        {"white captures black and the counter of black grows",
         "XO."
         "XO."
         ".O.",
         WHITE, 0, 2, nullptr,
         ".O."
         ".O."
         "OO.",
         2, 0},
        {"a group with a liberty left is not taken",
         "XO.."
         "XO.."
         "...."
         "....",
         WHITE, 1, 2, nullptr,
         "XO.."
         "XO.."
         ".O.."
         "....",
         0, 0},
        {"a move on the right edge sees only its neighbours on the board",
         "..O"
         ".O."
         "..O",
         BLACK, 2, 1, "That move is suicide.", nullptr, 0, 0},
        {"a move on the top edge sees only its neighbours on the board",
         "O.O"
         ".O."
         "...",
         BLACK, 1, 0, "That move is suicide.", nullptr, 0, 0},
        {"a move in the first column sees only its neighbours on the board",
         "O.."
         ".O."
         "O..",
         WHITE, 0, 1, nullptr,
         "O.."
         "OO."
         "O..",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.boardSize = int16_t(diagramSize(c.before));
        Board board = fromDiagram(c.before);
        const Board original = board;
        EXPECT_EQ(legalMove(board, colourOf(c.colour), c.x, c.y, game.boardSize),
                  checkOf(c.refusal));
        EXPECT_EQ(board, original);
        if (c.refusal != nullptr) continue;
        EXPECT_TRUE(placeStone(board, c.x, c.y, c.colour, game.boardSize, game.captures));
        EXPECT_EQ(toDiagram(board, game.boardSize), picture(c.after));
        EXPECT_EQ(game.captures.black, c.capturedBlack);
        EXPECT_EQ(game.captures.white, c.capturedWhite);
    }
}

// Whatever is stored outside the size x size corner (here a white stone without
// liberties beside the right edge, and empty points everywhere else) neither gives a
// liberty nor is captured.
TEST(Stones, ValuesBeyondTheEdgeAreNeverNeighbours) {
    Game game;
    game.boardSize = 3;
    Board board = fromDiagram(
        "..O"
        ".O."
        "..O");
    boardSet(board, 3, 1, WHITE);
    boardSet(board, 4, 1, BLACK);
    boardSet(board, 3, 0, BLACK);
    boardSet(board, 3, 2, BLACK);
    EXPECT_EQ(legalMove(board, colourOf(BLACK), 2, 1, game.boardSize), MoveCheck::Suicide);
    EXPECT_EQ(countLiberties(board, 2, 0, 3), 2);
    EXPECT_EQ(countLiberties(board, 2, 2, 3), 2);
}

// Stone placement as the replay of a record uses it: setup stones replace what stood
// there and capture like moves, emptying captures nothing, a recorded suicide stays.
TEST(Stones, PlaceStoneReplacesCapturesAndKeepsItsOwnGroup) {
    struct Case {
        const char* what;
        const char* before;
        int x, y;
        int16_t value;
        const char* after;
        int capturedBlack, capturedWhite;
    };
    const Case cases[] = {
        {"a black setup stone on a white one replaces it and takes a neighbour",
         "OO.."
         "X..."
         "...."
         "....",
         1, 0, BLACK,
         ".X.."
         "X..."
         "...."
         "....",
         0, 1},
        {"a recorded suicide stays on the board without liberties",
         ".O.."
         "O..."
         "...."
         "....",
         0, 0, BLACK,
         "XO.."
         "O..."
         "...."
         "....",
         0, 0},
        {"dead groups on all four sides are taken",
         "XOX"
         "O.O"
         "XOX",
         1, 1, BLACK,
         "X.X"
         ".X."
         "X.X",
         0, 4},
        {"emptying a point next to a group without liberties captures nothing",
         "XO.."
         "O..."
         "...."
         "....",
         1, 0, EMPTY,
         "X..."
         "O..."
         "...."
         "....",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        game.boardSize = int16_t(diagramSize(c.before));
        Board board = fromDiagram(c.before);
        EXPECT_TRUE(placeStone(board, c.x, c.y, c.value, game.boardSize, game.captures));
        EXPECT_EQ(toDiagram(board, game.boardSize), picture(c.after));
        EXPECT_EQ(game.captures.black, c.capturedBlack);
        EXPECT_EQ(game.captures.white, c.capturedWhite);
    }

    // Off the board nothing happens, and the result says so.
    Game game;
    game.boardSize = 4;
    Board board;
    EXPECT_FALSE(placeStone(board, 4, 0, BLACK, game.boardSize, game.captures));
    EXPECT_FALSE(placeStone(board, 0, -1, BLACK, game.boardSize, game.captures));
    EXPECT_EQ(board, Board{});
}

TEST(Stones, LibertiesAreCountedOncePerPoint) {
    Board board = fromDiagram(
        "XX."
        "OO."
        "...");
    EXPECT_EQ(countLiberties(board, 0, 0, 3), 1);  // the two stones share one liberty
    EXPECT_EQ(countLiberties(board, 1, 1, 3), 3);
    Board scratch;
    EXPECT_EQ(floodGroup(board, scratch, 1, 0, BLACK, 3), 1);
    // The scratch marks 1 for a stone and 2 for a liberty, shown as X and O.
    EXPECT_EQ(toDiagram(scratch, 3), picture("XXO......"));
    // A second flood from the same scratch board reaches nothing new.
    EXPECT_EQ(floodGroup(board, scratch, 0, 0, BLACK, 3), 0);
}

// The flood recurses once per stone: a group filling the whole board is taken in
// one piece, and its stones are counted by their value.
TEST(Stones, RemoveGroupTakesAGroupOfAnySize) {
    Game game;
    Board board;
    for (int x = 0; x < 19; ++x)
        for (int y = 0; y < 19; ++y) boardSet(board, x, y, WHITE);
    boardSet(board, 9, 9, BLACK);
    EXPECT_EQ(countLiberties(board, 0, 0, 19), 0);
    removeGroup(board, 18, 18, game.boardSize, game.captures);
    EXPECT_EQ(game.captures.white, 360);
    EXPECT_EQ(game.captures.black, 0);
    EXPECT_EQ(boardGet(board, 9, 9), BLACK);
    EXPECT_EQ(boardGet(board, 0, 0), EMPTY);

    // On an empty point nothing changes.
    Board before = board;
    removeGroup(board, 0, 0, game.boardSize, game.captures);
    EXPECT_EQ(board, before);
    EXPECT_EQ(game.captures.white, 360);

    // A long line takes more stones than a 16-bit counter holds.
    game.captures.black = 32767;
    boardSet(board, 0, 0, BLACK);
    removeGroup(board, 0, 0, game.boardSize, game.captures);
    EXPECT_EQ(game.captures.black, 32768);
}

// captureIfDead takes a group only when it is of another value and has no liberty.
TEST(Stones, CaptureIfDeadLeavesLiveGroupsAlone) {
    Game game;
    game.boardSize = 3;
    Board board = fromDiagram(
        "XO."
        "O.."
        "...");
    EXPECT_EQ(captureIfDead(board, 0, 0, BLACK, game.boardSize, game.captures),
              0);  // its own value
    EXPECT_EQ(captureIfDead(board, 2, 2, BLACK, game.boardSize, game.captures),
              0);  // an empty point
    EXPECT_EQ(captureIfDead(board, 1, 0, BLACK, game.boardSize, game.captures),
              0);  // a liberty left
    EXPECT_EQ(captureIfDead(board, -1, 0, WHITE, game.boardSize, game.captures), 0);
    EXPECT_EQ(captureIfDead(board, 3, 0, WHITE, game.boardSize, game.captures), 0);
    EXPECT_EQ(toDiagram(board, 3), picture("XO.O....."));
    EXPECT_EQ(captureIfDead(board, 0, 0, WHITE, game.boardSize, game.captures), 1);
    EXPECT_EQ(toDiagram(board, 3), picture(".O.O....."));
    EXPECT_EQ(game.captures.black, 1);
    EXPECT_EQ(game.captures.white, 0);
}

// The rules written the plain way, with a liberty count over a cleared scratch board
// per test: placeStone and legalMove must agree with them on every move of long
// random games, which fill the board, capture large groups and try suicides.
namespace plain {
int liberties(const Board& board, int x, int y, int size) {
    Board scratch;
    return floodGroup(board, scratch, x, y, boardGet(board, x, y), size);
}
void place(Board& board, int x, int y, int16_t value, Game& game) {
    const int size = game.boardSize;
    boardSet(board, x, y, value);
    const int around[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
    for (const auto& n : around) {
        if (!onBoard(n[0], n[1], size)) continue;
        const int16_t v = boardGet(board, n[0], n[1]);
        if (v == EMPTY || v == value || liberties(board, n[0], n[1], size) != 0) continue;
        Board scratch;
        floodGroup(board, scratch, n[0], n[1], v, size);
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j)
                if (boardGet(scratch, i, j) == 1) {
                    ++game.captures.of(v);
                    boardSet(board, i, j, EMPTY);
                }
    }
}
MoveCheck judge(const Board& board, int16_t colour, int x, int y, int size) {
    if (boardGet(board, x, y) != EMPTY) return MoveCheck::Occupied;
    Board test = board;
    boardSet(test, x, y, colour);
    const int16_t opponent = colour == BLACK ? WHITE : BLACK;
    const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : around)
        if (onBoard(n[0], n[1], size) && boardGet(test, n[0], n[1]) == opponent &&
            liberties(test, n[0], n[1], size) == 0)
            return MoveCheck::Legal;
    return liberties(test, x, y, size) != 0 ? MoveCheck::Legal : MoveCheck::Suicide;
}
}  // namespace plain

TEST(Stones, RandomGamesFollowThePlainRules) {
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int(seed >> 16);
    };
    for (int size : {2, 3, 5, 9, 19}) {
        SCOPED_TRACE(size);
        Game game, expectedGame;
        game.boardSize = expectedGame.boardSize = int16_t(size);
        Board board, expected;
        int suicides = 0, captures = 0;
        for (int move = 0; move < 4000; ++move) {
            const int x = next() % size, y = next() % size;
            // Mostly moves; now and then a setup stone or an emptied point, which may
            // also be placed on a stone or leave a group without liberties.
            const int kind = next() % 10;
            const int16_t value = kind == 0 ? EMPTY : kind % 2 ? BLACK : WHITE;
            if (kind >= 2) {
                const MoveCheck check = legalMove(board, colourOf(value), x, y, game.boardSize);
                ASSERT_EQ(check, plain::judge(expected, value, x, y, size));
                suicides += check == MoveCheck::Suicide;
                if (check != MoveCheck::Legal) continue;
            }
            const int before = game.captures.black + game.captures.white;
            placeStone(board, x, y, value, game.boardSize, game.captures);
            plain::place(expected, x, y, value, expectedGame);
            ASSERT_EQ(board, expected) << "move " << move;
            ASSERT_EQ(game.captures.black, expectedGame.captures.black);
            ASSERT_EQ(game.captures.white, expectedGame.captures.white);
            captures += game.captures.black + game.captures.white > before;
        }
        EXPECT_GT(captures, 10);
        if (size > 2) {
            EXPECT_GT(suicides, 0);
        }
    }
}

}  // namespace
}  // namespace quib::board
