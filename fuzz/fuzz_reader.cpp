// libFuzzer target: any bytes read as a record give a tree (or none) without a
// crash, a leak or a hang, and the tree is well linked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "record/reader.h"
#include "tree/node.h"

namespace {

std::FILE* quiet() {
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    return devNull;
}

// Walks the tree without recursion and stops the run on a broken link.
void checkLinks(const quib::tree::Node* root) {
    if (root == nullptr) return;
    if (root->parent != nullptr || root->nextSibling != nullptr || root->prevSibling != nullptr) std::abort();
    const quib::tree::Node* n = root;
    while (n != nullptr) {
        const quib::tree::Node* previous = nullptr;
        for (const quib::tree::Node* c = n->firstChild; c != nullptr; c = c->nextSibling) {
            if (c->parent != n || c->prevSibling != previous) std::abort();
            previous = c;
        }
        if (n->firstChild != nullptr) {
            n = n->firstChild;
            continue;
        }
        while (n != root && n->nextSibling == nullptr) n = n->parent;
        n = n == root ? nullptr : n->nextSibling;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char empty[1];
    std::FILE* input = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(empty, 1, "r");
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
    checkLinks(root);
    quib::tree::freeTree(root);
    return 0;
}
