#include "board/groups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../support/random_play.h"
#include "board/stones.h"
#include "fixtures.h"

namespace quib::board {
namespace {

using fixture::diagramSize;
using fixture::fromDiagram;
using fixture::picture;

// The plain flood on a board of any size up to Groups::kLargest, as placeStone plays:
// the point is set, then each neighbour (above, below, left, right) of another value
// that has no liberty is taken off with its whole group.
struct Flood {
    int size;
    std::vector<int16_t> cells;
    int32_t capturedBlack = 0, capturedWhite = 0;

    explicit Flood(int n) : size(n), cells(std::size_t(n * n), EMPTY) {}
    int16_t at(int x, int y) const { return cells[std::size_t(x * size + y)]; }
    int16_t& at(int x, int y) { return cells[std::size_t(x * size + y)]; }

    // The group on (x, y), and whether it touches an empty point.
    bool gather(int x, int y, std::vector<int>& group) const {
        const int16_t value = at(x, y);
        std::vector<bool> seen(cells.size());
        group = {x * size + y};
        seen[std::size_t(group[0])] = true;
        bool liberty = false;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const int gx = group[i] / size, gy = group[i] % size;
            const int around[4][2] = {{gx, gy - 1}, {gx, gy + 1}, {gx - 1, gy}, {gx + 1, gy}};
            for (const auto& n : around) {
                if (!onBoard(n[0], n[1], size)) continue;
                const int cell = n[0] * size + n[1];
                if (at(n[0], n[1]) == EMPTY) liberty = true;
                if (at(n[0], n[1]) == value && !seen[std::size_t(cell)]) {
                    seen[std::size_t(cell)] = true;
                    group.push_back(cell);
                }
            }
        }
        return liberty;
    }

    void set(int x, int y, int16_t value) {
        at(x, y) = value;
        const int around[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
        std::vector<int> group;
        for (const auto& n : around) {
            if (!onBoard(n[0], n[1], size)) continue;
            const int16_t v = at(n[0], n[1]);
            if (v == EMPTY || v == value || gather(n[0], n[1], group)) continue;
            (v == BLACK ? capturedBlack : capturedWhite) += int32_t(group.size());
            for (int cell : group) cells[std::size_t(cell)] = EMPTY;
        }
    }
};

// The whole board and both counters, in one message when they differ.
::testing::AssertionResult sameAs(const Groups& groups, const Flood& flood) {
    for (int x = 0; x < flood.size; ++x)
        for (int y = 0; y < flood.size; ++y)
            if (groups.at(x, y) != flood.at(x, y))
                return ::testing::AssertionFailure()
                       << "point (" << x << ", " << y << ") is " << groups.at(x, y) << ", not "
                       << flood.at(x, y);
    if (groups.captured(BLACK) != flood.capturedBlack ||
        groups.captured(WHITE) != flood.capturedWhite)
        return ::testing::AssertionFailure()
               << "captures " << groups.captured(BLACK) << "/" << groups.captured(WHITE) << ", not "
               << flood.capturedBlack << "/" << flood.capturedWhite;
    return ::testing::AssertionSuccess();
}

// Random games with moves on empty points and on stones, setup stones of both
// colours, emptied points, recorded suicides, undo of the last steps and reloads of
// the position, checked against the plain flood after every step; on boards that a
// Board holds, the flood is checked against placeStone itself too. Play keeps to a
// window that wanders over the board, so that large boards see fights as well.
TEST(Groups, RandomGamesMatchThePlainFlood) {
    for (const fixture::RandomGame& c : fixture::kRandomGames) {
        SCOPED_TRACE(c.name());
        fixture::RandomPlay play(c);
        auto below = [&](int n) { return play.below(n); };
        const int n = c.size;
        const bool small = n <= kMaxSize;
        Groups groups(n);
        groups.keepUndo(true);
        Flood flood(n);
        Board board;
        Captures game;  // the captures that placeStone counts on the board
        // The positions before the last steps, with their marks, for undo.
        struct Kept {
            Flood flood;
            Board board;
            Captures game;
            size_t mark;
        };
        std::vector<Kept> kept;
        int captures = 0, suicides = 0, overwrites = 0, undos = 0;
        int16_t toMove = BLACK;
        for (int step = 0; step < c.steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step % 60 == 0) play.moveWindow();
            const int kind = below(100);
            if (kind < 6 && !kept.empty()) {
                // Back a few steps, each checked.
                for (int back = 1 + below(4); back > 0 && !kept.empty(); --back) {
                    groups.undoTo(kept.back().mark);
                    flood = kept.back().flood;
                    board = kept.back().board;
                    game = kept.back().game;
                    kept.pop_back();
                    ASSERT_TRUE(sameAs(groups, flood));
                    ++undos;
                }
                continue;
            }
            if (kind == 6) {
                // The position as a checkpoint gives it back, groups without liberties
                // included; what was kept before cannot be undone any more.
                const Flood at = flood;
                if (small) {
                    groups.load(board, n, game);
                } else {
                    groups.load(
                        n, [&](int x, int y) { return at.at(x, y); }, flood.capturedBlack,
                        flood.capturedWhite);
                }
                kept.clear();
                ASSERT_TRUE(sameAs(groups, flood));
                continue;
            }
            const int x = play.x(), y = play.y();
            int16_t value = toMove;
            if (kind < 16) {
                value = int16_t(below(3));  // a setup stone of either colour, or an emptied point
            } else {
                toMove = int16_t(3 - toMove);
            }
            kept.push_back(Kept{flood, board, game, groups.mark()});
            if (kept.size() > 16) kept.erase(kept.begin());
            overwrites += value != EMPTY && flood.at(x, y) != EMPTY && flood.at(x, y) != value;
            const int32_t before = flood.capturedBlack + flood.capturedWhite;
            ASSERT_TRUE(kind < 16 ? groups.setup(x, y, value) : groups.play(x, y, value));
            flood.set(x, y, value);
            ASSERT_TRUE(sameAs(groups, flood));
            if (small) {
                placeStone(board, x, y, value, n, game);
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) ASSERT_EQ(boardGet(board, i, j), flood.at(i, j));
                ASSERT_EQ(game.black, flood.capturedBlack);
                ASSERT_EQ(game.white, flood.capturedWhite);
                // The position as the replay reads it.
                Board read;
                Captures counters{-1, -1};
                groups.copyTo(read, counters);
                ASSERT_TRUE(read == board);
                ASSERT_EQ(counters, game);
            }
            captures += flood.capturedBlack + flood.capturedWhite > before;
            suicides += value != EMPTY && !groups.hasLiberty(x, y);
        }
        // The games went through every case the board must follow.
        EXPECT_GT(captures, 0);
        EXPECT_GT(overwrites, 0);
        EXPECT_GT(undos, 0);
        if (n > 2) {
            EXPECT_GT(suicides, 0);
        }
    }
}

