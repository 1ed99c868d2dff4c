// The cost of the repetition check of an entered move at the end of a line of 300
// moves and of 1,000,000, with the position shown already in the cache as the
// screen leaves it: the ko check alone (a move beside the last one, which asks the
// cache for the position before the last move) and with the positional superko (a
// replay and a hash of every position of the line).
//
// Usage: ko_bench
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "board/board.h"
#include "board/stones.h"
#include "random_points.h"
#include "tree/node.h"
#include "tree/positions.h"
#include "tree/repetition.h"
#include "tree/replay.h"

using namespace quib;
using Clock = std::chrono::steady_clock;

namespace {

// A line of moves at random points of a 19 x 19 board, so groups are taken; the
// record's own moves need not be legal.
tree::Node* line(long moves, tree::NodeCounter& counter) {
    tree::Node* root = tree::newnode(counter);
    bench::Random random;
    auto below = [&random](int n) { return random.below(n); };
    tree::Node* last = root;
    for (long i = 0; i < moves; ++i)
        last = tree::newMoveChild(counter, last, i % 2 ? tree::T_WHITE : tree::T_BLACK, below(19),
                                  below(19));
    return root;
}

// An empty point beside the last move, so that the ko check replays the line.
board::Point besideLast(const tree::Node* end) {
    board::Board b{};
    board::Captures captures;
    tree::MoveLine moveLine;
    tree::Replay replay{b, 19, captures, moveLine, std::nullopt, tree::NodeMarks{}};
    std::vector<const tree::Node*> scratch;
    tree::applyPath(end, replay, scratch);
    const board::Point last = *replay.lastPlaced;
    for (const board::Point p :
         {board::Point{int16_t(last.x - 1), last.y}, board::Point{int16_t(last.x + 1), last.y},
          board::Point{last.x, int16_t(last.y - 1)}, board::Point{last.x, int16_t(last.y + 1)}})
        if (board::onBoard(p.x, p.y, 19) && board::boardGet(b, p.x, p.y) == board::EMPTY) return p;
    return board::Point{0, 0};
}

double timed(const tree::Node* end, board::Point p, int16_t colour, board::Superko rule,
             tree::PositionCache& positions) {
    double best = 1e30;
    volatile int sink = 0;
    for (int i = 0; i < 5; ++i) {
        const auto begin = Clock::now();
        sink = sink + int(tree::repetitionOf(end, colour, p.x, p.y, rule, 19, positions));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - begin).count());
    }
    return best;
}

}  // namespace

int main() {
    std::printf("%-44s %12s %12s\n", "repetition check at the end of a line", "300 moves",
                "1,000,000");
    double figures[2][2];
    const long lengths[2] = {300, 1000000};
    for (int i = 0; i < 2; ++i) {
        tree::NodeCounter counter;
        tree::Node* root = line(lengths[i], counter);
        const tree::Node* end = root;
        while (end->firstChild != nullptr) end = end->firstChild;
        const board::Point p = besideLast(end);
        const int16_t colour = lengths[i] % 2 ? board::WHITE : board::BLACK;
        const board::GameState game;
        tree::PositionCache positions(game);
        positions.prepareLine(root);
        positions.at(end);
        figures[i][0] = timed(end, p, colour, board::Superko::None, positions);
        figures[i][1] = timed(end, p, colour, board::Superko::Positional, positions);
        tree::freeTree(root);
    }
    std::printf("%-44s %10.4f ms %10.4f ms\n", "  the ko check (a move beside the last)",
                figures[0][0] * 1e3, figures[1][0] * 1e3);
    std::printf("%-44s %10.3f ms %10.1f ms\n", "  with the positional superko", figures[0][1] * 1e3,
                figures[1][1] * 1e3);
    return 0;
}
