#include "repetition.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "../board/stones.h"
#include "properties.h"
#include "replay.h"

namespace quib::tree {

using board::Board;
using board::Point;

namespace {

int16_t opponentOf(int16_t colour) { return colour == board::BLACK ? board::WHITE : board::BLACK; }

// Whether a property of the node puts stones on the board or takes them off.
bool changesBoard(const Node* node, bool& setup) {
    bool changes = false;
    setup = false;
    Property held;
    for (const Property* p = firstProperty(node, held); p != nullptr; p = p->next) {
        const PropertyName* entry = propertyOf(p->type);
        if (entry == nullptr) continue;
        if (entry->effect == BoardEffect::Setup) setup = changes = true;
        if (entry->effect == BoardEffect::Move) changes = true;
    }
    return changes;
}

// The colour of the node's move, B before W; EMPTY for a node without one.
int16_t moverOf(const Node* node) {
    if (findProp(node, T_BLACK) != nullptr) return board::BLACK;
    if (findProp(node, T_WHITE) != nullptr) return board::WHITE;
    return board::EMPTY;
}

// The point of the node's move of the colour when it is one point on the board (not
// a pass, nor a move of several points).
std::optional<Point> singlePoint(const Node* node, int16_t colour, int size) {
    const Property* move = findProp(node, colour == board::BLACK ? T_BLACK : T_WHITE);
    if (move == nullptr || move->pass != Pass::None) return std::nullopt;
    std::optional<Point> point;
    int count = 0;
    move->forEachPoint([&](int x, int y) {
        ++count;
        point = Point{int16_t(x), int16_t(y)};
    });
    if (count != 1 || !board::onBoard(point->x, point->y, size)) return std::nullopt;
    return point;
}

// The last move before a position, when it may have taken a ko: the point of the
// opponent's single move in the last node that changed the board, where nothing else
// changed it.
std::optional<Point> koTaker(const Node* node, int16_t colour, int size, const Node*& taker) {
    bool setup = false;
    while (!changesBoard(node, setup) && node->parent != nullptr) node = node->parent;
    taker = node;
    if (setup || moverOf(node) != opponentOf(colour)) return std::nullopt;
    return singlePoint(node, opponentOf(colour), size);
}

// A hash of the size x size corner that a board of that size uses.
uint64_t hashOf(const Board& board, int size) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    for (int x = 0; x < size; ++x) {
        const int16_t* column = board.cells.data() + board::cellOf(x, 0);
        uint64_t word = 0;
        for (int y = 0; y < size; ++y) {
            word = (word << 2) | uint64_t(column[y] & 3);
            if (y % 32 == 31) mix(word), word = 0;
        }
        mix(word);
    }
    return h;
}

// Whether two boards agree on their size x size corner.
bool sameCorner(const Board& a, const Board& b, int size) {
    for (int x = 0; x < size; ++x)
        if (std::memcmp(a.cells.data() + board::cellOf(x, 0), b.cells.data() + board::cellOf(x, 0),
                        std::size_t(size) * sizeof(int16_t)) != 0)
            return false;
    return true;
}

// Replays the path, root first, up to and including the node at the index.
struct Replayer {
    explicit Replayer(int size) : replay{board, size, captures, line, std::nullopt, NodeMarks{}} {}
    void apply(const Node* node) { applyNode(node, replay); }
    Board board{};
    board::Captures captures;
    MoveLine line;
    Replay replay;
};

Board positionAt(const std::vector<const Node*>& path, std::size_t index, int size) {
    Replayer r(size);
    for (std::size_t i = 0; i <= index; ++i) r.apply(path[i]);
    return r.board;
}

// Whether the new position, with the player to move, is one that the path has held:
// hashes first, then the board itself where a hash matches.
bool heldBefore(const std::vector<const Node*>& path, const std::vector<uint64_t>& hashes,
                const Board& now, int16_t toMove, board::Superko rule, int size) {
    const uint64_t h = hashOf(now, size);
    // The player to move at a position is the one who moved next on the line.
    int16_t next = opponentOf(toMove);  // the new move's colour
    for (std::size_t i = path.size(); i-- > 0;) {
        const bool samePlayer = next == toMove;
        if (hashes[i] == h && (rule == board::Superko::Positional || samePlayer) &&
            sameCorner(positionAt(path, i, size), now, size))
            return true;
        if (const int16_t mover = moverOf(path[i]); mover != board::EMPTY) next = mover;
    }
    return false;
}

}  // namespace

namespace {

// Whether the stone at (x, y) retakes at once the ko that the taker's move took: that
// move took exactly one stone, this one takes exactly one back, and it stands where
// the stone taken stood.
bool retakesKo(const Board& beforeTaker, const NodePosition& now, Point taken, int16_t colour,
               int x, int y, int size) {
    Board after = now.board;
    board::Captures before = now.captures, captures = now.captures;
    board::placeStone(after, x, y, colour, size, captures);
    const int16_t opponent = opponentOf(colour);
    if (captures.of(opponent) - before.of(opponent) != 1 ||
        board::boardGet(after, taken.x, taken.y) != board::EMPTY)
        return false;
    int lost = 0;
    bool here = false;
    for (int px = 0; px < size; ++px) {
        for (int py = 0; py < size; ++py) {
            if (board::boardGet(beforeTaker, px, py) != colour ||
                board::boardGet(now.board, px, py) != board::EMPTY)
                continue;
            ++lost;
            here = here || (px == x && py == y);
        }
    }
    return lost == 1 && here;
}

// Whether the stone brings back a position that the line has held, as the rule counts.
bool repeatsLine(const Node* node, int16_t colour, int x, int y, board::Superko rule, int size) {
    std::vector<const Node*> path;
    for (const Node* n = node; n != nullptr; n = n->parent) path.push_back(n);
    std::vector<const Node*> line(path.rbegin(), path.rend());
    Replayer r(size);
    std::vector<uint64_t> hashes;
    hashes.reserve(line.size());
    for (const Node* n : line) {
        r.apply(n);
        hashes.push_back(hashOf(r.board, size));
    }
    Board after = r.board;
    board::Captures captures = r.captures;
    board::placeStone(after, x, y, colour, size, captures);
    return heldBefore(line, hashes, after, opponentOf(colour), rule, size);
}

}  // namespace

Repeat repetitionOf(const Node* node, int16_t colour, int x, int y, board::Superko rule, int size,
                    PositionCache& positions) {
    const Node* taker = nullptr;
    std::optional<Point> taken = koTaker(node, colour, size, taker);
    if (taken && std::abs(taken->x - x) + std::abs(taken->y - y) != 1) taken.reset();
    if (taken) {
        // The cache keeps one position at a time: the earlier one is copied first.
        Board beforeTaker{};
        if (taker->parent != nullptr) beforeTaker = positions.at(taker->parent).board;
        if (retakesKo(beforeTaker, positions.at(node), *taken, colour, x, y, size))
            return Repeat::Ko;
    }
    if (rule != board::Superko::None && repeatsLine(node, colour, x, y, rule, size))
        return Repeat::Position;
    return Repeat::None;
}

}  // namespace quib::tree