// Taking a stone out of a group, by a stone of the other colour or by emptying its
// point, leaves the parts that still hang together as groups of their own, each with
// its own liberties: a part left without one is taken at once, the others later when
// their last liberty goes.
TEST(Groups, TakingAStoneOutOfAGroupSplitsItInParts) {
    struct Step {
        int x, y;
        int16_t value;
        const char* after;
        int capturedBlack, capturedWhite;
    };
    struct Case {
        const char* what;
        const char* before;
        Step steps[2];
    };
    const Case cases[] = {
        {"a black stone cuts a white line: the part in the corner is taken",
         "OX..."
         "OX..."
         "OX..."
         "....."
         ".....",
         {{0, 1, BLACK,
           ".X..."
           "XX..."
           "OX..."
           "....."
           ".....",
           0, 1},
          {0, 3, BLACK,
           ".X..."
           "XX..."
           ".X..."
           "X...."
           ".....",
           0, 2}}},
        {"emptying the middle of a black line without liberties leaves two parts",
         "OXXXO"
         ".OOO."
         "....."
         "....."
         ".....",
         {{2, 0, EMPTY,
           "OX.XO"
           ".OOO."
           "....."
           "....."
           ".....",
           0, 0},
          {2, 0, WHITE,
           "O.O.O"
           ".OOO."
           "....."
           "....."
           ".....",
           2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = diagramSize(c.before);
        const Board start = fromDiagram(c.before);
        Groups groups(n);
        groups.load(
            n, [&](int x, int y) { return boardGet(start, x, y); }, 0, 0);
        for (const Step& step : c.steps) {
            EXPECT_TRUE(groups.set(step.x, step.y, step.value));
            Board now;
            groups.copyTo(now);
            EXPECT_EQ(fixture::toDiagram(now, n), picture(step.after));
            EXPECT_EQ(groups.captured(BLACK), step.capturedBlack);
            EXPECT_EQ(groups.captured(WHITE), step.capturedWhite);
        }
    }
}

}  // namespace
}  // namespace quib::board
