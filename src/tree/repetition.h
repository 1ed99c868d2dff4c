// The repetitions that a move entered by the player may not make: retaking a ko at
// once, and, under a superko rule, bringing back a position that the line has held.
// A ko is found from the positions of the node and of the one before the last move,
// which the position cache gives; a superko from the whole line, replayed from the
// root. A record's own moves are never tested, as they are what the game was.
#pragma once

#include <cstdint>

#include "../board/rules.h"
#include "node.h"
#include "positions.h"

namespace quib::tree {

enum class Repeat : uint8_t {
    None,
    Ko,        // it takes back at once the single stone that had just taken one
    Position,  // it brings back a position of the line, as the superko rule counts them
};

// What a stone of the colour (BLACK or WHITE) at (x, y), played after the node's
// position on a board of the size, would repeat. The move is taken to be legal
// otherwise (an empty point, no suicide). A ko retake is found whatever the rule;
// a position of the line only under a superko rule: any earlier position for the
// positional rule, the same one with the same player to move for the situational.
// The positions come from the cache, which must belong to the node's tree.
Repeat repetitionOf(const Node* node, int16_t colour, int x, int y, board::Superko rule, int size,
                    PositionCache& positions);

}  // namespace quib::tree
