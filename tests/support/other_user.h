// What the tests of saves against another user need as root: running a step as that
// user, and the kernel's rule for links in sticky folders switched on for a while.
#pragma once

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <functional>
#include <string>

namespace quib::testing {

constexpr uid_t kOtherUser = 65534;  // nobody

// Runs the action in a child process as the other user; its exit status, or -1.
inline int asOtherUser(const std::function<int()>& action) {
    pid_t child = fork();
    if (child == 0) {
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(100);
        _exit(action());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Sets the kernel's rule that a link in a sticky folder that anyone may write is
// followed only by its owner or the folder's, for the life of the value. The rule
// holds for the whole machine: tests that set it run one at a time (a lock on a file
// of /tmp), so that one does not put it back while another relies on it.
class ProtectedSymlinks {
public:
    ProtectedSymlinks() {
        lock_ = open("/tmp/quib-tests-protected-symlinks.lock",
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) return;
        std::ifstream(kPath) >> before_;
        if (before_ != "1") std::ofstream(kPath) << "1\n";
        std::string now;
        std::ifstream(kPath) >> now;
        on_ = now == "1";
    }
    ~ProtectedSymlinks() {
        if (!before_.empty() && before_ != "1") std::ofstream(kPath) << before_ << "\n";
        if (lock_ >= 0) close(lock_);
    }
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;
    bool on() const { return on_; }

private:
    static constexpr const char* kPath = "/proc/sys/fs/protected_symlinks";
    int lock_ = -1;
    std::string before_;
    bool on_ = false;
};

}  // namespace quib::testing
