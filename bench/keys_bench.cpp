// The cost of the keys a player presses on a huge record against the same keys on a
// game of 300 moves: the whole command loop on the in-memory console, from the key
// read to the last cell drawn. "e" pressed at once after the first screen (which
// waits for the checkpoints that the start makes after drawing it), "e" from the root, Back and
// Forward at the end of the line, "g" to the middle from the end, and the first screen (start-up
// with the read, the first position drawn and the checkpoints of the main line), for the
// 1,000,000-move line and the 300-move game in one run, with the ratios.
//
// Usage: keys_bench [folder for the two records, default /tmp]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/program_run.h"
#include "control/program.h"
#include "control/session.h"
#include "random_points.h"
#include "tree/node.h"
#include "tree/shortcuts.h"
#include "tree/traverse.h"

using namespace quib;
using Clock = std::chrono::steady_clock;

namespace {

// The line as make_inputs writes it: moves at random points, so groups are taken.
std::string line(long moves) {
    std::string s = "(;GM[1]FF[4]SZ[19]PB[Black]PW[White]\n";
    bench::Random random;
    auto below = [&random](int n) { return random.below(n); };
    for (long i = 0; i < moves; ++i) {
        const char x = char('a' + below(19)), y = char('a' + below(19));
        s += std::string(";") + (i % 2 ? "W[" : "B[") + x + y + "]\n";
    }
    return s + ")\n";
}

bool save(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One program run on the in-memory screen with scripted keys.
struct Run : quib::testing::ProgramRun {
    // Start-up as the program entry runs it, up to the first screen.
    double start(const std::string& file) {
        const auto begin = Clock::now();
        ProgramRun::start({file});
        return since(begin);
    }
    // Seconds for the keys: the best of several rounds, each after the setup keys.
    double time(const std::string& setup, const std::string& text, int rounds = 15) {
        double best = 1e30;
        for (int i = 0; i < rounds; ++i) {
            type(setup);
            const auto begin = Clock::now();
            type(text);
            best = std::min(best, since(begin));
        }
        return best;
    }
    int shown() const { return session.loop.currentNode->number; }
};

struct Figures {
    double firstScreen, firstEnd, end, back, forward, middle;
    double walkToEnd, findMiddle;            // the loop's own walks, outside the view
    double plainWalkToEnd, plainFindMiddle;  // the same without the shortcuts
    double prepare;                          // the checkpoints of the main line, made anew
    double atOnce;  // "e" pressed at once after the first screen: what start does after it too
    int endNode;
};

Figures measure(const std::string& file, long moves) {
    Figures f{};
    auto run = std::make_unique<Run>();
    f.firstScreen = run->start(file);
    // The first "e" after the start, then the same key again from the root.
    auto begin = Clock::now();
    run->type("e");
    f.firstEnd = since(begin);
    f.endNode = run->shown();
    f.end = run->time("b", "e");
    f.back = run->time("e", "<");
    f.forward = run->time("e<", ">");
    const std::string middle = "g" + std::to_string(moves / 2) + "\r";
    f.middle = run->time("e", middle);
    if (run->shown() != int(moves / 2)) std::printf("g did not reach the middle\n");
    run->type("e");
    if (run->shown() != f.endNode) std::printf("e did not reach the end\n");
    // What "e" and "g" cost before the view is asked for anything: the loop's walk to
    // the end of the main line and its search for the node number, through what its
    // shortcuts remember, beside the plain walks that they spare.
    tree::Node* root = run->session.loop.rootNode;
    tree::Shortcuts& shortcuts = run->session.loop.shortcuts;
    volatile int sink = 0;
    auto bestOf = [](auto walk) {
        double best = 1e30;
        for (int i = 0; i < 15; ++i) {
            const auto t = Clock::now();
            walk();
            best = std::min(best, since(t));
        }
        return best;
    };
    f.walkToEnd = bestOf([&] { sink = sink + shortcuts.endOfLine(root)->number; });
    f.findMiddle =
        bestOf([&] { sink = sink + shortcuts.findByNumber(root, int32_t(moves / 2))->number; });
    f.plainWalkToEnd = bestOf([&] {
        tree::Node* n = root;
        while (n->firstChild != nullptr) n = tree::stepForward(n);
        sink = sink + n->number;
    });
    f.plainFindMiddle =
        bestOf([&] { sink = sink + tree::findNodeByNumber(root, int32_t(moves / 2))->number; });
    tree::PositionCache& positions = run->session.loop.positions;
    positions.forgetTree();
    run->type("b");
    auto t = Clock::now();
    positions.prepareLine(root);
    f.prepare = since(t);
    // "e" typed as the first screen shows: it waits for the rest of the start, which
    // makes the checkpoints and finds the end of the line after drawing the screen.
    positions.forgetTree();
    shortcuts.forget();
    run->type("b");
    t = Clock::now();
    positions.prepareLine(root);
    shortcuts.endOfLine(root);
    run->type("e");
    f.atOnce = since(t);
    if (run->shown() != f.endNode) std::printf("e at once did not reach the end\n");
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const std::string big = folder + "/keys-bench-line-1m.sgf";
    const std::string game = folder + "/keys-bench-game-300.sgf";
    if (!save(big, line(1000000)) || !save(game, line(300))) {
        std::fprintf(stderr, "cannot write the records into %s\n", folder.c_str());
        return 1;
    }
    const Figures small = measure(game, 300);
    const Figures huge = measure(big, 1000000);
    std::printf("%-44s %12s %12s %8s\n", "key (whole loop, in-memory console)", "300 moves",
                "1M moves", "ratio");
    auto row = [](const char* what, double a, double b) {
        std::printf("%-44s %9.1f us %9.1f us %7.1fx\n", what, a * 1e6, b * 1e6, b / a);
    };
    row("first screen (read, show, checkpoints)", small.firstScreen, huge.firstScreen);
    row("first \"e\" after the start", small.firstEnd, huge.firstEnd);
    row("\"e\" at once after the first screen", small.atOnce, huge.atOnce);
    row("\"e\" from the root", small.end, huge.end);
    row("Back at the end", small.back, huge.back);
    row("Forward at the end", small.forward, huge.forward);
    row("\"g\" to the middle, from the end", small.middle, huge.middle);
    std::printf("of which outside the view:\n");
    row("  the walk to the end of the line (\"e\")", small.walkToEnd, huge.walkToEnd);
    row("  the search for the node number (\"g\")", small.findMiddle, huge.findMiddle);
    row("  the plain walk down the main line", small.plainWalkToEnd, huge.plainWalkToEnd);
    row("  the plain search for the node number", small.plainFindMiddle, huge.plainFindMiddle);
    std::printf("of the first screen, after the screen is drawn:\n");
    row("  the checkpoints of the main line", small.prepare, huge.prepare);
    std::printf("\"e\" at once after the first screen, 1M moves less 300 moves: %.1f ms\n",
                (huge.atOnce - small.atOnce) * 1e3);
    std::remove(big.c_str());
    std::remove(game.c_str());
    return 0;
}
