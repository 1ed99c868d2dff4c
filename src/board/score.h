// Counting a finished game: the empty regions are given to the colour that alone
// borders them, and the result is territory plus prisoners. The dialogue that takes
// dead stones off and shows the result lives beside the command loop.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board.h"

namespace quib::board {

// Marks every empty region NEUTRAL, BLACK_AREA or WHITE_AREA; counts black's and
// white's territory, in that order.
void countTerritory(Board& board, std::array<int, 2>& counts, int size);
// Floods the empty region through (x, y) with PENDING, a run of a row at a time; the
// colours bordering it as a mask, 1 black and 2 white.
int floodRegion(Board& board, int x, int y, int size);
// The colour of a point beside a run, 1 black, 2 white, 0 anything else; an EMPTY
// point's x is pushed on the stack, to be flooded once the run is done.
int noteNeighbour(int16_t value, std::array<int, kMaxBoardSize>& stack, int& count, int x);
// The komi of a record: the points that white gets for moving second, as the record
// writes it and in tenths of a point.
struct Komi {
    std::string written;
    int tenths = 0;
    bool decimal = false;  // written with a fraction, so the totals show one decimal
};
// The komi that a KM value gives: a decimal number, blanks around it allowed, of at
// most four digits before the point; none for anything else.
std::optional<Komi> readKomi(std::string_view value);

// The two numbers of each side's line of the result, which add up to its total.
struct Tally {
    std::array<int, 2> black{};
    std::array<int, 2> white{};
    bool operator==(const Tally&) const = default;
};

// The komi with whole points added, written anew in its own form ("0.5" and 4 give
// "4.5"); none and 0 points give none, none and 5 give "5". Nothing added gives the
// komi as it was.
std::optional<Komi> addToKomi(const std::optional<Komi>& komi, int points);

// The result text of a tally as scoreText makes it, the tally's numbers in the place
// of territory and prisoners.
std::string tallyText(const Tally& tally, const std::optional<Komi>& komi = std::nullopt);

// The result as a record gives it: "B+16.5", "W+3" (one decimal when the komi has
// one), "Draw" for equal totals.
std::string resultValue(const Tally& tally, const std::optional<Komi>& komi = std::nullopt);

// The result text for the counts and the prisoners. A komi that is not 0 is added to
// white's total and named in white's line; the totals and the margin then show one
// decimal when the komi has one, and equal totals are "Jigo.". Without it equal
// totals name White the winner by 0.
std::string scoreText(const std::array<int, 2>& territory, int capturedBlack, int capturedWhite,
                      const std::optional<Komi>& komi = std::nullopt);

}  // namespace quib::board
