// Helpers of the record tests: reading a record from a string, writing one to a
// string, a plain description of a tree to compare trees by, a folder's names, a
// file's permission bits and a file size limit.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "board/board.h"
#include "record/reader.h"
#include "record/writer.h"
#include "tree/node.h"

namespace quib::record::testing {

// Reads the text as a whole record file with a fresh reader, which takes its input in
// blocks of the size given (none: as it does unless told), at the size in force given,
// with the largest board given (Reader::setLargestBoard).
GameRead readRecord(const std::string& text, tree::NodeCounter& counter, std::size_t blockSize = 0,
                    int16_t sizeInForce = board::kMaxSize, int largestBoard = board::kMaxSize);
// The tree that readRecord gives; the board size read goes to the game state, as the
// command loop sets it, and the size there before is the one in force.
tree::Node* readText(const std::string& text, board::GameState& game, tree::NodeCounter& counter,
                     std::size_t blockSize = 0);
// The warnings one a line, as the program writes them out.
std::string warningLines(const Warnings& warnings);
// The record text of the tree as the writer produces it (by the path given for the
// nodes of plain moves).
std::string writeText(const tree::Node* root, board::GameState& game, bool shortFormat,
                      MovePath path = MovePath::Plain);
// The record file's bytes.
std::string fileBytes(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// How a description shows a tree. By default every node's properties in list order
// with all their values. The other options give what a save and a read make of it:
// the reverse order, and only what the writer writes on a board of boardSize.
struct DescribeOptions {
    bool reverse = false;
    int boardSize = 0;  // above 0: drop what the writer leaves out on this board
    bool textBytes = false;
};

// The tree in pre-order, one entry per node separated by " | ": as many "-" as the
// node's depth, then its properties as Id[values] ("B[pd]", "AB[aa][ab]", "C[text]"
// with the text as it is), or "." for a node without any. Point sets show their
// points column by column; a move that is a pass shows it as written before them
// ("B[]pass", "W[tt]pass"). A kept property shows as read ("XY[a]"); the values kept
// after a property follow it after a "+" ("C[a]+[b]"); with textBytes, the bytes kept
// of a text after a "=" ("C[a\nb]=[a\r\nb]"), unless a save drops them (a record
// without FF[4]). In the writer's view (a
// boardSize above 0) the kept properties come first, as a save and a read put them.
std::string describe(const tree::Node* root, DescribeOptions options = {});

// What a round trip through the writer drops from the tree: properties that are not
// written at all, and points of written sets that lie off the board (a move keeps
// its point).
struct Loss {
    long properties = 0;
    long points = 0;
};
Loss writerLoss(const tree::Node* root, int boardSize);

long countNodes(const tree::Node* root);
// The depth of the deepest node (the root is at 0).
long maxDepth(const tree::Node* root);

// A folder made for one test and removed with everything in it at the end.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// The names in the folder, sorted.
inline std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The permission bits of the file, 0 when it cannot be looked at.
inline mode_t permissions(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Writes beyond the file size limit fail (the signal they raise is ignored, so the
// write itself reports the failure), as on a full disk.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        previous = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, previous);
    }
    rlimit old;
    sighandler_t previous;
};

}  // namespace quib::record::testing
