// libFuzzer target: any bytes read as a record give a tree (or none) without a
// crash, a leak or a hang, and the tree is well linked. The same bytes read again in
// blocks of a few bytes give the same tree, board size and diagnostics, wherever
// the ends of the blocks fall.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    std::string diagnostics;
    int16_t boardSize = 0;
    int32_t askedSize = 0;
    int32_t nodes = 0;
    bool utf16 = false;
};

Read readInput(const uint8_t* data, size_t size, std::size_t blockSize) {
    static char empty[1];
    std::FILE* input =
        size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(empty, 1, "r");
    if (input == nullptr) std::abort();
    if (size == 0) std::fgetc(input);  // an empty stream
    char* said = nullptr;
    std::size_t saidSize = 0;
    std::FILE* diagnostics = open_memstream(&said, &saidSize);
    quib::board::GameState game;
    quib::tree::NodeCounter counter;
    quib::record::Reader reader(game, counter);
    reader.setDiagnostics(diagnostics);
    if (blockSize > 0) reader.setBlockSize(blockSize);
    reader.resetReader();
    quib::tree::Node* root = reader.readGame(input);
    std::fclose(input);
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
    std::fclose(diagnostics);
    read.diagnostics.assign(said, saidSize);
    std::free(said);
    read.boardSize = game.boardSize;
    read.askedSize = game.askedSize;
    read.nodes = counter.nextNodeNumber;
    read.utf16 = reader.readAsUtf16();
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Read whole = readInput(data, size, 0);
    const Read inBlocks = readInput(data, size, 1 + (size > 0 ? data[size - 1] % 7 : 0));
    if (whole.record != inBlocks.record || whole.diagnostics != inBlocks.diagnostics ||
        whole.boardSize != inBlocks.boardSize || whole.askedSize != inBlocks.askedSize ||
        whole.nodes != inBlocks.nodes || whole.utf16 != inBlocks.utf16)
        std::abort();
    return 0;
}
