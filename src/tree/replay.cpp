#include "replay.h"

#include <algorithm>
#include <array>

#include "../board/stones.h"
#include "markup.h"
#include "properties.h"

namespace quib::tree {

using board::onBoard;
using board::PointList;

namespace {

// Plain pairs, so that a list of every point costs nothing to set up.
struct Spot {
    int16_t x, y;
};
using Points = std::array<Spot, board::kMaxBoardSize * board::kMaxBoardSize>;

// The points of the property that lie on a size x size board, in the order in which
// the board is walked: columns from the right, within a column rows from the bottom.
// A move holds a single point and a pass none.
int pointsOnBoard(const Property& property, int size, Points& out) {
    int n = 0;
    property.forEachPoint([&](int x, int y) {
        if (onBoard(x, y, size)) out[n++] = Spot{int16_t(x), int16_t(y)};
    });
    if (n > 1)
        std::sort(out.begin(), out.begin() + n,
                  [](Spot a, Spot b) { return a.x != b.x ? a.x > b.x : a.y > b.y; });
    return n;
}

// The one call of the rules that a replay makes: sets the value on the point, taking
// the groups it leaves without liberties; true when the point changed. The bit sets
// give the same result as the flood of placeStone, without a test per stone.
inline bool placeWithCaptures(Replay& replay, Spot at, int16_t stone) {
    if (replay.bits != nullptr)
        return replay.bits->place(replay.board, at.x, at.y, stone, replay.captures);
    return board::placeStone(replay.board, at.x, at.y, stone, replay.size, replay.captures);
}

// Places the value on every point of the property's set; a move counts.
void applyStones(const Property& property, const PropertyName& entry, Replay& replay) {
    Points points;
    const int n = pointsOnBoard(property, replay.size, points);
    for (int i = 0; i < n; ++i)
        if (placeWithCaptures(replay, points[i], entry.stone))
            replay.lastPlaced = board::Point{points[i].x, points[i].y};
    if (entry.effect == BoardEffect::Move) ++replay.line.moveCount;
}

void noteLastMove(const Property& property, int size, MoveLine& line) {
    line.lastMover = colourOfMove(property.type);
    line.moveNoted = true;
    Points points;
    const int n = pointsOnBoard(property, size, points);
    bool offBoard = false;
    property.forEachPoint([&](int, int) { offBoard = n == 0; });
    const int16_t none = property.pass != Pass::None ? PASS_POINT
                         : offBoard                  ? OFF_BOARD_POINT
                                                     : int16_t(-1);
    line.lastMoveX = n > 0 ? points[n - 1].x : none;
    line.lastMoveY = n > 0 ? points[n - 1].y : int16_t(-1);
}

}  // namespace

void MoveLine::reset() {
    lastMoveX = -1;
    lastMoveY = -1;
    moveCount = 0;
    moveNoted = false;
}

NodeMarks marksOf(const Node* node) {
    NodeMarks found;
    for (const Property* p = node->properties.cells(); p != nullptr; p = p->next) {
        if (holdsMarkup(*p)) found.markup = node;
        const PropertyName* entry = propertyOf(p->type);
        if (entry == nullptr || entry->effect != BoardEffect::Marks) continue;
        if (kindOf(p->type) == ValueKind::List)
            (p->type == T_LETTER ? found.letters : found.marks) = &p->list();
    }
    return found;
}

void applyNode(const Node* node, Replay& replay) {
    bool marked = false;
    Property held;
    const Property* first = firstProperty(node, held);
    if (first == &held && held.next == nullptr) {
        // A node of a single move, as most of a long line is: no set to sort, no marks.
        held.forEachPoint([&](int x, int y) {
            if (onBoard(x, y, replay.size) &&
                placeWithCaptures(replay, Spot{int16_t(x), int16_t(y)},
                                  propertyOf(held.type)->stone))
                replay.lastPlaced = board::Point{int16_t(x), int16_t(y)};
        });
        ++replay.line.moveCount;
        replay.marks = NodeMarks{};
        return;
    }
    for (const Property* p = first; p != nullptr; p = p->next) {
        const PropertyName* entry = propertyOf(p->type);
        if (entry == nullptr) continue;
        if (entry->effect == BoardEffect::Move || entry->effect == BoardEffect::Setup)
            applyStones(*p, *entry, replay);
        marked = marked || entry->effect == BoardEffect::Marks || holdsMarkup(*p);
    }
    replay.marks = marked ? marksOf(node) : NodeMarks{};
}

void applyPath(const Node* node, Replay& replay, std::vector<const Node*>& scratch) {
    scratch.clear();
    for (const Node* n = node; n != nullptr; n = n->parent) scratch.push_back(n);
    board::StoneBits own;
    if (replay.bits != nullptr || !own.load(replay.board, replay.size)) {
        for (auto n = scratch.rbegin(); n != scratch.rend(); ++n) applyNode(*n, replay);
        return;
    }
    // The same replay (its board, prisoners and line are shared) with the bit sets.
    Replay withBits = replay;
    withBits.bits = &own;
    for (auto n = scratch.rbegin(); n != scratch.rend(); ++n) applyNode(*n, withBits);
    replay.lastPlaced = withBits.lastPlaced;
    replay.marks = withBits.marks;
}

void noteMove(const Node* node, Replay& replay) { noteMove(node, replay.size, replay.line); }

void noteMove(const Node* node, int size, MoveLine& line) {
    Property held;
    const Property* first = firstProperty(node, held);
    for (const PropType type : {T_BLACK, T_WHITE}) {
        for (const Property* p = first; p != nullptr; p = p->next) {
            if (p->type == type) {
                noteLastMove(*p, size, line);
                return;
            }
        }
    }
}

std::optional<board::Point> lastPointSet(const Node* node, int size) {
    std::optional<board::Point> last;
    Property held;
    for (const Property* p = firstProperty(node, held); p != nullptr; p = p->next) {
        const PropertyName* entry = propertyOf(p->type);
        if (entry == nullptr ||
            (entry->effect != BoardEffect::Move && entry->effect != BoardEffect::Setup))
            continue;
        // The points are set in the board's order, so the last is the smallest one.
        std::optional<board::Point> least;
        p->forEachPoint([&](int x, int y) {
            if (!onBoard(x, y, size)) return;
            if (!least || x < least->x || (x == least->x && y < least->y))
                least = board::Point{int16_t(x), int16_t(y)};
        });
        if (least) last = least;
    }
    return last;
}

}  // namespace quib::tree
