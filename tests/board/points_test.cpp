// Boards, point sets, point lists and the game state: the index rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/board.h"

namespace quib::board {
namespace {

// Both boards start filled with stones instead of empty points, so a write outside the 9 by 9
// corner shows up as a changed value.
TEST(Board, ClearAndCopyTouchOnlyTheCornerInUse) {
    Board b;
    b.cells.fill(WHITE);
    boardClear(b, 9);
    for (int x = 0; x < 19; ++x)
        for (int y = 0; y < 19; ++y)
            EXPECT_EQ(boardGet(b, x, y), (x < 9 && y < 9) ? EMPTY : WHITE) << x << "," << y;
    Board c;
    c.cells.fill(BLACK);
    // The source comes first. The cell of (0, 9) lies directly behind that of (0, 8), so a copy
    // running one cell too far down a column would overwrite the black stone there.
    boardCopy(b, c, 9);
    EXPECT_EQ(boardGet(c, 8, 8), EMPTY);
    EXPECT_EQ(boardGet(c, 9, 0), BLACK);
    EXPECT_EQ(boardGet(c, 0, 9), BLACK);
}

// The cell of a point is x * kStride + y, whatever size is in play: the point below is one cell
// on, the point to the right a whole stride on.
TEST(Board, PointsAreStoredByColumns) {
    Board b;
    boardSet(b, 1, 0, BLACK);
    EXPECT_EQ(b.cells[Board::kStride], BLACK);
    EXPECT_EQ(boardGet(b, 1, 0), BLACK);
    boardSet(b, 0, 1, WHITE);
    EXPECT_EQ(b.cells[1], WHITE);
    // The far corner of the largest board has a cell of its own.
    boardSet(b, kMaxBoardSize - 1, kMaxBoardSize - 1, BLACK);
    EXPECT_EQ(b.cells.back(), BLACK);
    EXPECT_EQ(boardGet(b, kMaxBoardSize - 1, kMaxBoardSize - 2), EMPTY);
}

TEST(Board, OnBoard) {
    EXPECT_FALSE(onBoard(-1, 0, 9));
    EXPECT_FALSE(onBoard(9, 0, 9));
    EXPECT_FALSE(onBoard(0, 9, 9));
    EXPECT_FALSE(onBoard(0, -1, 9));
    EXPECT_TRUE(onBoard(8, 8, 9));
    EXPECT_TRUE(onBoard(0, 0, 1));
}

TEST(PointSet, BitsRunAlongRows) {
    // The bit number is y * 52 + x, counted from the lowest bit of each byte: (18, 18) gives 954,
    // which is byte 119, bit 2, mask 4. The last case, (51, 51), gives 2703, the top bit of byte
    // 337.
    struct Case {
        int x, y, byte, mask;
    } cases[] = {{0, 1, 6, 16}, {18, 18, 119, 4}, {7, 0, 0, 128},
                 {1, 0, 0, 2},  {25, 30, 198, 2}, {51, 51, 337, 128}};
    for (const Case& c : cases) {
        PointSet s;
        pointSetAdd(c.x, c.y, s);
        EXPECT_EQ(s.bits[c.byte], c.mask) << c.x << "," << c.y;
        EXPECT_NE(pointSetHas(c.x, c.y, s), 0);
        PointSet only;
        only.bits[c.byte] = uint8_t(c.mask);
        EXPECT_EQ(s, only);  // no other bit is set
        pointSetRemove(c.x, c.y, s);
        EXPECT_EQ(pointSetHas(c.x, c.y, s), 0);
        pointSetRemove(c.x, c.y, s);  // removing an absent point changes nothing
        EXPECT_EQ(s, PointSet{});
    }
}

// An x of -1 marks the first unused entry. Entries are written directly, and size() follows from
// where the mark stands.
TEST(PointList, EndsAtTheMarkOrAfterTwelve) {
    PointList l;
    EXPECT_EQ(l.size(), 0);
    EXPECT_EQ(l.points[0].x, -1);
    l.points[0] = {3, 4};
    EXPECT_EQ(l.size(), 1);
    for (int i = 0; i < 12; ++i) l.points[i] = {int16_t(i), 0};
    EXPECT_EQ(l.size(), 12);  // a full list has no end mark
}

// Captures are filed under the colour of the stones taken, not of the side that took them; the
// unequal amounts would expose swapped counters.
TEST(GameState, CapturesAreCountedByStoneValue) {
    Captures c;
    c.of(WHITE) += 1;
    c.of(BLACK) += 2;
    EXPECT_EQ(c.white, 1);
    EXPECT_EQ(c.black, 2);
    GameState g;
    EXPECT_EQ(g.boardSize, 19);
}

TEST(Colour, EachSideHasTheOtherAsOpponentAndItsStone) {
    EXPECT_EQ(opponent(Colour::Black), Colour::White);
    EXPECT_EQ(opponent(Colour::White), Colour::Black);
    EXPECT_EQ(stoneOf(Colour::Black), BLACK);
    EXPECT_EQ(stoneOf(Colour::White), WHITE);
}

}  // namespace
}  // namespace quib::board

namespace quib::board {
namespace {

// The star points of each size, as "x,y" in the order the board is scanned.
std::string starsOf(int size) {
    std::string s;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (isStarPoint(x, y, size))
                s += (s.empty() ? "" : " ") + std::to_string(x) + "," + std::to_string(y);
    return s;
}

// In these cases the outer star lines sit at index 2 for sizes 7 to 11 and at index 3 from 12 on,
// mirrored at the far side: 25 - 1 - 3 = 21. Odd sizes add the centre, and from 15 on also the
// middles of the sides.
TEST(Board, StarPointsFollowTheSizeOfTheBoard) {
    const std::vector<std::pair<int, std::string>> cases = {
        {5, ""},
        {6, ""},
        {7, "2,2 4,2 3,3 2,4 4,4"},
        {8, "2,2 5,2 2,5 5,5"},
        {9, "2,2 6,2 4,4 2,6 6,6"},
        {11, "2,2 8,2 5,5 2,8 8,8"},
        {12, "3,3 8,3 3,8 8,8"},
        {13, "3,3 9,3 6,6 3,9 9,9"},
        {14, "3,3 10,3 3,10 10,10"},
        {15, "3,3 7,3 11,3 3,7 7,7 11,7 3,11 7,11 11,11"},
        {19, "3,3 9,3 15,3 3,9 9,9 15,9 3,15 9,15 15,15"},
        {25, "3,3 12,3 21,3 3,12 12,12 21,12 3,21 12,21 21,21"},
    };
    for (const auto& [size, stars] : cases) EXPECT_EQ(starsOf(size), stars) << size;
}

}  // namespace
}  // namespace quib::board
