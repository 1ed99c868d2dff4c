// Random play for the tests of the boards that find captures (the bit sets, the board
// that keeps its groups): the table of sizes and seeds that both replay against the
// plain flood, a small fixed generator, so that a seed always gives the same game, and
// points that keep to a window wandering over the board, so that large boards see
// fights as well as small ones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace quib::fixture {

struct RandomGame {
    int size;
    uint32_t seed;
    int steps;
    std::string name() const {
        return "size " + std::to_string(size) + ", seed " + std::to_string(seed);
    }
};

// Every board size the boards hold, from the smallest to the largest, the usual ones
// more than once.
inline constexpr RandomGame kRandomGames[] = {
    {2, 1, 400},    {3, 2, 800},    {4, 3, 1500},   {5, 4, 2000},   {7, 5, 3000},
    {9, 6, 4000},   {13, 7, 4000},  {19, 8, 8000},  {19, 9, 8000},  {19, 10, 8000},
    {20, 11, 5000}, {25, 12, 5000}, {37, 13, 6000}, {52, 14, 8000}, {52, 15, 8000},
};

class RandomPlay {
public:
    explicit RandomPlay(const RandomGame& game)
        : size_(game.size),
          window_(std::min(game.size, 7)),
          state_(0x9e3779b97f4a7c15ull ^ (uint64_t(game.seed) << 20)) {}

    // A number from 0 to n - 1.
    int below(int n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return int((state_ >> 16) % uint64_t(n));
    }
    // Moves the window to a new place on the board.
    void moveWindow() {
        left_ = below(size_ - window_ + 1);
        top_ = below(size_ - window_ + 1);
    }
    // A point in the window.
    int x() { return left_ + below(window_); }
    int y() { return top_ + below(window_); }

private:
    int size_, window_;
    uint64_t state_;
    int left_ = 0, top_ = 0;
};

}  // namespace quib::fixture
