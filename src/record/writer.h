// The Smart-Go writer: saves the whole tree in the long form (one item a line, long
// property names) or the short form (run together, two-letter names).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "../board/board.h"
#include "../tree/node.h"
#include "save_file.h"

namespace quib::record {

// Writes the tree to the named file as saveFile saves a file: through a temporary
// file renamed over the target, or in place after a whole copy beside it, never onto
// a file that the kernel would not lead the name to, and never, unless the options
// allow it, onto a file that changed since quib read or wrote it or in place without
// a copy; the result says what was done, and the report why nothing was. On a
// failure the old file is left as it was.
//
// The tree may be one game of a file: what surrounds it there is written before and
// after it as it is.
struct Surroundings {
    std::string_view before;
    std::string_view after;
    // A line end goes between what comes before and the tree: the tree then begins on
    // a line of its own, where a reader looks for a game.
    bool lineEndBefore = false;
};
SaveResult saveGame(const std::string& name, tree::Node* root, board::GameState& game,
                    bool shortFormat, const Surroundings& around = {},
                    const SaveOptions& options = {}, SaveReport* report = nullptr);

// How the nodes whose only property is a move to a point are written: on a path of
// their own, straight into the output, or through the general path as every other
// node (which the test of the plain path compares it with). The bytes are the same.
enum class MovePath { Plain, General };

// The record text of the tree in the chosen form, as saveGame writes it to the
// stream, with what surrounds the tree while saveGame runs; the header goes into the
// first node. False when writing failed.
bool writeRecord(std::FILE* stream, const tree::Node* root, board::GameState& game,
                 bool shortFormat, MovePath path = MovePath::Plain);

}  // namespace quib::record
