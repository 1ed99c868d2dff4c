// The Smart-Go writer: saves the whole tree in the long form (one item a line, long
// property names) or the short form (run together, two-letter names).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "../board/board.h"
#include "../tree/node.h"

namespace quib::record {

// What a save came to.
enum class SaveResult : uint8_t { Saved, Failed };

// Writes the tree to the named file. The tree goes to a temporary
// file in the target's folder, which is flushed to disk and then renamed over the
// target (the file a symbolic link points to, when the name is a link), keeping the
// target's permission bits, owner and group. A target with other hard links, or with
// an owner or group that the new file may not be given, is written in place instead,
// after a full copy of it beside it that is written back when the save fails. On any
// failure the old file is left as it was, no temporary file stays and the result is
// Failed; the caller tells the user. A name that stands for something other than a
// regular file (a folder, a device), or for a file that may not be written, is not
// replaced and fails the same way. Writes beyond a file size limit fail only when
// the caller has SIGXFSZ ignored.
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
                    bool shortFormat, const Surroundings& around = {});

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
