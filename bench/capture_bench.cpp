// The replay of a record's main line, per move, as the pass that keeps the line's
// checkpoints makes it: the tree's replay, whose captures flood the groups next to
// each stone, against the same nodes set on a board that keeps its groups
// (board::Groups), and against the floor, every stone written as it stands with no
// capture test. The board that keeps its groups is timed again while it keeps undo
// for the last nodes, as the position cache keeps its steps, and then undoing those a
// node at a time, as Back steps do.
//
// Usage: capture_bench [RECORD] (make_inputs writes line-1m.sgf, a line of a million
// moves at random points); then the million-move line of position_bench, built here.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "board/board.h"
#include "board/groups.h"
#include "board/stone_bits.h"
#include "board/stones.h"
#include "record/reader.h"
#include "tree/node.h"
#include "tree/properties.h"
#include "tree/replay.h"
#include "tree/traverse.h"

using namespace quib;
using tree::Node;
using tree::Property;

namespace {

// Seconds of the best of five runs of f.
template <typename F>
double bestOfFive(F f) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct Spot {
    int16_t x, y;
};

// Calls f(x, y, value) for every stone or emptied point that the node's properties
// set, in list order and, within a set, in the board's order (columns from the right,
// within a column rows from the bottom), as the tree's replay applies them; returns
// the moves among them.
template <typename F>
int forEachStone(const Node* node, int size, F f) {
    Property held;
    int moves = 0;
    for (const Property* p = tree::firstProperty(node, held); p != nullptr; p = p->next) {
        const tree::PropertyName* entry = tree::propertyOf(p->type);
        if (entry == nullptr ||
            (entry->effect != tree::BoardEffect::Move && entry->effect != tree::BoardEffect::Setup))
            continue;
        moves += entry->effect == tree::BoardEffect::Move;
        Spot spots[board::kMaxSize * board::kMaxSize];
        int n = 0;
        p->forEachPoint([&](int x, int y) {
            if (board::onBoard(x, y, size)) spots[n++] = Spot{int16_t(x), int16_t(y)};
        });
        if (n > 1)
            std::sort(spots, spots + n,
                      [](Spot a, Spot b) { return a.x != b.x ? a.x > b.x : a.y > b.y; });
        for (int i = 0; i < n; ++i) f(spots[i].x, spots[i].y, entry->stone);
    }
    return moves;
}

// Times the replays of the line below the root on a size x size board and prints
// them; false when the boards disagree.
bool timeLine(const char* what, const Node* root, const board::GameState& game) {
    const int size = game.boardSize;

    // The tree's replay, as the pass that keeps checkpoints runs it.
    board::Board flooded;
    board::Captures floodGame;
    int32_t moves = 0;
    const double flood = bestOfFive([&] {
        flooded = board::Board{};
        floodGame = {};
        tree::MoveLine line;
        tree::Replay replay{flooded, size, floodGame, line, {}, {}};
        for (const Node* n = root; n != nullptr; n = n->firstChild) tree::applyNode(n, replay);
        moves = line.moveCount;
    });

    // The tree's replay with the board's stones as bit sets, as the position cache
    // replays.
    board::Board withBits;
    board::Captures bitsGame;
    int32_t bitsMoves = 0;
    board::StoneBits bits;
    const double bitwise = bestOfFive([&] {
        withBits = board::Board{};
        bitsGame = {};
        bits.clear(size);
        tree::MoveLine line;
        tree::Replay replay{withBits, size, bitsGame, line, {}, {}, &bits};
        for (const Node* n = root; n != nullptr; n = n->firstChild) tree::applyNode(n, replay);
        bitsMoves = line.moveCount;
    });

    // The floor: the same stones written as they stand.
    board::Board plain;
    const double floor = bestOfFive([&] {
        plain = board::Board{};
        for (const Node* n = root; n != nullptr; n = n->firstChild)
            forEachStone(n, size,
                         [&](int x, int y, int16_t v) { board::boardSet(plain, x, y, v); });
    });

    // The flood again, with the nodes read as the board that keeps its groups reads
    // them: what the replay itself costs beside its captures.
    board::Board leanBoard;
    board::Captures leanGame;
    const double lean = bestOfFive([&] {
        leanBoard = board::Board{};
        leanGame = {};
        for (const Node* n = root; n != nullptr; n = n->firstChild)
            forEachStone(n, size, [&](int x, int y, int16_t v) {
                board::placeStone(leanBoard, x, y, v, size, leanGame);
            });
    });

    board::Groups groups(size);
    int32_t groupMoves = 0;
    const double kept = bestOfFive([&] {
        groups.reset(size);
        groupMoves = 0;
        for (const Node* n = root; n != nullptr; n = n->firstChild)
            groupMoves +=
                forEachStone(n, size, [&](int x, int y, int16_t v) { groups.set(x, y, v); });
    });
    board::Board fromGroups;
    groups.copyTo(fromGroups);
    const bool same = fromGroups == flooded && leanBoard == flooded && groupMoves == moves &&
                      withBits == flooded && bitsGame == floodGame && bitsMoves == moves &&
                      groups.captured(board::BLACK) == floodGame.black &&
                      groups.captured(board::WHITE) == floodGame.white;

    // With undo kept as the position cache keeps its steps: past 600 nodes the oldest
    // go, down to the last 300. Then those 300 undone a node at a time, as Back steps.
    constexpr size_t kKept = 300;
    std::vector<size_t> marks;
    using Clock = std::chrono::steady_clock;
    double withUndo = 1e30, undone = 1e30;
    board::Board beforeSteps;
    bool backed = true;
    for (int round = 0; round < 5; ++round) {
        groups.reset(size);
        groups.keepUndo(true);
        marks.clear();
        const auto start = Clock::now();
        for (const Node* n = root; n != nullptr; n = n->firstChild) {
            if (marks.size() == 2 * kKept) {
                const size_t drop = marks.size() - kKept, offset = marks[drop];
                groups.forgetBefore(offset);
                marks.erase(marks.begin(), marks.begin() + std::ptrdiff_t(drop));
                for (size_t& m : marks) m -= offset;
            }
            marks.push_back(groups.mark());
            forEachStone(n, size, [&](int x, int y, int16_t v) { groups.set(x, y, v); });
        }
        const auto end = Clock::now();
        for (size_t i = marks.size(); i-- > 0;) groups.undoTo(marks[i]);
        undone = std::min(undone, std::chrono::duration<double>(Clock::now() - end).count() /
                                      double(marks.size()));
        withUndo = std::min(withUndo, std::chrono::duration<double>(end - start).count());
        groups.keepUndo(false);
        // The position before the steps kept, replayed without undo.
        board::Groups check(size);
        size_t left = 0;
        for (const Node* n = root; n != nullptr; n = n->firstChild) ++left;
        left -= marks.size();
        for (const Node* n = root; left > 0; n = n->firstChild, --left)
            forEachStone(n, size, [&](int x, int y, int16_t v) { check.set(x, y, v); });
        board::Board undoneBoard;
        check.copyTo(beforeSteps);
        groups.copyTo(undoneBoard);
        backed = backed && undoneBoard == beforeSteps &&
                 check.captured(board::BLACK) == groups.captured(board::BLACK) &&
                 check.captured(board::WHITE) == groups.captured(board::WHITE);
    }
    const double perMove = 1e9 / double(std::max(moves, 1));
    std::printf("%s: %d moves, captures %d black and %d white\n", what, int(moves),
                int(floodGame.black), int(floodGame.white));
    std::printf(
        "main-line replay: the tree's replay with bit sets %.1f ns a move (%.2fx the flood), with "
        "the flood %.1f ns; the same nodes read as below with the flood %.1f ns, with groups %.1f "
        "ns, floor %.1f ns\n",
        bitwise * perMove, flood / bitwise, flood * perMove, lean * perMove, kept * perMove,
        floor * perMove);
    std::printf("groups keeping undo for the last %zu nodes %.1f ns a move; a Back step %.1f ns\n",
                kKept, withUndo * perMove, undone * 1e9);
    std::printf("same position as the flood: %s; Back steps give the position before them: %s\n",
                same ? "yes" : "NO", backed ? "yes" : "NO");
    return same && backed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [RECORD]\n", argv[0]);
        return 2;
    }
    tree::NodeCounter counter;
    bool ok = true;
    if (argc == 2) {
        board::GameState game;
        record::Reader reader(counter);
        std::FILE* input = std::fopen(argv[1], "r");
        if (input == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        reader.resetReader();
        const record::GameRead read = reader.readGame(input);
        Node* root = read.root;
        game.boardSize = read.boardSize;
        game.modern = read.modern;
        std::fclose(input);
        if (root == nullptr) {
            std::fprintf(stderr, "no game in %s\n", argv[1]);
            return 1;
        }
        ok = timeLine(argv[1], root, game);
        tree::freeTree(root);
    }

    // The line of a million moves that position_bench replays: the points row by row,
    // the colours in turn, so that from the second pass on every move lands on a stone.
    board::GameState big;
    Node* line = tree::newnode(counter);
    Node* last = line;
    for (int i = 1; i <= 1000000; ++i) {
        Node* n = tree::newnode(counter);
        tree::Property* move = tree::newProperty(i % 2 ? tree::T_BLACK : tree::T_WHITE);
        move->addPoint(i % 19, i / 19 % 19);
        tree::pushProp(n, move);
        tree::attachChild(last, n);
        last = n;
    }
    ok = timeLine("position_bench's million-move line", line, big) && ok;
    tree::freeTree(line);
    return ok ? 0 : 1;
}
