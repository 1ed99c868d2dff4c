/*
 * Changes the cursor coordinates in the play state in place, a diagonal being one horizontal and
 * one vertical step, each wrapping on its own axis.
 */
#include "cursor.h"

namespace quib::ui {

void stepCursor(board::PlayState& play, CommandCode command, int size) {
    // Adding size - 1 steps back without a negative remainder: on a board of 19, column 0 gives 18
    // % 19 = 18. The size must be above 0.
    auto left = [&] { play.cursorX = int16_t((play.cursorX + size - 1) % size); };
    auto right = [&] { play.cursorX = int16_t((play.cursorX + 1) % size); };
    auto up = [&] { play.cursorY = int16_t((play.cursorY + size - 1) % size); };
    auto down = [&] { play.cursorY = int16_t((play.cursorY + 1) % size); };
    switch (command) {
        case CMD_DOWN_LEFT:
            left();
            down();
            break;
        case CMD_DOWN: down(); break;
        case CMD_DOWN_RIGHT:
            right();
            down();
            break;
        case CMD_LEFT: left(); break;
        case CMD_RIGHT: right(); break;
        case CMD_UP_LEFT:
            up();
            left();
            break;
        case CMD_UP: up(); break;
        case CMD_UP_RIGHT:
            right();
            up();
            break;
        default: break;
    }
}

}  // namespace quib::ui
