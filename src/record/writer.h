// The Smart-Go writer: saves the whole tree in the long form (one item a line, long
// property names) or the short form (run together, two-letter names).
#pragma once

#include <string>

#include "../board/board.h"
#include "../console/display.h"
#include "../tree/node.h"

namespace quib::record {

// Writes the tree to the named file; 0 on success. On failure the old file is left
// as it was, "Error saving file.  Hit return." has been shown, and the result is 1.
int saveGame(const std::string& name, tree::Node* root, board::GameState& game,
             bool shortFormat, console::Display& display);

}  // namespace quib::record
