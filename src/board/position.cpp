#include "position.h"

#include "stones.h"

namespace quib::board {

// TODO(position)
void Position::gotoNode(tree::Node*, Board&) {}
void Position::stepToNode(tree::Node*, Board&) {}
void Position::refreshBoard(Board&, const Board&) {}
void Position::setPoint(Board& board, int x, int y, int16_t value) {
    boardSet(board, x, y, value);
    display_.drawPoint(board, x, y);
}
void Position::refreshMoveInfo() {}

}  // namespace quib::board
