// What the fuzz targets share: a check of the links of a tree that stops the run at
// the first broken one, and a folder of the target's own to work in.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/support/tree_fixtures.h"
#include "tree/node.h"

namespace fuzzing {

// Stops the run unless every child below root names its parent and its previous
// sibling, and root stands alone among its siblings.
inline void checkLinks(const quib::tree::Node* root) {
    if (!quib::fixture::linksHold(root)) __builtin_trap();
}

// While it lives, the process works in a folder of the target's own, made on first
// use (in memory where /dev/shm is there, so that the flushes of a save cost nothing)
// and removed with all it holds when the run ends. It goes back to the folder it came
// from when it ends, so that the fuzzer's own relative paths keep their meaning
// between inputs (give it an absolute -artifact_prefix: a crash is written from
// inside the folder).
class InOwnFolder {
public:
    explicit InOwnFolder(const char* name) {
        static const int folder = make(name);
        home_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (home_ < 0 || fchdir(folder) != 0) std::abort();
    }
    ~InOwnFolder() {
        if (fchdir(home_) != 0) std::abort();
        close(home_);
    }
    InOwnFolder(const InOwnFolder&) = delete;
    InOwnFolder& operator=(const InOwnFolder&) = delete;

private:
    static int make(const char* name) {
        static std::string path;
        const char* tmp = std::getenv("TMPDIR");
        const char* base =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp != nullptr ? tmp : "/tmp");
        path = std::string(base) + "/" + name + ".XXXXXX";
        if (mkdtemp(path.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        });
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) std::abort();
        return fd;
    }
    int home_;
};

}  // namespace fuzzing
