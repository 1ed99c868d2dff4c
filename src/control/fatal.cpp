/*
 * Ends the program on a fatal error, after running the last registered terminal callback, if any.
 */
#include "fatal.h"

#include <cstdio>
#include <cstdlib>

namespace quib::control {

namespace {
std::function<void()>& terminalRestorer() {
    static std::function<void()> restore;
    return restore;
}
}  // namespace

void setTerminalRestorer(std::function<void()> restore) { terminalRestorer() = std::move(restore); }

// std::exit does not unwind the stack, so destructors of callers' locals never run.
void fatalError(const char* message) {
    if (terminalRestorer()) terminalRestorer()();
    for (int i = 0; i < 24; ++i) std::fputc('\n', stderr);
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace quib::control
