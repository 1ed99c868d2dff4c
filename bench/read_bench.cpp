// Loads a record file with quib's reader, walks the tree and frees it, and prints the
// nodes read, the memory the tree takes and the time taken, so that the whole process
// can be set beside other readers of the format. Usage:
// read_bench FILE [-w OUT | -n TIMES] [-small] [-open]: -w also saves the tree in the
// short form, to time the writer; -n reads the file that many times more and gives
// the fastest of those reads, when the memory that the tree takes has been handed to
// the process once already; -small keeps the tree's memory in small pages, where it
// otherwise asks for huge pages; -open opens the record as quib does (a regular file
// up to the largest size, read as a record file that keeps what a save needs beside
// the tree) and prints how much it keeps. bench/open_peak.sh sets the peak of the
// real program beside these.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "record/collection.h"
#include "record/reader.h"
#include "record/record_file.h"
#include "record/writer.h"
#include "tree/node.h"
#include "tree/pool.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Counts the nodes and properties and finds the depth, in pre-order, without
// recursion: the next siblings still to visit wait on a stack, so that a line is
// walked once down and never climbed back.
struct Walk {
    long nodes = 0;
    long properties = 0;
    long depth = 0;
};

Walk walk(const quib::tree::Node* root) {
    Walk w;
    std::vector<std::pair<const quib::tree::Node*, long>> pending;
    if (root != nullptr) pending.emplace_back(root, 0);
    while (!pending.empty()) {
        auto [n, depth] = pending.back();
        pending.pop_back();
        for (; n != nullptr; n = n->firstChild, ++depth) {
            ++w.nodes;
            w.depth = std::max(w.depth, depth);
            // A move held in the node's head is a property that takes no cell.
            w.properties += n->properties.holdsMove() ? 1 : 0;
            for (const quib::tree::Property* p = n->properties.cells(); p != nullptr; p = p->next)
                ++w.properties;
            if (n->nextSibling != nullptr) pending.emplace_back(n->nextSibling, depth);
        }
    }
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    bool asQuib = false;
    for (bool flag = true; flag && argc > 1;) {
        flag = false;
        if (std::strcmp(argv[argc - 1], "-small") == 0) {
            quib::tree::pool::setHugePages(false);
            flag = true;
        } else if (std::strcmp(argv[argc - 1], "-open") == 0) {
            asQuib = true;
            flag = true;
        }
        if (flag) --argc;
    }
    const bool writing = argc == 4 && std::strcmp(argv[2], "-w") == 0;
    const bool repeating = argc == 4 && std::strcmp(argv[2], "-n") == 0;
    if (argc != 2 && !writing && !repeating) {
        std::fprintf(stderr, "usage: %s FILE [-w OUT | -n TIMES] [-small] [-open]\n", argv[0]);
        return 2;
    }
    // A buffer of its own for the report, so that printing allocates nothing after
    // the tree is freed.
    static char report[4096];
    std::setvbuf(stdout, report, _IOFBF, sizeof report);
    const auto start = Clock::now();
    std::FILE* f = nullptr;
    if (asQuib) {
        const quib::record::OpenResult opened = quib::record::openRecord(argv[1], f);
        if (opened != quib::record::OpenResult::Opened) {
            const std::string why = quib::record::refusalMessage(opened, argv[1]);
            std::fprintf(stderr, "%s\n", why.empty() ? "cannot open the file" : why.c_str());
            return 1;
        }
    } else {
        f = std::fopen(argv[1], "rb");
    }
    if (f == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fseek(f, 0, SEEK_END);
    const double megabytes = double(std::ftell(f)) / 1e6;
    std::rewind(f);

    quib::board::GameState game;
    quib::tree::NodeCounter counter;
    quib::record::Reader reader(counter);
    reader.resetReader();
    quib::tree::Node* root = nullptr;
    quib::record::RecordFile file;
    if (asQuib) {
        quib::record::RecordRead opened =
            quib::record::readRecordFile(reader, f, argv[1], game.boardSize, counter);
        root = opened.first.root;
        game.boardSize = opened.first.boardSize;
        file = std::move(opened.file);
    } else {
        const quib::record::GameRead one = reader.readGame(f);
        root = one.root;
        game.boardSize = one.boardSize;
    }
    std::fclose(f);
    const auto read = Clock::now();

    const Walk w = walk(root);
    const auto walked = Clock::now();
    const quib::tree::TreeMemory memory = quib::tree::treeMemory();

    double writeTime = 0;
    if (writing) {
        std::FILE* out = std::fopen(argv[3], "wb");
        if (out == nullptr || !quib::record::writeRecord(out, root, game, true) ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "cannot write %s\n", argv[3]);
            return 1;
        }
        writeTime = seconds(walked, Clock::now());
    }
    const auto beforeFree = Clock::now();
    quib::tree::freeTree(root);
    const auto end = Clock::now();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double total = seconds(start, end);
    std::printf("file %s: %.2f MB\n", argv[1], megabytes);
    std::printf("nodes %ld, properties %ld, depth %ld, board size %d\n", w.nodes, w.properties,
                w.depth, int(game.boardSize));
    std::printf("tree memory %.1f MB (%.1f bytes per node), mapped %.1f MB%s\n",
                double(memory.bytes) / 1e6, double(memory.bytes) / double(std::max(w.nodes, 1L)),
                double(memory.mapped) / 1e6,
                quib::tree::pool::hugePages() ? ", huge pages" : ", small pages");
    std::printf("read %.3f s (%.0f MB/s), walk %.3f s, free %.3f s", seconds(start, read),
                megabytes / seconds(start, read), seconds(read, walked), seconds(beforeFree, end));
    if (writing) std::printf(", write %.3f s", writeTime);
    if (asQuib)
        std::printf("\nopened as quib does: %zu games, %zu bytes kept beside the tree",
                    file.games.size(), file.kept.size());
    std::printf("\ntotal %.3f s (%.0f MB/s), peak memory %.1f MB\n", total, megabytes / total,
                double(usage.ru_maxrss) / 1024.0);

    if (repeating) {
        // The freed tree's memory stays with the process for the next reads.
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
        mallopt(M_MMAP_THRESHOLD, INT_MAX);
        double best = 1e9;
        for (long i = std::atol(argv[3]); i > 0; --i) {
            std::FILE* again = std::fopen(argv[1], "rb");
            const auto from = Clock::now();
            reader.resetReader();
            quib::tree::Node* tree = reader.readGame(again).root;
            const auto to = Clock::now();
            std::fclose(again);
            quib::tree::freeTree(tree);
            best = std::min(best, seconds(from, to));
        }
        std::printf("again: fastest read %.3f s (%.0f MB/s)\n", best, megabytes / best);
    }
    return 0;
}
