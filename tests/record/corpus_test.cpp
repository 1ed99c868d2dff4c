// Every file of the corpus of real records: it reads, and its tree written in each
// form reads back to the same tree, except for what the writer leaves out (empty
// texts, point sets with no point on the board, points off the board) and the order
// of each node's properties, which a save and a read reverse. What a file is known
// to give is kept in corpus_expectations.tsv, so that a change shows. The corpus lies
// beside the repository, where a fresh clone does not have it: without it the corpus
// test says so and is skipped. The records of the repository itself take the same
// round trip every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "record_testing.h"

namespace quib::record {
namespace {

using testing::describe;
using testing::DescribeOptions;

namespace fs = std::filesystem;

// One row of the expectation table: what reading the file gives and what a save of
// that tree leaves out.
struct Expectation {
    long nodes = 0;
    long depth = 0;
    int boardSize = 19;
    long diagnostics = 0;
    long lostProperties = 0;
    long lostPoints = 0;
    bool operator==(const Expectation&) const = default;
};

std::string row(const std::string& path, const Expectation& e) {
    std::ostringstream s;
    s << path << '\t' << e.nodes << '\t' << e.depth << '\t' << e.boardSize << '\t' << e.diagnostics
      << '\t' << e.lostProperties << '\t' << e.lostPoints;
    return s.str();
}

std::map<std::string, Expectation> loadExpectations() {
    std::map<std::string, Expectation> table;
    std::ifstream in(std::string(QUIB_SOURCE_DIR) + "/tests/record/corpus_expectations.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string path;
        Expectation e;
        std::getline(fields, path, '\t');
        fields >> e.nodes >> e.depth >> e.boardSize >> e.diagnostics >> e.lostProperties >>
            e.lostPoints;
        table[path] = e;
    }
    return table;
}

// The files below the folder with the extension (any when none is given), by their
// paths relative to it, in order.
std::vector<std::string> filesBelow(const fs::path& root, const std::string& extension = "") {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        if (!extension.empty() && entry.path().extension() != extension) continue;
        files.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The first place where two descriptions differ, with some context.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::size_t from = i < 60 ? 0 : i - 60;
    return "at " + std::to_string(i) + ":\n  " + a.substr(from, 160) + "\n  " + b.substr(from, 160);
}

// What a save and a read make of the tree in each form, and what a second round gives.
void expectReadsBackAfterSaving(const tree::Node* root, const board::GameState& game) {
    const std::string once = describe(root, DescribeOptions{true, game.boardSize});
    const std::string twice = describe(root, DescribeOptions{false, game.boardSize});
    for (bool shortFormat : {false, true}) {
        SCOPED_TRACE(shortFormat ? "short form" : "long form");
        board::GameState saving = game;
        const std::string written = testing::writeText(root, saving, shortFormat);
        board::GameState again;
        tree::NodeCounter counter;
        tree::Node* back = testing::readText(written, again, counter);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(again.boardSize, game.boardSize);
        std::string got1 = describe(back);
        EXPECT_TRUE(got1 == once) << firstDifference(got1, once);

        const std::string rewritten = testing::writeText(back, again, shortFormat);
        tree::Node* back2 = testing::readText(rewritten, again, counter);
        std::string got2 = describe(back2);
        EXPECT_TRUE(got2 == twice) << firstDifference(got2, twice);
        // Saving the restored order gives the first file again, byte for byte.
        EXPECT_TRUE(testing::writeText(back2, again, shortFormat) == written);
        tree::freeTree(back);
        tree::freeTree(back2);
    }
}

TEST(Corpus, EveryFileReadsAndReadsBackAfterSaving) {
    const fs::path corpus = fs::path(QUIB_CORPUS_DIR).lexically_normal();
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "corpus not found at " << corpus.string() << ": corpus tests skipped";
    std::vector<std::string> files;
    for (const std::string& file : filesBelow(corpus))  // leaving out README.md and MANIFEST.tsv
        if (file.find('/') != std::string::npos) files.push_back(file);
    ASSERT_GT(files.size(), 100u) << "the corpus at " << corpus.string() << " is incomplete";
    const std::map<std::string, Expectation> expected = loadExpectations();
    std::string missingRows;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        tree::NodeCounter counter;
        const std::string bytes = testing::fileBytes((corpus / file).string());
        const record::GameRead read = testing::readRecord(bytes, counter);
        board::GameState game;
        game.boardSize = read.boardSize;
        tree::Node* root = read.root;
        if (root == nullptr) root = tree::newnode(counter);  // as the program does

        Expectation got;
        got.nodes = testing::countNodes(root);
        got.depth = testing::maxDepth(root);
        got.boardSize = game.boardSize;
        got.diagnostics = read.warnings.count();
        testing::Loss loss = testing::writerLoss(root, game.boardSize);
        got.lostProperties = loss.properties;
        got.lostPoints = loss.points;
        auto it = expected.find(file);
        if (it == expected.end()) {
            missingRows += row(file, got) + "\n";
        } else {
            EXPECT_EQ(row(file, got), row(file, it->second));
        }
        expectReadsBackAfterSaving(root, game);
        tree::freeTree(root);
    }
    EXPECT_EQ(missingRows, "") << "files without a row in corpus_expectations.tsv";
}

// The records kept in the repository (the example and the fixtures of the tests),
// which are there whether or not the corpus is.
TEST(RepositoryRecords, EveryFileReadsAndReadsBackAfterSaving) {
    const fs::path source = QUIB_SOURCE_DIR;
    std::vector<std::string> files;
    for (const std::string folder : {"examples", "tests"})
        for (const std::string& file : filesBelow(source / folder, ".sgf"))
            files.push_back(folder + "/" + file);
    ASSERT_GE(files.size(), 4u) << "the records are missing from " << source.string();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        board::GameState game;
        tree::NodeCounter counter;
        const std::string bytes = testing::fileBytes((source / file).string());
        tree::Node* root = testing::readText(bytes, game, counter);
        ASSERT_NE(root, nullptr);
        EXPECT_GT(testing::countNodes(root), 1);
        expectReadsBackAfterSaving(root, game);
        tree::freeTree(root);
    }
}

}  // namespace
}  // namespace quib::record
