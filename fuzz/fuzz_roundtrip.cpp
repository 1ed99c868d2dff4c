// libFuzzer target: read, write, read again. Whatever tree any bytes give, its save
// in each form reads back to a tree of as many nodes, and saving that again and
// reading it once more (which restores the order of each node's properties) gives
// the first save byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "fuzz_checks.h"
#include "record/reader.h"
#include "record/writer.h"
#include "tree/node.h"

namespace {

// The size in game goes in as an argument and comes out as the size read. The caller owns the
// tree, which is null when the bytes give none.
quib::tree::Node* read(const std::string& bytes, quib::board::GameState& game) {
    static quib::tree::NodeCounter counter;
    std::FILE* input = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (input == nullptr) std::abort();
    quib::record::Reader reader(counter);
    reader.resetReader();
    const quib::record::GameRead got = reader.readGame(input, game.boardSize);
    std::fclose(input);
    game.boardSize = got.boardSize;
    return got.root;
}

std::string write(const quib::tree::Node* root, quib::board::GameState& game, bool shortFormat) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr) std::abort();
    if (!quib::record::writeRecord(out, root, game, shortFormat)) std::abort();
    // The stream must be closed before buffer and size are used: open_memstream brings them up to
    // date only on a flush or a close.
    std::fclose(out);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

// Walks parents before children through the links, without recursion, so a very long game cannot
// exhaust the stack. No tree counts as 0.
long countNodes(const quib::tree::Node* root) {
    long count = 0;
    const quib::tree::Node* n = root;
    while (n != nullptr) {
        ++count;
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n != root && n->nextSibling == nullptr) n = n->parent;
        // Climbing back to root ends the walk. With children A and B, and C under A, it goes root,
        // A, C, climbs to A, steps to B, climbs to root: 4 nodes.
        n = n == root ? nullptr : n->nextSibling;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    quib::board::GameState game;
    quib::tree::Node* first = read(std::string(reinterpret_cast<const char*>(data), size), game);
    if (first == nullptr) return 0;
    const long nodes = countNodes(first);
    for (bool shortFormat : {false, true}) {
        // Each form starts from its own copy, since write takes the state by non-const reference.
        quib::board::GameState saving = game;
        const std::string once = write(first, saving, shortFormat);
        quib::board::GameState again;
        quib::tree::Node* second = read(once, again);
        if (second == nullptr || countNodes(second) != nodes || again.boardSize != game.boardSize)
            std::abort();
        const std::string twice = write(second, again, shortFormat);
        quib::tree::Node* third = read(twice, again);
        if (third == nullptr || countNodes(third) != nodes) std::abort();
        // Only the third tree is compared with once, because twice may still hold a node's
        // properties in another order.
        if (write(third, again, shortFormat) != once) std::abort();
        quib::tree::freeTree(second);
        quib::tree::freeTree(third);
    }
    quib::tree::freeTree(first);
    return 0;
}
