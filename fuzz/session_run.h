// What the session fuzz targets share: running the command loop on the scripted keys
// and checking the trees it leaves.
#pragma once

#include <stdlib.h>

#include "../tests/support/scripted_keys.h"
#include "control/loop.h"
#include "fuzz_checks.h"

namespace fuzzing {

// Runs the loop from its start until the keys run out or Quit ends it, then checks
// that the tree shown has one root and that it and the cut buffer keep their links.
// The engine's keys find no engine: a run never waits for one, nor starts a process.
inline void runLoopAndCheck(quib::control::CommandLoop& loop) {
    static const bool noEngine = setenv("QUIB_ENGINE", "", 1) == 0;
    (void)noEngine;
    try {
        loop.start();
        while (!loop.done) loop.turn();
    } catch (const quib::console::ScriptedKeys::Exhausted&) {}
    checkLinks(loop.rootNode);
    if (loop.rootNode->parent != nullptr) __builtin_trap();
    checkLinks(loop.cutBuffer.node);
}

}  // namespace fuzzing
