// What the session fuzz targets share: running the command loop on the scripted keys
// and checking the trees it leaves.
#pragma once

#include "../tests/support/scripted_keys.h"
#include "control/loop.h"
#include "fuzz_checks.h"

namespace fuzzing {

// Runs the loop from its start until the keys run out or Quit ends it, then checks
// that the tree shown has one root and that it and the cut buffer keep their links.
inline void runLoopAndCheck(quib::control::CommandLoop& loop) {
    try {
        loop.start();
        while (!loop.done) loop.turn();
    } catch (const quib::console::ScriptedKeys::Exhausted&) {}
    checkLinks(loop.rootNode);
    if (loop.rootNode->parent != nullptr) __builtin_trap();
    checkLinks(loop.cutBuffer.node);
}

}  // namespace fuzzing
