// The save of a large record in the short and the long form, as Save runs it (the
// record written to a file beside the target, flushed to the disk and renamed over
// it), against cp of the same bytes followed by fsync of the copy: what the disk and
// the kernel cost, the limit of a save. Each figure is the best of five runs, the two in turn.
//
// Usage: save_bench FILE... (make_inputs writes line-1m.sgf and line-20m.sgf, lines
// of a million and of twenty million moves); the saves go beside each FILE and are
// removed afterwards.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "record/reader.h"
#include "record/writer.h"
#include "tree/node.h"

using namespace quib;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

// Seconds of one run of f; a failed run ends the bench.
template <typename F>
double timed(F f) {
    const auto start = Clock::now();
    if (!f()) {
        std::fprintf(stderr, "a run failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// cp of the file to a new one, then fsync of the new file, as a user would make sure
// of a copy on the disk.
bool copyAndSync(const std::string& from, const std::string& to) {
    unlink(to.c_str());
    const std::string command = "cp '" + from + "' '" + to + "'";
    if (std::system(command.c_str()) != 0) return false;
    const int fd = open(to.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

long fileSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return -1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
}

bool benchFile(const std::string& path) {
    board::GameState game;
    tree::NodeCounter counter;
    record::Reader reader(counter);
    std::FILE* input = std::fopen(path.c_str(), "rb");
    if (input == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    reader.resetReader();
    const record::GameRead read = reader.readGame(input);
    tree::Node* root = read.root;
    game.boardSize = read.boardSize;
    game.modern = read.modern;
    std::fclose(input);
    if (root == nullptr) {
        std::fprintf(stderr, "no game in %s\n", path.c_str());
        return false;
    }
    const std::string saved = path + ".save_bench.sgf", copy = path + ".save_bench.copy";
    std::printf("%s:\n", path.c_str());
    for (const bool shortForm : {true, false}) {
        // The two in turn, so that both meet what else the disk is doing.
        double save = 1e30, cp = 1e30;
        for (int run = 0; run < kRuns; ++run) {
            save = std::min(save, timed([&] {
                                return record::saveGame(saved, root, game, shortForm) ==
                                       record::SaveResult::Saved;
                            }));
            cp = std::min(cp, timed([&] { return copyAndSync(saved, copy); }));
        }
        // The text alone, built and written to nothing: what the save costs beside the disk.
        double text = 1e30;
        for (int run = 0; run < kRuns; ++run) {
            text = std::min(text, timed([&] {
                                std::FILE* none = std::fopen("/dev/null", "wb");
                                const bool ok = none != nullptr &&
                                                record::writeRecord(none, root, game, shortForm);
                                return none != nullptr && std::fclose(none) == 0 && ok;
                            }));
        }
        std::printf(
            "  %s form, %.1f MB: save %.1f ms, cp + fsync %.1f ms: %.2fx; the text alone %.1f ms\n",
            shortForm ? "short" : "long ", double(fileSize(saved)) / 1e6, save * 1e3, cp * 1e3,
            save / cp, text * 1e3);
    }
    unlink(saved.c_str());
    unlink(copy.c_str());
    tree::freeTree(root);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = benchFile(argv[i]) && ok;
    return ok ? 0 : 1;
}
