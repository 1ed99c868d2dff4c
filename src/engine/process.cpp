/*
 * Runs a shell command as a child on three pipes and talks to it until it is ended. start() makes
 * the pipes, forks and enters the object in a shared list; write() and read() then pass bytes;
 * end() says farewell, waits, signals the process group, closes the pipes and takes the object off
 * the list. A descriptor of -1 means closed and a pid of -1 means no child. The list has no lock,
 * so children must not be started or ended from several threads at once.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quib::engine {

namespace {

// Holds plain pointers and owns nothing: start() adds the object and end() removes it, which the
// destructor also calls.
std::vector<ChildProcess*>& liveChildren() {
    static std::vector<ChildProcess*> children;
    return children;
}

void endAtExit() { endAllChildren(); }

// The monotonic clock keeps the deadlines in end() right when the system time is changed.
long long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads what is there without waiting; false at the end of the stream.
bool drain(int fd, std::string& into) {
    // Needs a non-blocking descriptor: the loop stops when read() reports EAGAIN, and would
    // otherwise hang once the pipe is empty.
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

}  // namespace

ChildProcess::~ChildProcess() { end(); }

bool ChildProcess::start(const std::string& command, std::string_view farewell,
                         std::string& error) {
    // A child still running from an earlier start is ended first, so its pid and descriptors are
    // not overwritten.
    end();
    int in[2], out[2], err[2];
    // Close-on-exec keeps these ends out of other children. One that held a copy of a write end
    // would delay the end of the stream for its reader.
    if (pipe2(in, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    // A child that stops reading must not end quib with SIGPIPE: the write fails
    // instead, and the child is found gone.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) {
        error = std::strerror(errno);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        return false;
    }
    if (pid == 0) {
        // Only what is safe after fork in a program with threads, until exec.
        setpgid(0, 0);
        // The copies made by dup2 do not carry close-on-exec, so 0, 1 and 2 survive the exec while
        // the original ends close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // An ignored signal stays ignored across exec, so the default is restored for the command.
        signal(SIGPIPE, SIG_DFL);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffered output that the
        // child copied from its parent.
        _exit(127);
    }
    // Set here too, so that the group exists before the parent ever signals it.
    setpgid(pid, pid);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // Only the two reading ends stop blocking; write() still waits while the pipe is full.
    fcntl(out_, F_SETFL, O_NONBLOCK);
    fcntl(err_, F_SETFL, O_NONBLOCK);
    pid_ = pid;
    farewell_ = farewell;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(endAtExit);
    }
    liveChildren().push_back(this);
    return true;
}

bool ChildProcess::write(std::string_view bytes) {
    if (in_ < 0) return false;
    while (!bytes.empty()) {
        // A pipe may take only part of the bytes, so the loop goes on with the rest.
        ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

ChildProcess::Read ChildProcess::read(int waitMs, std::string& out, std::string& err) {
    if (out_ < 0) return Read::Closed;
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const nfds_t count = err_ >= 0 ? 2 : 1;
    int ready = poll(fds, count, waitMs);
    // A failed poll, such as one cut short by a signal, counts as Quiet too, so the caller simply
    // asks again.
    if (ready <= 0) return Read::Quiet;
    // Any event leads to a read, a hang-up included, since drain() learns of the end by reading
    // it. An ended error stream is closed and left out of later polls.
    if (count == 2 && fds[1].revents != 0 && !drain(err_, err)) closeFd(err_);
    const std::size_t before = out.size();
    if (fds[0].revents != 0 && !drain(out_, out)) {
        closeFd(out_);
        // The error stream's last words come before the end is told.
        if (err_ >= 0) drain(err_, err);
        // Last bytes are reported as Data first; the next call finds out_ closed and returns
        // Closed.
        return out.size() > before ? Read::Data : Read::Closed;
    }
    // Only the output counts: text on the error stream alone is appended to err but still gives
    // Quiet.
    return out.size() > before ? Read::Data : Read::Quiet;
}

void ChildProcess::closePipes() {
    closeFd(in_);
    closeFd(out_);
    closeFd(err_);
}

void ChildProcess::end(int graceMs) {
    if (pid_ <= 0) return;
    if (!farewell_.empty()) write(farewell_);
    // Closing the input after the farewell lets a child that reads to the end of its input finish
    // by itself.
    closeFd(in_);
    int status = 0;
    bool reaped = false;
    const long long until = nowMs() + graceMs;
    while (!reaped) {
        pid_t r = waitpid(pid_, &status, WNOHANG);
        // An error other than EINTR means that there is no child left to wait for, so it counts as
        // reaped.
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            reaped = true;
        } else if (nowMs() >= until) {
            break;
        } else {
            timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    // Whatever the command left behind in its group goes too: a shell's children.
    kill(-pid_, SIGTERM);
    if (!reaped) {
        // The group has 200 ms to act on SIGTERM before SIGKILL, which cannot be caught, so the
        // blocking wait after it can finish.
        const long long hard = nowMs() + 200;
        while (waitpid(pid_, &status, WNOHANG) == 0 && nowMs() < hard) {
            timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        kill(-pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    closePipes();
    // From here running() is false and another end() returns at once.
    pid_ = -1;
    auto& live = liveChildren();
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == this) {
            live.erase(it);
            break;
        }
    }
}

void endAllChildren() {
    // end() takes its object off this list, which moves the loop on; an iterator would be made
    // invalid by that erase.
    auto& live = liveChildren();
    while (!live.empty()) live.back()->end();
}

}  // namespace quib::engine
