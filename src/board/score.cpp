/*
 * Settles the empty points of a board and words the outcome. countTerritory floods one region
 * after another through floodRegion, which leaves it PENDING and returns the colours met as a
 * mask; the mask picks the final mark, so PENDING is gone before the next flood. The counts then
 * become a Tally, which the text functions total in tenths of a point together with the komi. The
 * board itself is the working space and keeps the area marks afterwards.
 */
#include "score.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quib::board {

namespace {

const char* const winnerNames[2] = {"Black", "White"};

int stoneBits(int16_t value) { return value == BLACK ? 1 : value == WHITE ? 2 : 0; }

}  // namespace

int noteNeighbour(int16_t value, std::array<int, kMaxBoardSize>& stack, int& count, int x) {
    if (value == EMPTY) {
        stack[count++] = x;
        return 0;
    }
    if (value == BLACK) return 1;
    if (value == WHITE) return 2;
    return 0;
}

int floodRegion(Board& board, int x0, int y, int size) {
    // Each x of the row is run at most once and pushes at most one entry on each stack, so a
    // board's width is enough. A popped x may have been filled meanwhile by the run of an earlier
    // one; that call then marks nothing new.
    std::array<int, kMaxBoardSize> above{}, below{};
    int nAbove = 0, nBelow = 0, mask = 0;
    auto run = [&](int x) {
        // Marked before the neighbouring rows are flooded, so that the recursion cannot come back
        // to this point.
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
            // Also called on stones and settled points. Columns go from the left, so no EMPTY
            // point remains at x - 1 for the leftward run, and such a call leaves nothing PENDING
            // for the scan below.
            int mask = floodRegion(board, x, y, size);
            // No stone borders the region, as on an empty board: it is neutral, and mask - 1 never
            // becomes the index -1.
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

std::optional<Komi> readKomi(std::string_view value) {
    constexpr int kMaxWholeDigits = 4;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    Komi komi{std::string(value)};
    std::size_t i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    int whole = 0, wholeDigits = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        // Leading zeros add nothing, and are no reason to refuse the value.
        if (whole == 0 && value[i] == '0') {
            // A zero still counts as a digit, or "0" would be refused below as having none.
            wholeDigits = std::max(wholeDigits, 1);
            continue;
        }
        if (++wholeDigits > kMaxWholeDigits) return std::nullopt;
        whole = whole * 10 + (value[i] - '0');
    }
    int tenths = whole * 10, fractionDigits = 0;
    if (i < value.size() && value[i] == '.') {
        komi.decimal = true;
        for (++i; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
            // The first decimal counts; the second rounds it, half away from zero.
            if (fractionDigits == 0) tenths += value[i] - '0';
            // The sign waits until the end, which makes the rounding symmetric: "-6.75" goes 60,
            // 67, 68 and ends as -68 tenths.
            if (fractionDigits == 1 && value[i] >= '5') ++tenths;
            ++fractionDigits;
        }
    }
    // Refuses text left over, as in "6,5", and a lone sign or point; ".5" and "5." both pass.
    if (i != value.size() || wholeDigits + fractionDigits == 0) return std::nullopt;
    komi.tenths = negative ? -tenths : tenths;
    return komi;
}

namespace {

// A number of tenths as the result text shows it: whole, or with one decimal.
std::string points(int tenths, bool decimal) {
    if (!decimal) return std::to_string(tenths / 10);
    // The sign is written separately because -5 / 10 is 0 and would lose it: -5 tenths must give
    // "-0.5".
    std::string text = tenths < 0 ? "-" : "";
    const int magnitude = std::abs(tenths);
    return text + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

}  // namespace

std::optional<Komi> addToKomi(const std::optional<Komi>& komi, int added) {
    if (added == 0) return komi;
    Komi sum = komi.value_or(Komi{});
    sum.tenths += added * 10;
    // Built from the rounded tenths, so "6.75" and 1 give "7.8".
    sum.written = points(sum.tenths, sum.decimal);
    return sum;
}

std::string scoreText(const std::array<int, 2>& territory, int capturedBlack, int capturedWhite,
                      const std::optional<Komi>& komi) {
    // Prisoners cross over: captured white stones are Black's points, and captured black ones
    // White's.
    return tallyText(Tally{{territory[0], capturedWhite}, {territory[1], capturedBlack}}, komi);
}

std::string tallyText(const Tally& tally, const std::optional<Komi>& komi) {
    const int black = tally.black[0] + tally.black[1];
    const int white = tally.white[0] + tally.white[1];
    char text[200];
    if (!komi || komi->tenths == 0) {
        std::snprintf(text, sizeof text,
                      "Black: %d + %d = %d\n\nWhite: %d + %d = %d\n\n%s wins by %d.",
                      tally.black[0], tally.black[1], black, tally.white[0], tally.white[1], white,
                      winnerNames[black > white ? 0 : 1], std::abs(black - white));
        return text;
    }
    // In tenths of a point, so that a komi of 6.5 counts exactly.
    const int blackTenths = black * 10, whiteTenths = white * 10 + komi->tenths;
    std::snprintf(text, sizeof text, "Black: %d + %d = %d\n\nWhite: %d + %d + ", tally.black[0],
                  tally.black[1], black, tally.white[0], tally.white[1]);
    // The written komi can be of any length, so it is joined as a string outside the fixed buffer.
    // With Black 40 + 5 and White 30 + 8 + 6.5, the tenths are 450 and 445, and Black wins by 0.5.
    std::string result = text + komi->written + " = " + points(whiteTenths, komi->decimal) + "\n\n";
    if (blackTenths == whiteTenths) return result + "Jigo.";
    return result + winnerNames[blackTenths > whiteTenths ? 0 : 1] + " wins by " +
           points(std::abs(blackTenths - whiteTenths), komi->decimal) + ".";
}

std::string resultValue(const Tally& tally, const std::optional<Komi>& komi) {
    const int komiTenths = komi ? komi->tenths : 0;
    // Positive when Black leads: 45 against 38 with a komi of 6.5 leaves 5 tenths, "B+0.5".
    const int margin = (tally.black[0] + tally.black[1]) * 10 -
                       ((tally.white[0] + tally.white[1]) * 10 + komiTenths);
    if (margin == 0) return "Draw";
    const bool decimal = komi && komi->tenths != 0 && komi->decimal;
    return std::string(margin > 0 ? "B+" : "W+") + points(std::abs(margin), decimal);
}

}  // namespace quib::board
