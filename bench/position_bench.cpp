// The cost of showing a position. A rebuild from the root (the cache asked with
// nothing kept, the view drawing the value) at the end of a 300-move record and of a line of a
// million moves, per move replayed, each against its floor: the same path replayed onto one plain
// board, every stone set without a capture test. A jump from the root to the end once the
// checkpoints of the line are kept. And the cells a Forward step onto a capture
// writes to the screen, against a full drawBoard. And one Back step at the end of
// each line, which undoes the Forward step before it, against a rebuild of the same
// node from the root.
//
// Usage: position_bench [record file]; the default record is a game of the corpus.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/board/fixtures.h"
#include "../tests/support/recording_display.h"
#include "../tests/support/scripted_keys.h"
#include "../tests/support/tree_fixtures.h"
#include "../tests/support/viewer.h"
#include "console/console_display.h"
#include "console/cp437.h"
#include "record/reader.h"
#include "tree/node.h"
#include "tree/positions.h"
#include "tree/traverse.h"
#include "ui/position.h"

using namespace quib;
using board::Board;
using tree::Node;

namespace {

const std::string kSourceDir = [] {
    std::string file = __FILE__;
    return file.substr(0, file.rfind("/bench/"));
}();

// The floor: the path collected from the node up, then replayed from the root onto
// one board, each stone set as it stands, with no capture test and nothing drawn.
void plainReplay(const Node* node, Board& board, int size, std::vector<const Node*>& path) {
    board::boardClear(board, size);
    path.clear();
    for (const Node* n = node; n != nullptr; n = n->parent) path.push_back(n);
    for (auto n = path.rbegin(); n != path.rend(); ++n) {
        tree::Property held;
        for (const tree::Property* p = tree::firstProperty(*n, held); p != nullptr; p = p->next) {
            int16_t value;
            switch (p->type) {
                case tree::T_BLACK:
                case tree::T_ADDBLACK: value = board::BLACK; break;
                case tree::T_WHITE:
                case tree::T_ADDWHITE: value = board::WHITE; break;
                case tree::T_ADDEMPTY: value = board::EMPTY; break;
                default: continue;
            }
            const auto& bits = p->points().bits;
            for (int byte = 0; byte < int(bits.size()); ++byte) {
                if (bits[byte] == 0) continue;
                for (int bit = 0; bit < 8; ++bit) {
                    int i = byte * 8 + bit;
                    int x = i % board::PointSet::kStride, y = i / board::PointSet::kStride;
                    if ((bits[byte] & (1 << bit)) && board::onBoard(x, y, size))
                        board::boardSet(board, x, y, value);
                }
            }
        }
    }
}

// Seconds per call of f: the best of five rounds, each run for at least 0.2 s.
template <typename F>
double secondsPerCall(F f) {
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        long calls = 0;
        auto start = Clock::now();
        double elapsed = 0;
        do {
            f();
            ++calls;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < 0.2);
        best = std::min(best, elapsed / double(calls));
    }
    return best;
}

// Of the size x size corner, the only part a replay sets.
int checksum(const Board& b, int size) {
    int sum = 0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) sum = sum * 3 + board::boardGet(b, x, y);
    return sum;
}

// A rebuild of the node from the root against its floor, and a jump to it from the
// root with the checkpoints of the line kept.
void timeGotoNode(const char* what, Node* node, board::GameState& game) {
    fixture::RecordingDisplay display;
    display.recording = false;
    fixture::Viewer view(game, display);
    tree::PositionCache& positions = view.positions;
    Board floorBoard;
    std::vector<const Node*> path;
    volatile int sink = 0;
    double rebuild = secondsPerCall([&] {
        positions.forgetTree();
        view.gotoNode(node);
    });
    const double moves = double(view.position.state.moveCount);
    double floor = secondsPerCall([&] {
        plainReplay(node, floorBoard, game.boardSize, path);
        sink = sink + checksum(floorBoard, game.boardSize);
    });
    std::printf(
        "%s: %d moves, rebuild %.1f us (%.1f ns a move), floor %.1f us (%.1f ns a move), "
        "ratio %.1f\n",
        what, int(moves), rebuild * 1e6, rebuild * 1e9 / moves, floor * 1e6, floor * 1e9 / moves,
        rebuild / floor);
    Node* root = node;
    while (root->parent != nullptr) root = root->parent;
    positions.forgetTree();
    view.gotoNode(root);
    positions.prepareLine(root);
    double jumps = 0;
    long calls = 0;
    int64_t applied = 0;
    for (int round = 0; round < 20; ++round) {
        view.gotoNode(root);
        const auto start = std::chrono::steady_clock::now();
        view.gotoNode(node);
        jumps += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        applied = std::max(applied, positions.lastWork().applied);
        ++calls;
    }
    std::printf("%s: jump from the root to the end %.1f us, %ld nodes replayed, %d checkpoints\n",
                what, jumps / double(calls) * 1e6, long(applied), positions.checkpointsKept());
}

