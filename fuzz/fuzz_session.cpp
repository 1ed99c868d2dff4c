// libFuzzer target: a whole session on the in-memory console. The input is a record,
// then (after a 0xFF byte) the keys typed at it. Whatever the record and the keys, no
// command may crash, leak or leave the tree badly linked. Keys that name files (Write,
// Load, the capture, moving between files) are left out, so nothing is written.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "../tests/support/scripted_keys.h"
#include "console/screen.h"
#include "control/session.h"
#include "fuzz_checks.h"
#include "session_run.h"
#include "tree/node.h"

namespace {

using fuzzing::runLoopAndCheck;

bool namesAFile(uint8_t key) {
    return key == 'w' || key == '#' || key == 6 || key == 'f' || key == 'r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* separator = static_cast<const uint8_t*>(std::memchr(data, 0xFF, size));
    size_t recordSize = separator != nullptr ? size_t(separator - data) : size;
    quib::console::Screen screen;
    quib::console::ScriptedKeys keys;
    int typed = 0;
    for (size_t i = recordSize + 1; i < size && typed < 4000; ++i) {
        if (namesAFile(data[i])) continue;
        keys.key(data[i]);
        ++typed;
    }
    static char empty[1];
    quib::control::Session session(screen, keys);
    session.display.open();
    session.program.inputFile = recordSize > 0
                                    ? fmemopen(const_cast<uint8_t*>(data), recordSize, "r")
                                    : fmemopen(empty, 1, "r");
    if (session.program.inputFile == nullptr) return 0;
    if (recordSize == 0) std::fgetc(session.program.inputFile);
    runLoopAndCheck(session.loop);
    return 0;
}
