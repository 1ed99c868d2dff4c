// Writes the large and deep records that read_bench is measured on into a folder
// (they are too large to keep in the repository). Usage: make_inputs FOLDER
//   line-1m.sgf       a line of 1,000,000 moves, one a line
//   line-20m.sgf      a line of 20,000,000 moves, one a line, about 140 MB
//   review-100k.sgf   a review tree of 100,000 nodes with variations, comments and
//                     marks, about 7.8 MB
//   oneline-5mb.sgf   a tree of about 5 MB written on one line, as the short form is
//   nested-100k.sgf   variations nested 100,000 deep
//   nested-3501.sgf   variations nested 3,501 deep
//   comment-1mb.sgf   one comment of 1 MB
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "random_points.h"

namespace {

using Random = quib::bench::Random;

std::string point(Random& r) {
    return {'[', char('a' + r.below(19)), char('a' + r.below(19)), ']'};
}

const char* const kWords[] = {"the",    "black", "white",  "stone", "group",  "is",    "weak",
                              "strong", "here",  "after",  "this",  "move",   "ko",    "threat",
                              "ladder", "works", "for",    "a",     "better", "shape", "(joseki)",
                              "[sic]",  "and",   "tenuki", "good",  "bad",    "aji",   "sente"};

std::string words(Random& r, int length) {
    std::string text;
    while (int(text.size()) < length) {
        if (!text.empty()) text += ' ';
        text += kWords[r.below(int(sizeof kWords / sizeof kWords[0]))];
    }
    return text;
}

// Escapes a text for a record value.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ']' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

bool save(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::perror(path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
}

std::string lineOfMoves(long moves) {
    std::string s = "(;GM[1]FF[4]SZ[19]PB[Black]PW[White]\n";
    Random r;
    for (long i = 0; i < moves; ++i) s += std::string(";") + (i % 2 ? "W" : "B") + point(r) + "\n";
    return s + ")\n";
}

// A tree of the given number of nodes: a main line with variations branching off at
// random, each node a move, about half of them commented, some with marks or letters.
// Written with an explicit stack; separator goes between the items of a node.
std::string reviewTree(long nodes, int commentLength, const char* separator) {
    Random r;
    // children[i] lists the children of node i; node 0 is the root.
    std::vector<std::vector<long>> children(static_cast<std::size_t>(nodes));
    long made = 1;
    std::vector<long> tips = {0};
    while (made < nodes) {
        // Grow the main line or a variation from a node picked among the recent ones.
        long from = tips[std::size_t(r.below(int(tips.size())))];
        int length = 5 + r.below(40);
        for (int i = 0; i < length && made < nodes; ++i) {
            children[std::size_t(from)].push_back(made);
            from = made++;
            if (r.below(4) == 0) tips.push_back(from);
        }
        if (tips.size() > 4000) tips.erase(tips.begin(), tips.begin() + 2000);
    }
    std::string s = "(;GM[1]FF[4]SZ[19]GN[A review]C[The whole game, with variations.]";
    s += separator;
    struct Item {
        long node;
        std::size_t next;  // index of the next child to write
    };
    std::vector<Item> stack = {{0, 0}};
    while (!stack.empty()) {
        Item& top = stack.back();
        const auto& kids = children[std::size_t(top.node)];
        if (top.next == kids.size()) {
            stack.pop_back();
            if (!stack.empty() && children[std::size_t(stack.back().node)].size() > 1) s += ")";
            continue;
        }
        long child = kids[top.next++];
        if (kids.size() > 1) s += "(";
        s += std::string(";") + (child % 2 ? "B" : "W") + point(r);
        if (r.below(2) == 0)
            s += "C[" + escaped(words(r, commentLength / 2 + r.below(commentLength))) + "]";
        if (r.below(10) == 0) s += "MA" + point(r) + point(r);
        if (r.below(12) == 0) s += "LB" + point(r) + point(r);
        s += separator;
        stack.push_back({child, 0});
    }
    return s + ")\n";
}

// Each level holds a move, the next level and a one-move variation beside it.
std::string nested(long levels) {
    std::string s;
    Random r;
    for (long i = 0; i < levels; ++i) s += "(;B" + point(r);
    for (long i = 0; i < levels; ++i) s += "(;W" + point(r) + "))";
    return s + "\n";
}

std::string longComment(long bytes) {
    Random r;
    std::string text;
    while (long(text.size()) < bytes) text += words(r, 60 + r.below(30)) + "\n";
    return "(;GM[1]SZ[19]C[" + escaped(text) + "];B[pd])\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = save(folder + "/line-1m.sgf", lineOfMoves(1000000)) &&
              save(folder + "/line-20m.sgf", lineOfMoves(20000000)) &&
              save(folder + "/review-100k.sgf", reviewTree(100000, 130, "\n")) &&
              save(folder + "/oneline-5mb.sgf", reviewTree(82000, 100, "")) &&
              save(folder + "/nested-100k.sgf", nested(100000)) &&
              save(folder + "/nested-3501.sgf", nested(3501)) &&
              save(folder + "/comment-1mb.sgf", longComment(1000000));
    return ok ? 0 : 1;
}
