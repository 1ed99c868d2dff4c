// Every game of the corpus that declares FF[4], saved by quib in both forms, reads in
// the tests' own FF[4] reader with no invalid identifier and no property repeated in a
// node that the record did not repeat there. The corpus lies beside the repository:
// without it the test says so and is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../support/ff4_reader.h"
#include "record/collection.h"
#include "record_testing.h"
#include "tree/kept_values.h"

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
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    int games = 0, saves = 0;
    for (const std::string& path : files) {
        board::GameState game;
        tree::NodeCounter counter;
        Reader reader(game, counter);
        reader.setDiagnostics(quiet);
        reader.resetReader();
        RecordFile file;
        std::FILE* input = std::fopen(path.c_str(), "rb");
        tree::freeTree(readRecordFile(reader, input, path, game, counter, file));
        std::fclose(input);
        for (std::size_t k = 0; k < file.games.size(); ++k) {
            tree::Node* root = readGameOf(reader, file, int(k), game);
            if (root == nullptr || !tree::declaresModern(root) || game.askedSize > 0) {
                tree::freeTree(root);
                continue;
            }
            ++games;
            const GameSpan span = file.games[k];
            const ff4::Game original =
                ff4::read(file.bytes.substr(span.begin, span.end - span.begin));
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
