// libFuzzer target: any bytes read as a record give a tree (or none) without a
// crash, a leak or a hang, and the tree is well linked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "fuzz_checks.h"
#include "record/reader.h"
#include "tree/node.h"

using fuzzing::checkLinks;
using fuzzing::quiet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char empty[1];
    std::FILE* input =
        size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(empty, 1, "r");
    if (input == nullptr) return 0;
    if (size == 0) std::fgetc(input);  // an empty stream
    quib::board::GameState game;
    quib::tree::NodeCounter counter;
    quib::record::Reader reader(game, counter);
    reader.setDiagnostics(quiet());
    reader.resetReader();
    quib::tree::Node* root = reader.readGame(input);
    std::fclose(input);
    if (game.boardSize < 1 || game.boardSize > 19) std::abort();
    if (root != nullptr && root->parent != nullptr) std::abort();
    checkLinks(root);
    quib::tree::freeTree(root);
    return 0;
}
