/*
 * Turns the tree's answer on a repeated position into a move check, under the superko rule that
 * rulesOf gives for the node.
 */
#include "ko_check.h"

#include "../tree/game_rules.h"
#include "../tree/repetition.h"

namespace quib::control {

board::MoveCheck checkRepetition(const tree::Node* node, int16_t colour, int x, int y,
                                 const board::GameState& game, tree::PositionCache& positions) {
    const board::Superko rule = tree::rulesOf(node).superko;
    switch (tree::repetitionOf(node, colour, x, y, rule, game.boardSize, positions)) {
        case tree::Repeat::None: return board::MoveCheck::Legal;
        case tree::Repeat::Ko: return board::MoveCheck::Ko;
        case tree::Repeat::Position: return board::MoveCheck::Superko;
    }
    // Reached only by a value that is none of the cases above.
    return board::MoveCheck::Legal;
}

}  // namespace quib::control
