#include "position.h"

#include <algorithm>
#include <array>
#include <string>

#include "stones.h"

namespace quib::board {

using tree::Node;
using tree::Property;

namespace {

// Plain pairs, so that a list of every point costs nothing to set up.
struct Spot {
    int16_t x, y;
};
using Points = std::array<Spot, kMaxSize * kMaxSize>;

// The points of the set that lie on a size x size board, in the order in which the
// board is walked: columns from the right, within a column rows from the bottom. The
// set's bytes are scanned rather than every point tested, since a move holds a
// single point and a pass none.
int pointsOnBoard(const PointSet& set, int size, Points& out) {
    int n = 0;
    for (int byte = 0; byte < int(set.bits.size()); ++byte) {
        if (set.bits[byte] == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
            if ((set.bits[byte] & (1 << bit)) == 0) continue;
            int i = byte * 8 + bit;
            int x = i % kMaxSize, y = i / kMaxSize;
            if (onBoard(x, y, size)) out[n++] = Spot{int16_t(x), int16_t(y)};
        }
    }
    if (n > 1)
        std::sort(out.begin(), out.begin() + n,
                  [](Spot a, Spot b) { return a.x != b.x ? a.x > b.x : a.y > b.y; });
    return n;
}

const PointSet* pointSetOf(const Property& p) {
    return std::get_if<PointSet>(&p.value);
}
const PointList* pointListOf(const Property& p) {
    return std::get_if<PointList>(&p.value);
}

// Calls f(point, index) for each entry of the list before its end mark that lies on
// the board; the index is the entry's place in the whole list.
template <typename F>
void forEachOnBoard(const PointList& list, int size, F f) {
    for (int i = 0; i < PointList::kCapacity && list.points[i].x != -1; ++i) {
        const Point p = list.points[i];
        if (onBoard(p.x, p.y, size)) f(p, i);
    }
}

}  // namespace

void Position::gotoNode(Node* node, Board& shown) {
    Board work;
    buildPosition(node, work);
    refreshBoard(shown, work);
    display_.showNodeInfo(node);
    display_.refresh();
    refreshMoveInfo();
}

void Position::stepToNode(Node* node, Board& shown) {
    display_.clearText();
    Board work;
    boardCopy(shown, work, game_.boardSize);
    applyProps(node->properties, work);
    noteNode(node);
    refreshBoard(shown, work);
    display_.showNodeInfo(node);
    display_.refresh();
    refreshMoveInfo();
}

void Position::buildPosition(Node* node, Board& board) {
    game_.capturedBlack = 0;
    game_.capturedWhite = 0;
    boardClear(board, game_.boardSize);
    display_.clearText();
    resetLastMove();
    applyPath(node, board);
    if (node != nullptr) noteNode(node);
}

void Position::applyPath(Node* node, Board& board) {
    path_.clear();
    for (const Node* n = node; n != nullptr; n = n->parent) path_.push_back(n);
    for (auto n = path_.rbegin(); n != path_.rend(); ++n) applyProps((*n)->properties, board);
}

void Position::applyProps(const Property* list, Board& board) {
    state.pendingMarks = nullptr;
    state.pendingLetters = nullptr;
    for (const Property* p = list; p != nullptr; p = p->next) {
        switch (p->type) {
            case tree::T_WHITE:
            case tree::T_ADDWHITE:
                applyStones(*p, board, WHITE);
                break;
            case tree::T_BLACK:
            case tree::T_ADDBLACK:
                applyStones(*p, board, BLACK);
                break;
            case tree::T_ADDEMPTY:
                applyStones(*p, board, EMPTY);
                break;
            case tree::T_LETTER:
            case tree::T_MARK:
                notePending(*p);
                break;
            default:
                break;
        }
    }
}

void Position::applyStones(const Property& property, Board& board, int16_t value) {
    if (const PointSet* set = pointSetOf(property)) {
        Points points;
        int n = pointsOnBoard(*set, game_.boardSize, points);
        for (int i = 0; i < n; ++i)
            placeStone(board, points[i].x, points[i].y, value, game_, play_);
    }
    if (property.type == tree::T_BLACK || property.type == tree::T_WHITE) ++state.moveCount;
}

void Position::noteNode(const Node* node) {
    if (const Property* comment = tree::findProp(node, tree::T_COMMENT)) {
        if (const std::string* text = std::get_if<std::string>(&comment->value))
            ui::showComment(display_, *text);
    }
    if (const Property* move = tree::findProp(node, tree::T_BLACK)) {
        noteLastMove(*move);
    } else if (const Property* move = tree::findProp(node, tree::T_WHITE)) {
        noteLastMove(*move);
    }
}

// Of several points the one with the smallest column, and in it the smallest row, is
// noted. A move without a point on the board (a pass) clears the point, so that the
// move line never names a point the mover did not play; the mover is still noted and
// sets the side to move.
void Position::noteLastMove(const Property& property) {
    state.lastMover = property.type == tree::T_WHITE ? 1 : 0;
    state.pathMover = state.lastMover;
    state.moveNoted = true;
    Points points;
    int n = 0;
    if (const PointSet* set = pointSetOf(property))
        n = pointsOnBoard(*set, game_.boardSize, points);
    state.lastMoveX = n > 0 ? points[n - 1].x : int16_t(-1);
    state.lastMoveY = n > 0 ? points[n - 1].y : int16_t(-1);
}

void Position::resetLastMove() {
    state.lastMoveX = -1;
    state.lastMoveY = -1;
    state.moveCount = 0;
    state.moveNoted = false;
}

void Position::refreshBoard(Board& shown, const Board& next) {
    const int size = game_.boardSize;
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.drawPoint(next, p.x, p.y); });
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int) { display_.drawPoint(next, p.x, p.y); });
    state.shownMarks = state.pendingMarks != nullptr ? *state.pendingMarks : PointList{};
    state.shownLetters = state.pendingLetters != nullptr ? *state.pendingLetters : PointList{};
    state.pendingMarks = nullptr;
    state.pendingLetters = nullptr;
    for (int x = size - 1; x >= 0; --x)
        for (int y = size - 1; y >= 0; --y)
            if (boardGet(next, x, y) != boardGet(shown, x, y))
                setPoint(shown, x, y, boardGet(next, x, y));
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.highlightPoint(next, p.x, p.y); });
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int i) { display_.drawLabel(p.x, p.y, char('a' + i)); });
}

void Position::relabel(const tree::Node* node, Board& shown) {
    state.pendingMarks = nullptr;
    state.pendingLetters = nullptr;
    for (const Property* p = node->properties; p != nullptr; p = p->next)
        if (p->type == tree::T_LETTER || p->type == tree::T_MARK) notePending(*p);
    refreshBoard(shown, shown);
}

void Position::notePending(const Property& property) {
    const PointList* list = pointListOf(property);
    if (list == nullptr) return;
    if (property.type == tree::T_LETTER)
        state.pendingLetters = list;
    else
        state.pendingMarks = list;
}

void Position::setPoint(Board& board, int x, int y, int16_t value) {
    boardSet(board, x, y, value);
    display_.drawPoint(board, x, y);
}

void Position::refreshMoveInfo() {
    if (state.moveNoted && state.moveCount > 0 && state.lastMover != PASS_MARKER)
        play_.toMove = state.lastMover != 0 ? 1 : 0;
    const int mover = state.lastMover == PASS_MARKER ? state.pathMover : state.lastMover;
    display_.showMoveInfo(state.lastMoveX, state.lastMoveY, state.moveCount, mover);
}

}  // namespace quib::board
