// The two ways out that end the program at once: a fatal error (an allocation that
// failed) and a usage error on the command line.
#pragma once

#include <functional>

namespace quib::control {

// Writes 24 newlines and the message to the error stream and exits with status 1.
// Nothing is saved; the terminal is given back first.
[[noreturn]] void fatalError(const char* message);

// Gives the terminal back before a fatal error writes its message; set by whoever
// took the terminal over.
void setTerminalRestorer(std::function<void()> restore);

}  // namespace quib::control
