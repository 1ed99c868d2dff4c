// A child process on pipes: a command run by /bin/sh -c in a process group of its
// own, with its standard input, output and error on pipes that quib reads without
// blocking. Every child still running when the program exits is ended then, so no
// process that quib started outlives it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace quib::engine {

class ChildProcess {
public:
    ChildProcess() = default;
    // Ends the child as end() does.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs the command; false, and why in error, when no child could be made. The
    // farewell is what the child is sent when it is ended ("quit\n").
    bool start(const std::string& command, std::string_view farewell, std::string& error);
    bool running() const { return pid_ > 0; }

    // Writes every byte to the child's input; false when the child no longer reads it.
    bool write(std::string_view bytes);

    enum class Read { Data, Quiet, Closed };
    // Waits up to waitMs for output and appends what came on the child's output to out
    // and on its error stream to err. Closed once its output has ended.
    Read read(int waitMs, std::string& out, std::string& err);

    // Writes the farewell, closes the child's input, gives it graceMs to end, then
    // ends its process group with SIGTERM and, if need be, SIGKILL; the child is
    // reaped. Nothing when no child runs.
    void end(int graceMs = kGraceMs);

    static constexpr int kGraceMs = 500;

private:
    void closePipes();

    std::string farewell_;
    pid_t pid_ = -1;
    int in_ = -1;   // the child's standard input
    int out_ = -1;  // its standard output
    int err_ = -1;  // its standard error
};

// Ends every child still running, as their end() does: shutdown calls it before the
// kept messages are written, and the exit of the program calls it too.
void endAllChildren();

}  // namespace quib::engine
