#include "score.h"

namespace quib::board {

void scoreGame(Position&, Board&, tree::Node*) {}

}  // namespace quib::board
