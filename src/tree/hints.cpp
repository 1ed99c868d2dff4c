/*
 * Builds the markup of the hints in two passes over one list: first the moves up the path, then
 * the children's moves. Both passes get a node's point from movePoint and skip points already in
 * the list, so the entry added first wins. The board decides what is shown: a path move needs its
 * stone still standing, a child's move an empty point.
 */
#include "hints.h"

#include <string>

#include "replay.h"

namespace quib::tree {

namespace {

// The moves of the node: one for each move property.
int movesOf(const Node* node) {
    int n = 0;
    Property held;
    for (const Property* p = firstProperty(node, held); p != nullptr; p = p->next)
        n += p->type == T_BLACK || p->type == T_WHITE;
    return n;
}

// The point of the node's move, when it has one on the board.
std::optional<board::Point> movePoint(const Node* node, int size, board::Colour& mover) {
    // The mover is written only when a point is returned, so callers set a default first.
    MoveLine line;
    noteMove(node, size, line);
    if (!line.moveNoted || !board::onBoard(line.lastMoveX, line.lastMoveY, size))
        return std::nullopt;
    mover = line.lastMover;
    return board::Point{line.lastMoveX, line.lastMoveY};
}

bool taken(const Markup& hints, board::Point p) {
    for (const MarkupPoint& m : hints)
        if (m.x == p.x && m.y == p.y) return true;
    return false;
}

// Keeps the leading zero from 100 on: 105 gives "05", 7 gives "7".
std::string lastTwoDigits(int32_t n) {
    const std::string digits = std::to_string(n % 100);
    return n >= 100 && digits.size() < 2 ? "0" + digits : digits;
}

// The last move and, at Numbers, the moves before it, walking up the path.
void addMoves(const Node* node, const board::Board& board, int size, int32_t moveCount,
              HintLevel level, Markup& out) {
    int32_t number = moveCount;
    int found = 0;
    const int wanted = level == HintLevel::Numbers ? kNumberedMoves : 1;
    for (int walked = 0; node != nullptr && found < wanted && walked < kHintWalk;
         node = node->parent, ++walked) {
        const int moves = movesOf(node);
        if (moves == 0) continue;
        board::Colour mover = board::Colour::Black;
        const std::optional<board::Point> p = movePoint(node, size, mover);
        if (p && !taken(out, *p) && board::boardGet(board, p->x, p->y) == board::stoneOf(mover)) {
            const bool last = found == 0;
            std::string label = level == HintLevel::Numbers ? lastTwoDigits(number) : "";
            out.push_back(MarkupPoint{p->x, p->y, last ? MarkupKind::LastMove : MarkupKind::Label,
                                      std::move(label)});
        }
        // A node with moves counts even when its stone is gone, so LastMove never slips to an
        // older move. The number drops by all the node's moves: after a node with two moves at 12,
        // its parent is numbered 10.
        ++found;
        number -= moves;
    }
}

}  // namespace

Markup boardHints(const Node* node, const board::Board& board, int size, int32_t moveCount,
                  HintLevel level) {
    Markup out;
    if (level == HintLevel::Off || node == nullptr) return out;
    addMoves(node, board, size, moveCount, level, out);
    int index = 0;
    // The index advances for skipped children too, so the third child is "C" even if the second
    // got no label; stopping at 26 keeps letters within A to Z.
    for (const Node* child = node->firstChild; child != nullptr && index < 26;
         child = child->nextSibling, ++index) {
        board::Colour mover = board::Colour::Black;
        const std::optional<board::Point> p = movePoint(child, size, mover);
        if (p && board::boardGet(board, p->x, p->y) == board::EMPTY && !taken(out, *p))
            out.push_back(
                MarkupPoint{p->x, p->y, MarkupKind::Label, std::string(1, char('A' + index))});
    }
    return out;
}

}  // namespace quib::tree