// Back from the node to its parent, each time after a Forward onto the node (not
// timed), against gotoNode of the parent.
void timeBack(const char* what, Node* node, board::GameState& game) {
    fixture::RecordingDisplay display;
    display.recording = false;
    fixture::Viewer view(game, display);
    tree::PositionCache& positions = view.positions;
    Node* parent = node->parent;
    view.gotoNode(parent);
    const int kept = positions.stepsKept();
    bool undone = true;
    using Clock = std::chrono::steady_clock;
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        long calls = 0;
        double backs = 0;
        const auto start = Clock::now();
        do {
            view.stepToNode(node);
            const auto before = Clock::now();
            view.gotoNode(parent);
            backs += std::chrono::duration<double>(Clock::now() - before).count();
            undone = undone && positions.stepsKept() == kept;
            ++calls;
        } while (std::chrono::duration<double>(Clock::now() - start).count() < 0.2);
        best = std::min(best, backs / double(calls));
    }
    if (!undone) std::printf("Back did not undo the step\n");
    const int depth = int(view.position.state.moveCount) + 1;
    double rebuild = secondsPerCall([&] {
        positions.forgetTree();
        view.gotoNode(parent);
    });
    std::printf(
        "%s: Back from move %d, one step %.2f us, a rebuild of the parent %.1f us, "
        "ratio %.0f\n",
        what, depth, best * 1e6, rebuild * 1e6, rebuild / best);
}

// The bytes a terminal would get to paint the cells that changed: for each run of
// changed cells in a row, a cursor movement (about 8 bytes) and the UTF-8 text of
// the cells.
long terminalBytes(const console::Screen& screen) {
    long bytes = 0;
    for (int row = 1; row <= console::kRows; ++row) {
        bool inRun = false;
        for (int column = 1; column <= console::kColumns; ++column) {
            if (!screen.dirty(column, row)) {
                inRun = false;
                continue;
            }
            if (!inRun) bytes += 8;
            inRun = true;
            bytes += long(console::utf8(console::kCp437[screen.cell(column, row).byte]).size());
        }
    }
    return bytes;
}

int dirtyCells(const console::Screen& screen) {
    int n = 0;
    for (int row = 1; row <= console::kRows; ++row)
        for (int column = 1; column <= console::kColumns; ++column) n += screen.dirty(column, row);
    return n;
}

// A Forward step onto the first capture of the record's main line, on the console.
void measureStep(Node* root, board::GameState& game) {
    board::PlayState play;
    std::string fileName = "record.sgf";
    console::Screen screen;
    console::ScriptedKeys keys;
    console::ConsoleDisplay display(screen, keys, {game, play, fileName});
    fixture::Viewer view(game, display);
    display.open();

    screen.cellsWritten = 0;
    display.drawBoard(view.shown);
    const long boardCells = screen.cellsWritten;
    const int boardChanged = dirtyCells(screen);  // a fresh screen: every cell is sent
    const long boardBytes = terminalBytes(screen);

    view.gotoNode(root);
    Node* node = root;
    for (;;) {
        Node* next = tree::stepForward(node);
        if (next == node) {
            std::printf("no capture on the main line\n");
            return;
        }
        int before = view.captures.black + view.captures.white;
        screen.takeDirty();
        screen.cellsWritten = 0;
        view.stepToNode(next);
        node = next;
        if (view.captures.black + view.captures.white > before) break;
    }
    std::printf(
        "Forward onto the capture at move %d: %ld cells written (%.1f %% of drawBoard's %ld), "
        "%d cells changed (%.1f %% of %d), about %ld terminal bytes (%.1f %% of %ld)\n",
        int(view.position.state.moveCount), screen.cellsWritten,
        100.0 * double(screen.cellsWritten) / double(boardCells), boardCells, dirtyCells(screen),
        100.0 * dirtyCells(screen) / boardChanged, boardChanged, terminalBytes(screen),
        100.0 * double(terminalBytes(screen)) / double(boardBytes), boardBytes);
}

}  // namespace

int main(int argc, char** argv) {
    std::string file =
        argc > 1 ? argv[1]
                 : kSourceDir + "/../shared/corpus/01-pro-games/littlego__Fuego_vs._Fuego.sgf";
    board::GameState game;
    tree::NodeCounter counter;
    record::Reader reader(counter);
    std::FILE* input = std::fopen(file.c_str(), "r");
    if (input == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        return 1;
    }
    reader.resetReader();
    const record::GameRead read = reader.readGame(input);
    Node* root = read.root;
    game.boardSize = read.boardSize;
    std::fclose(input);
    if (root == nullptr) {
        std::fprintf(stderr, "no game in %s\n", file.c_str());
        return 1;
    }
    std::printf("%s\n", file.c_str());

    // The node of move 300 on the main line, or the end of the line.
    Node* node = root;
    for (int moves = 0; moves < 300 && node->firstChild != nullptr;) {
        node = node->firstChild;
        if (tree::findProp(node, tree::T_BLACK) || tree::findProp(node, tree::T_WHITE)) ++moves;
    }
    timeGotoNode("record", node, game);
    if (node->parent != nullptr) timeBack("record", node, game);
    measureStep(root, game);
    tree::freeTree(root);

    // A line of a million moves over the whole board.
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
    timeGotoNode("million-move line", last, big);
    timeBack("million-move line", last, big);
    tree::freeTree(line);
    return 0;
}
