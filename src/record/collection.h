// A record file as a whole: where each of its games lies, and what a save needs beside
// the tree shown. One game at a time is read into a tree; a save writes that tree in
// the place of its game, with everything else of the file as it was read: the text
// before the first game and after the last, and the other games byte for byte. So a
// file of one game keeps only the text around its game (the tree is the game), and a
// collection keeps all its bytes, from which each of its games is read when shown.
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
    // The bytes kept, as the reader took them in (a record in UTF-16 as the UTF-8 made
    // of it): every byte of a collection; of a file of one game all but the game's,
    // which lie at cut; none of a file without a game, where a save has nothing to keep.
    std::string kept;
    GameSpan cut;                 // empty unless the file holds one game
    std::vector<GameSpan> games;  // none when no game was found
    // The board size in force before the file was read: a game without a size of its
    // own is shown at it.
    int16_t sizeBefore = board::kMaxSize;
};

// What reading a record file gave.
struct RecordRead {
    GameRead first;  // the first game (no tree when the file holds none)
    RecordFile file;
    Warnings warnings;  // those of every game read
    bool readAsUtf16 = false;
};

// Reads the input of the named file: the first game's tree and board, with the size
// in force for a game that gives none, and the file as a save and the other games
// need it. Nodes are numbered as the first game's are read, from the counter. The
// first game's bytes are kept only once a second game proves a collection: from a
// file they are then read again at their place (a file in UTF-16 is read again from
// its start), so that a file of one game is never held twice in memory.
RecordRead readRecordFile(Reader& reader, std::FILE* input, const std::string& name,
                          int16_t sizeInForce, tree::NodeCounter& counter);

// The tree of the collection's game (0 the first), read from the bytes kept, with the
// board size it gives; no tree for a game that the file does not hold or keep (the
// game of a file of one game, which its tree stands for).
GameRead readGameOf(Reader& reader, const RecordFile& file, int index);

// What a save of the tree shown as the file's game writes around it. The text before
// the first game is left out when it is only blanks and line ends, and so is the
// text after the game of a file of one game, so that such a file is written as the
// tree alone; after a save in the long form, which ends with a line end, the line
// end that followed the game is not written twice.
Surroundings surroundingsOf(const RecordFile& file, int index, bool shortFormat);

// True when the two names stand for the same existing file.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace quib::record
