// The two ways out that end the program at once: a fatal error (an allocation that
// failed) and a usage error on the command line.
#pragma once

#include <functional>

namespace quib::control {

// Writes 24 newlines and the message to the error stream and exits with status 1.
// Nothing is saved; the terminal is given back first.
[[noreturn]] void fatalError(const char* message);

// Leaves the terminal's session on the way out, once the terminal is given back, so
// that what still runs before the end (the exit handlers; in a sanitizer build the
// leak check, which stops every thread with ptrace and waits for the stops) is out of
// reach of a hang-up. When the terminal closes, the shell that started quib dies, and
// the kernel sends SIGHUP and SIGCONT to the group left behind when a member of it is
// stopped; that SIGCONT undoes the leak checker's stop, which it then waits for at
// full speed for ever. A process that leads its group (started by a shell with job
// control) cannot leave its session and goes on as before.
void leaveTerminalSession();

// Gives the terminal back before a fatal error writes its message; set by whoever
// took the terminal over.
void setTerminalRestorer(std::function<void()> restore);

}  // namespace quib::control
