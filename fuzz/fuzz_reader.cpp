// libFuzzer target: any bytes read as a record give a tree (or none) without a
// crash, a leak or a hang, and the tree is well linked. The same bytes read again in
// blocks of a few bytes give the same tree, board size and warnings, wherever the
// ends of the blocks fall; and so do they read from memory, where a game is read as
// it is shown anew, when they begin with a game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "board/board.h"
#include "fuzz_checks.h"
#include "record/reader.h"
#include "record/writer.h"
#include "tree/node.h"

using fuzzing::checkLinks;

namespace {

// What one read of the input gives, written out so that two reads can be compared.
struct Read {
    std::string record;  // the tree in the short form, or empty for none
    quib::record::Warnings warnings;
    int16_t boardSize = 0;
    int32_t askedSize = 0;
    int32_t nodes = 0;
    bool utf16 = false;
};

Read readInput(const uint8_t* data, size_t size, std::size_t blockSize, bool fromMemory) {
    quib::tree::NodeCounter counter;
    quib::record::Reader reader(counter);
    if (blockSize > 0) reader.setBlockSize(blockSize);
    reader.resetReader();
    quib::record::GameRead got;
    if (fromMemory) {
        got = reader.readGame(std::string_view(reinterpret_cast<const char*>(data), size));
    } else {
        static char empty[1];
        std::FILE* input =
            size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(empty, 1, "r");
        if (input == nullptr) std::abort();
        if (size == 0) std::fgetc(input);  // an empty stream
        got = reader.readGame(input);
        std::fclose(input);
    }
    quib::tree::Node* root = got.root;
    quib::board::GameState game;
    game.boardSize = got.boardSize;
    if (game.boardSize < 1 || game.boardSize > 19) std::abort();
    if (root != nullptr && root->parent != nullptr) std::abort();
    checkLinks(root);
    Read read;
    if (root != nullptr) {
        char* bytes = nullptr;
        std::size_t length = 0;
        std::FILE* out = open_memstream(&bytes, &length);
        quib::board::GameState shown = game;
        if (!quib::record::writeRecord(out, root, shown, true)) std::abort();
        std::fclose(out);
        read.record.assign(bytes, length);
        std::free(bytes);
    }
    quib::tree::freeTree(root);
    read.warnings = got.warnings;
    read.boardSize = got.boardSize;
    read.askedSize = got.askedSize;
    read.nodes = counter.nextNodeNumber;
    read.utf16 = reader.readAsUtf16();
    return read;
}

bool operator==(const Read& a, const Read& b) {
    return a.record == b.record && a.warnings == b.warnings && a.boardSize == b.boardSize &&
           a.askedSize == b.askedSize && a.nodes == b.nodes && a.utf16 == b.utf16;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::size_t block = 1 + (size > 0 ? data[size - 1] % 7 : 0);
    const Read whole = readInput(data, size, 0, false);
    if (!(readInput(data, size, block, false) == whole)) std::abort();
    // A record in UTF-16 is converted as it is read from a stream; the bytes kept of a
    // collection are the UTF-8 made of it already.
    if (size > 0 && data[0] == '(' && !whole.utf16 &&
        !(readInput(data, size, block, true) == whole))
        std::abort();
    return 0;
}
