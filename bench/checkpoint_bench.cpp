// Jumps along a line longer than the checkpoints kept can cover at their first
// spacing (over 16 million moves): the main line replayed once, as the start does,
// then "g" to nodes along it, each with the nodes it replayed. Past the most
// checkpoints kept they are thinned, so no jump replays more than a few thousand.
//
// Usage: checkpoint_bench [moves, default 20,000,000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/board.h"
#include "random_points.h"
#include "tree/node.h"
#include "tree/positions.h"

using namespace quib;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long moves = argc > 1 ? std::atol(argv[1]) : 20000000;
    if (moves < 10) {
        std::fprintf(stderr, "usage: %s [moves, at least 10]\n", argv[0]);
        return 2;
    }
    // Moves at random points of a 19 x 19 board, so that groups are taken.
    tree::NodeCounter counter;
    tree::Node* root = tree::newnode(counter);
    bench::Random random;
    auto below = [&random](int n) { return random.below(n); };
    std::vector<const tree::Node*> line{root};
    line.reserve(size_t(moves) + 1);
    tree::Node* last = root;
    for (long i = 0; i < moves; ++i) {
        last = tree::newMoveChild(counter, last, i % 2 ? tree::T_WHITE : tree::T_BLACK, below(19),
                                  below(19));
        line.push_back(last);
    }
    const board::GameState game;
    tree::PositionCache cache(game);
    const auto begin = Clock::now();
    cache.prepareLine(root);
    std::printf("%ld moves: the main line replayed in %.3f s, %d checkpoints every %lld nodes\n",
                moves, since(begin), cache.checkpointsKept(),
                static_cast<long long>(cache.checkpointSpacing()));
    for (double part : {1.0, 0.5, 0.1, 0.9, 0.3}) {
        const auto at = Clock::now();
        cache.at(line[size_t(part * double(moves))]);
        std::printf("  g to %3.0f %% of the line: %8.3f ms, %lld nodes replayed\n", part * 100,
                    since(at) * 1e3, static_cast<long long>(cache.lastWork().applied));
    }
    tree::freeTree(root);
    return 0;
}
