// The Smart-Go reader: turns the first game tree of a record file into a tree of
// nodes. It never fails and never gives up on a file: whatever it cannot use is
// skipped, and what it read up to the end of the input is kept.
#pragma once

#include <cstdio>

#include "../board/board.h"
#include "../tree/node.h"

namespace quib::record {

class Reader {
public:
    Reader(board::GameState& game, tree::NodeCounter& counter) : game_(game), counter_(counter) {}

    // Makes the reader ready for a new file.
    void resetReader();
    // The root of the first game tree of the input, or none when it holds no game.
    // Sets boardSize when the game gives a size from 1 to 19.
    tree::Node* readGame(std::FILE* input);

private:
    board::GameState& game_;
    tree::NodeCounter& counter_;
};

}  // namespace quib::record
