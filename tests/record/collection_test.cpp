// A record file as a whole: the save of the game shown keeps what surrounds it in
// the file, byte for byte, and a file of one game and nothing else is written as the
// tree alone, as it always was.
#include "record/collection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "record_testing.h"

namespace quib::record {
namespace {

using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

const std::string kShortTree = "(;GM[1]VW[]SZ[19]B[aa])";
const std::string kLongTree = "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\nBlack[aa]\n)\n";

// Reads the file's bytes as the program does and saves the first game, shown as it
// was read, in the form given.
std::string resave(const TempFolder& folder, const std::string& bytes, bool shortFormat) {
    writeFile(folder.file("in.sgf"), bytes);
    board::GameState game;
    tree::NodeCounter counter;
    Reader reader(game, counter);
    reader.resetReader();
    RecordFile file;
    std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
    tree::Node* root = readRecordFile(reader, input, "in.sgf", game, counter, file);
    std::fclose(input);
    EXPECT_EQ(file.bytes, bytes);
    if (root == nullptr) root = tree::newnode(counter);
    EXPECT_EQ(saveGame(folder.file("out.sgf"), root, game, shortFormat,
                       surroundingsOf(file, 0, shortFormat)),
              0);
    tree::freeTree(root);
    return fileBytes(folder.file("out.sgf"));
}

TEST(RecordFile, ASaveKeepsWhatSurroundsTheGame) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string shortForm;
        std::string longForm;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<Case> cases = {
        {"a game alone", "(;B[aa])\n", kShortTree, kLongTree},
        {"blank lines before and after", "\n \t\r\n(;B[aa])\n\n", kShortTree, kLongTree},
        {"a byte-order mark", bom + "(;B[aa]\n)\n", bom + kShortTree, bom + kLongTree},
        {"text before and after", "Game record\n(;B[aa])\nthe end\n",
         "Game record\n" + kShortTree + "\nthe end\n", "Game record\n" + kLongTree + "the end\n"},
        {"a second game", "(;B[aa])\n(;W [bb]XY[1]\n)\n", kShortTree + "\n(;W [bb]XY[1]\n)\n",
         kLongTree + "(;W [bb]XY[1]\n)\n"},
        {"CR LF line ends", "(;B[aa])\r\n\r\n(;W[bb])\r\n", kShortTree + "\r\n\r\n(;W[bb])\r\n",
         kLongTree + "\r\n(;W[bb])\r\n"},
        {"a game that the end of the file cuts", "(;B[aa]C[open", "(;GM[1]VW[]SZ[19]C[open]B[aa])",
         ""},
        {"no game", "junk\n", "(;GM[1]VW[]SZ[19])", ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resave(folder, c.bytes, true), c.shortForm);
        if (!c.longForm.empty()) {
            EXPECT_EQ(resave(folder, c.bytes, false), c.longForm);
        }
    }
}

// The surroundings are only for the save they are given to: a later save of another
// tree writes that tree alone.
TEST(RecordFile, SurroundingsGoWithOneSaveOnly) {
    TempFolder folder;
    EXPECT_EQ(resave(folder, "note\n(;B[aa])\n", true), "note\n" + kShortTree);
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* root = tree::newnode(counter);
    EXPECT_EQ(saveGame(folder.file("alone.sgf"), root, game, true), 0);
    EXPECT_EQ(fileBytes(folder.file("alone.sgf")), "(;GM[1]VW[]SZ[19])");
    tree::freeTree(root);
}

// A collection: every game is found, each reads from the file's bytes with its own
// size, and the first game's tree, size and node numbers are what reading leaves.
TEST(RecordFile, ReadsEveryGameOfACollection) {
    TempFolder folder;
    const std::string bytes =
        "(;GN[one]SZ[9];B[aa])\n(;GN[two];W[bb]\n(;B[cc])(;B[dd]))junk C[x] ;B[ee]\n"
        "(;SZ[25]GN[three])(;GN[four \\) (];B[tt])\ntrailing words";
    writeFile(folder.file("in.sgf"), bytes);
    board::GameState game;
    game.boardSize = 13;
    tree::NodeCounter counter;
    Reader reader(game, counter);
    reader.resetReader();
    RecordFile file;
    std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
    ::testing::internal::CaptureStderr();
    tree::Node* root = readRecordFile(reader, input, "in.sgf", game, counter, file);
    ::testing::internal::GetCapturedStderr();
    std::fclose(input);
    EXPECT_EQ(testing::describe(root), "GN[one] | -B[aa]");
    EXPECT_EQ(game.boardSize, 9);
    EXPECT_EQ(game.askedSize, 0);
    EXPECT_EQ(counter.nextNodeNumber, 2);
    EXPECT_EQ(file.bytes, bytes);
    EXPECT_EQ(file.sizeBefore, 13);
    ASSERT_EQ(file.games.size(), 4u);
    const std::vector<std::string> spans = {
        "(;GN[one]SZ[9];B[aa])", "(;GN[two];W[bb]\n(;B[cc])(;B[dd]))", ";B[ee]\n(;SZ[25]GN[three])",
        "(;GN[four \\) (];B[tt])"};
    const std::vector<std::string> trees = {"GN[one] | -B[aa]",
                                            "GN[two] | -W[bb] | --B[cc] | --B[dd]",
                                            "B[ee] | -GN[three]", "GN[four ) (] | -B[tt]pass"};
    const std::vector<int> sizes = {9, 13, 19, 13}, asked = {0, 0, 25, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GameSpan span = file.games[std::size_t(i)];
        EXPECT_EQ(bytes.substr(span.begin, span.end - span.begin), spans[std::size_t(i)]);
        tree::Node* again = readGameOf(reader, file, i, game);
        EXPECT_EQ(testing::describe(again), trees[std::size_t(i)]);
        EXPECT_EQ(game.boardSize, sizes[std::size_t(i)]);
        EXPECT_EQ(game.askedSize, asked[std::size_t(i)]);
        tree::freeTree(again);
    }
    EXPECT_EQ(readGameOf(reader, file, 4, game), nullptr);

    // A save of the second game puts it in its place among the others as read.
    tree::Node* second = readGameOf(reader, file, 1, game);
    for (bool shortFormat : {true, false}) {
        ASSERT_EQ(saveGame(folder.file("out.sgf"), second, game, shortFormat,
                           surroundingsOf(file, 1, shortFormat)),
                  0);
        board::GameState check = game;
        const std::string tree = testing::writeText(second, check, shortFormat);
        EXPECT_EQ(fileBytes(folder.file("out.sgf")), "(;GN[one]SZ[9];B[aa])\n" + tree +
                                                         "junk C[x] ;B[ee]\n(;SZ[25]GN[three])" +
                                                         "(;GN[four \\) (];B[tt])\ntrailing words");
    }
    tree::freeTree(second);
    tree::freeTree(root);
}

// Where each game lies is counted in the bytes of the file as read, whatever line
// ends they hold and wherever the reader's blocks end: before, inside and after a
// CR LF, after a byte-order mark and the text before the first game.
TEST(RecordFile, FindsTheGamesInTheSamePlacesInBlocksOfAnySize) {
    TempFolder folder;
    const std::string bytes =
        "\xEF\xBB\xBFnotes\r\n(;GN[one]C[a\r\nb];B[aa])\r\n(;GN[two]\r;W[bb]\r(;B[cc])(;B[dd]))"
        "\r\n\r\n(;C[x\\)\r\n];B[tt])\r\ntrailing\r\n";
    writeFile(folder.file("in.sgf"), bytes);
    const std::vector<std::string> spans = {"(;GN[one]C[a\r\nb];B[aa])",
                                            "(;GN[two]\r;W[bb]\r(;B[cc])(;B[dd]))",
                                            "(;C[x\\)\r\n];B[tt])"};
    const std::vector<std::string> trees = {
        "C[a\nb] GN[one] | -B[aa]", "GN[two] | -W[bb] | --B[cc] | --B[dd]", "C[x)\n] | -B[tt]pass"};
    for (std::size_t block :
         {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5), std::size_t(0)}) {
        SCOPED_TRACE(block);
        board::GameState game;
        tree::NodeCounter counter;
        Reader reader(game, counter);
        if (block > 0) reader.setBlockSize(block);
        reader.resetReader();
        RecordFile file;
        std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
        ASSERT_NE(input, nullptr);
        tree::Node* root = readRecordFile(reader, input, "in.sgf", game, counter, file);
        std::fclose(input);
        EXPECT_EQ(testing::describe(root), trees[0]);
        tree::freeTree(root);
        EXPECT_EQ(file.bytes, bytes);
        ASSERT_EQ(file.games.size(), spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const GameSpan span = file.games[i];
            EXPECT_EQ(bytes.substr(span.begin, span.end - span.begin), spans[i]);
            tree::Node* again = readGameOf(reader, file, int(i), game);
            EXPECT_EQ(testing::describe(again), trees[i]);
            tree::freeTree(again);
        }
        const Surroundings around = surroundingsOf(file, 0, true);
        EXPECT_EQ(around.before, "\xEF\xBB\xBFnotes\r\n");
    }
}

TEST(RecordFile, SameFileFollowsLinksAndNeedsTheFile) {
    TempFolder folder;
    writeFile(folder.file("a.sgf"), "x");
    std::filesystem::create_symlink(folder.file("a.sgf"), folder.file("link.sgf"));
    EXPECT_TRUE(sameFile(folder.file("a.sgf"), folder.path + "/./a.sgf"));
    EXPECT_TRUE(sameFile(folder.file("link.sgf"), folder.file("a.sgf")));
    EXPECT_FALSE(sameFile(folder.file("a.sgf"), folder.file("b.sgf")));
    EXPECT_FALSE(sameFile(folder.file("b.sgf"), folder.file("b.sgf")));
}

}  // namespace
}  // namespace quib::record
