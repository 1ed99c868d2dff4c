// A record file as a whole: its bytes as read, and where each of its games lies in
// them. One game at a time is read into a tree; a save writes that tree in the
// place of its game, with everything else of the file as it was read: the text
// before the first game and after the last, and the other games byte for byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../board/board.h"
#include "../tree/node.h"
#include "reader.h"
#include "writer.h"

namespace quib::record {

struct RecordFile {
    std::string name;  // as it was opened; empty when no file was read
    std::string bytes;
    std::vector<GameSpan> games;  // none when no game was found
    // The board size in force before the file was read: a game without a size of its
    // own is shown at it.
    int16_t sizeBefore = board::kMaxSize;
};

// Reads the input of the named file: the tree of its first game is returned (none
// when it holds no game), with the board size that game gives; the file gets the
// bytes and the place of every game. Nodes are numbered as the first game's are
// read, from the counter.
tree::Node* readRecordFile(Reader& reader, std::FILE* input, const std::string& name,
                           board::GameState& game, tree::NodeCounter& counter, RecordFile& file);

// The tree of the file's game (0 the first), read from its bytes, with the board
// size it gives; none for a game that the file does not hold.
tree::Node* readGameOf(Reader& reader, const RecordFile& file, int index, board::GameState& game);

// What a save of the tree shown as the file's game writes around it. The text before
// the first game is left out when it is only blanks and line ends, and so is the
// text after the game of a file of one game, so that such a file is written as the
// tree alone; after a save in the long form, which ends with a line end, the line
// end that followed the game is not written twice.
Surroundings surroundingsOf(const RecordFile& file, int index, bool shortFormat);

// True when the two names stand for the same existing file.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace quib::record
