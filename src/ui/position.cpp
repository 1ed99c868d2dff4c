/*
 * Brings the display from the position it shows to another with few point redraws. show and
 * relabel put the node's marks, letters, markup and the node itself into the pending fields, and
 * refreshBoard consumes them: it wipes the old overlays, copies the new ones into the shown
 * fields, redraws the points that differ and draws the overlays on top. The shown board must match
 * the screen throughout, since the comparison of points relies on it.
 */
#include "position.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "../tree/text_bytes.h"

namespace quib::ui {

using board::Board;
using board::Point;
using board::PointList;
using tree::Node;
using tree::Property;

namespace {

// Calls f(point, index) for each entry of the list before its end mark that lies on
// the board; the index is the entry's place in the whole list.
template <typename F>
void forEachOnBoard(const PointList& list, int size, F f) {
    // An x of -1 ends the list early; a full list has no end mark, so the capacity bounds the loop
    // too.
    for (int i = 0; i < PointList::kCapacity && list.points[i].x != -1; ++i) {
        const Point p = list.points[i];
        if (board::onBoard(p.x, p.y, size)) f(p, i);
    }
}

}  // namespace

void Position::show(const tree::NodePosition& position, Arrival arrival) {
    // Cleared first because a node without a comment or notice draws no text, which would leave
    // the previous node's comment standing.
    display_.clearText();
    showNodeComment(position.node);
    // Must come before refreshBoard, whose board hints are computed with state.moveCount.
    takeMoveLine(position.line, arrival);
    state.pendingMarks = position.marks.marks;
    state.pendingLetters = position.marks.letters;
    state.pendingMarkup = position.marks.markup;
    state.pendingNode = position.node;
    refreshBoard(position.board);
    // The display's node line takes the node to scroll its variations from.
    display_.showNodeInfo(const_cast<Node*>(position.node));
    display_.refresh();
}

void Position::takeMoveLine(const tree::MoveLine& own, Arrival arrival) {
    // A reference to the base part of state, so that assigning or resetting the line leaves the
    // marks, letters and markup alone.
    tree::MoveLine& line = state;
    if (own.moveNoted) {
        line = own;
    } else if (arrival == Arrival::Step) {
        line.moveCount = own.moveCount;
    } else {
        // The side of the last move shown stays, as the display is told it.
        line.reset();
        line.moveCount = own.moveCount;
    }
}

void Position::showNodeComment(const Node* node) {
    const std::string* text = nullptr;
    // Declared out here because text may point into it until the comment is shown.
    std::string made;
    if (const Property* comment = tree::findProp(node, tree::T_COMMENT))
        text = &tree::shownText(*comment, game_.modern, made);
    if (node->parent == nullptr && !rootNotice.empty()) {
        showComment(display_, text != nullptr ? rootNotice + "\n\n" + *text : rootNotice);
    } else if (text != nullptr) {
        showComment(display_, *text);
    }
}

void Position::showMoveInfo(board::Colour toMove, const board::Captures& captures) {
    display_.showMoveInfo(MoveInfo{state.lastMoveX, state.lastMoveY, state.moveCount,
                                   state.lastMover, toMove, captures});
}

// The old overlays are wiped with the stones of next, not those of shown. When relabel passes
// shown itself, no point differs and only the overlays are redrawn.
void Position::refreshBoard(const Board& next) {
    const int size = game_.boardSize;
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.drawPoint(next, p.x, p.y); });
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int) { display_.drawPoint(next, p.x, p.y); });
    for (const tree::MarkupPoint& m : state.shownMarkup)
        if (board::onBoard(m.x, m.y, size)) display_.eraseMarkup(next, m);
    // Marks and letters are settled first, then markup, then hints, as each later kind gives way
    // to the points already taken.
    state.shownMarks = state.pendingMarks != nullptr ? *state.pendingMarks : PointList{};
    state.shownLetters = state.pendingLetters != nullptr ? *state.pendingLetters : PointList{};
    state.shownMarkup.clear();
    if (state.pendingMarkup != nullptr) takeMarkup(tree::markupOf(state.pendingMarkup, size));
    if (state.pendingNode != nullptr) takeHints(state.pendingNode, next);
    // The pending pointers serve one refresh: a further call without a node wipes the overlays and
    // draws none.
    state.pendingMarks = nullptr;
    state.pendingLetters = nullptr;
    state.pendingMarkup = nullptr;
    state.pendingNode = nullptr;
    for (int x = size - 1; x >= 0; --x)
        for (int y = size - 1; y >= 0; --y)
            if (board::boardGet(next, x, y) != board::boardGet(shown, x, y))
                setPoint(x, y, board::boardGet(next, x, y));
    // Overlays come after the changed points, because setPoint draws the plain point and would
    // cover them.
    for (const tree::MarkupPoint& m : state.shownMarkup)
        display_.drawMarkup(next, m.x, m.y, m.kind, m.label);
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.highlightPoint(next, p.x, p.y); });
    // The letter follows the place in the whole list, so an entry off the board still uses one up:
    // with the second of three off the board, a and c are drawn.
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int i) { display_.drawLabel(p.x, p.y, char('a' + i)); });
}

void Position::takeMarkup(tree::Markup markup) {
    const int size = game_.boardSize;
    auto taken = [&](const tree::MarkupPoint& m) {
        bool found = false;
        auto same = [&](Point p, int) { found = found || (p.x == m.x && p.y == m.y); };
        forEachOnBoard(state.shownMarks, size, same);
        forEachOnBoard(state.shownLetters, size, same);
        return found;
    };
    // Compares with shownMarks and shownLetters, which must already hold the new node's lists.
    std::erase_if(markup, taken);
    state.shownMarkup = std::move(markup);
}

void Position::takeHints(const Node* node, const Board& next) {
    const tree::HintLevel level = display_.hintLevel();
    if (level == tree::HintLevel::Off) return;
    const int size = game_.boardSize;
    tree::Markup hints = tree::boardHints(node, next, size, state.moveCount, level);
    auto taken = [&](const tree::MarkupPoint& h) {
        bool found = false;
        auto same = [&](Point p, int) { found = found || (p.x == h.x && p.y == h.y); };
        forEachOnBoard(state.shownMarks, size, same);
        forEachOnBoard(state.shownLetters, size, same);
        for (const tree::MarkupPoint& m : state.shownMarkup)
            found = found || (m.x == h.x && m.y == h.y);
        return found;
    };
    // The filter has to run before the insertion below, which moves the entries of shownMarkup
    // that it compares with.
    std::erase_if(hints, taken);
    hints.insert(hints.end(), std::make_move_iterator(state.shownMarkup.begin()),
                 std::make_move_iterator(state.shownMarkup.end()));
    state.shownMarkup = std::move(hints);
}

// Leaves the move line and the comment window as they are, unlike show.
void Position::relabel(const Node* node) {
    const tree::NodeMarks marks = tree::marksOf(node);
    state.pendingMarks = marks.marks;
    state.pendingLetters = marks.letters;
    state.pendingMarkup = marks.markup;
    state.pendingNode = node;
    refreshBoard(shown);
}

void Position::setPoint(int x, int y, int16_t value) {
    // Stored before drawing, as the display is handed the board to draw the point from.
    board::boardSet(shown, x, y, value);
    display_.drawPoint(shown, x, y);
}

// The shown overlay lists stay filled, so the next refreshBoard draws their points once more
// before taking new ones.
void Position::drawEmptyBoard() {
    board::boardClear(shown, game_.boardSize);
    display_.drawBoard(shown);
}

}  // namespace quib::ui
