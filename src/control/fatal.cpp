/*
 * Holds the process's one terminal-restoring callback and runs it first when a fatal error ends
 * the program.
 */
#include "fatal.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace quib::control {

namespace {
std::function<void()>& terminalRestorer() {
    static std::function<void()> restore;
    return restore;
}
}  // namespace

void setTerminalRestorer(std::function<void()> restore) { terminalRestorer() = std::move(restore); }

void leaveTerminalSession() { setsid(); }

void fatalError(const char* message) {
    // Calling an empty std::function would throw, so an unset callback is skipped.
    if (terminalRestorer()) terminalRestorer()();
    for (int i = 0; i < 24; ++i) std::fputc('\n', stderr);
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    leaveTerminalSession();
    std::exit(1);
}

}  // namespace quib::control
