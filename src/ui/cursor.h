// The board cursor's steps: the eight cursor commands move it one point, wrapping
// around the edges. Pure, so that the command loop and the score dialogue move the
// cursor alike without reaching into the console.
#pragma once

#include "../board/board.h"
#include "display.h"

namespace quib::ui {

// Moves the board cursor for one of the eight cursor commands, each step wrapping
// around the edge of a size x size board; other commands change nothing.
void stepCursor(board::PlayState& play, CommandCode command, int size);

}  // namespace quib::ui
