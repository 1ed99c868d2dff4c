// Every game of the corpus that declares FF[4], saved by quib in both forms, reads in
// the tests' own FF[4] reader with no invalid identifier and no property repeated in a
// node that the record did not repeat there. The corpus lies beside the repository:
// without it the test says so and is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "../support/ff4_reader.h"
#include "record/collection.h"
#include "record_testing.h"

namespace quib::record {
namespace {

namespace fs = std::filesystem;
namespace ff4 = quib::testing::ff4;

TEST(CorpusModern, Ff4GamesAreSavedAsValidFf4) {
    const fs::path corpus = fs::path(QUIB_CORPUS_DIR).lexically_normal();
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "corpus not found at " << corpus.string() << ": FF[4] corpus test skipped";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    int games = 0, saves = 0;
    for (const std::string& path : files) {
        const std::string bytes = testing::fileBytes(path);
        tree::NodeCounter counter;
        Reader reader(counter);
        reader.resetReader();
        std::FILE* input = std::fopen(path.c_str(), "rb");
        RecordRead read = readRecordFile(reader, input, path, board::kMaxSize, counter);
        std::fclose(input);
        const RecordFile& file = read.file;
        for (std::size_t k = 0; k < file.games.size(); ++k) {
            // The first game is the one read with the file; the others are read from
            // what the file keeps.
            const GameRead shown =
                k == 0 ? std::exchange(read.first, GameRead{}) : readGameOf(reader, file, int(k));
            tree::Node* root = shown.root;
            if (root == nullptr || !shown.modern || shown.askedSize > 0) {
                tree::freeTree(root);
                continue;
            }
            board::GameState game;
            game.boardSize = shown.boardSize;
            game.modern = shown.modern;
            ++games;
            const GameSpan span = file.games[k];
            const ff4::Game original = ff4::read(bytes.substr(span.begin, span.end - span.begin));
            for (bool shortFormat : {false, true}) {
                board::GameState saving = game;
                const std::string written = testing::writeText(root, saving, shortFormat);
                const ff4::Game back = ff4::read(written);
                ++saves;
                EXPECT_TRUE(back.errors.empty())
                    << path << " game " << k + 1 << (shortFormat ? " short" : " long") << ": "
                    << back.errors[0];
                EXPECT_EQ(ff4::newRepeat(original, back), "")
                    << path << " game " << k + 1 << (shortFormat ? " short" : " long");
            }
            tree::freeTree(root);
        }
    }
    EXPECT_GT(games, 0);
    std::cout << games << " FF[4] games of the corpus saved " << saves << " times as valid FF[4]\n";
}

}  // namespace
}  // namespace quib::record
