// A record file as a whole: the save of the game shown keeps what surrounds it in
// the file, byte for byte, and a file of one game and nothing else is written as the
// tree alone, as it always was.
#include "record/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "record_testing.h"

namespace quib::record {
namespace {

using testing::describe;
using testing::fileBytes;
using testing::TempFolder;
using testing::writeFile;

const std::string kShortTree = "(;GM[1]VW[]SZ[19]B[aa])";
const std::string kLongTree = "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\nBlack[aa]\n)\n";

// What a file of those bytes keeps beside its tree: all of a collection, the text
// around the game of a file of one game, nothing of a file without a game.
void expectKept(const RecordFile& file, const std::string& bytes) {
    if (file.games.size() == 1) {
        EXPECT_EQ(file.cut, file.games[0]);
        EXPECT_EQ(file.kept, bytes.substr(0, file.cut.begin) + bytes.substr(file.cut.end));
    } else {
        EXPECT_EQ(file.cut, GameSpan{});
        EXPECT_EQ(file.kept, file.games.empty() ? "" : bytes);
    }
}

// Reads the file's bytes as the program does and saves the first game, shown as it
// was read, in the form given.
std::string resave(const TempFolder& folder, const std::string& bytes, bool shortFormat) {
    writeFile(folder.file("in.sgf"), bytes);
    tree::NodeCounter counter;
    Reader reader(counter);
    reader.resetReader();
    std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
    const RecordRead read = readRecordFile(reader, input, "in.sgf", board::kMaxSize, counter);
    std::fclose(input);
    const RecordFile& file = read.file;
    expectKept(file, bytes);
    board::GameState game;
    game.boardSize = read.first.boardSize;
    tree::Node* root = read.first.root;
    if (root == nullptr) root = tree::newnode(counter);
    EXPECT_EQ(saveGame(folder.file("out.sgf"), root, game, shortFormat,
                       surroundingsOf(file, 0, shortFormat)),
              SaveResult::Saved);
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
        {"a tree without a node before the game", "(CA[x])\n(;B[aa])\n", "(CA[x])\n" + kShortTree,
         "(CA[x])\n" + kLongTree},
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
    EXPECT_EQ(saveGame(folder.file("alone.sgf"), root, game, true), SaveResult::Saved);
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
    tree::NodeCounter counter;
    Reader reader(counter);
    reader.resetReader();
    std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
    const RecordRead read = readRecordFile(reader, input, "in.sgf", 13, counter);
    std::fclose(input);
    const RecordFile& file = read.file;
    tree::Node* root = read.first.root;
    EXPECT_EQ(testing::describe(root), "GN[one] | -B[aa]");
    EXPECT_EQ(read.first.boardSize, 9);
    EXPECT_EQ(read.first.askedSize, 0);
    EXPECT_EQ(counter.nextNodeNumber, 2);
    EXPECT_EQ(file.kept, bytes);
    EXPECT_EQ(file.sizeBefore, 13);
    // The warnings of every game read: "C[x]" comes before any node of the third.
    EXPECT_EQ(read.warnings.count(), 1);
    EXPECT_TRUE(read.first.warnings.empty());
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
        const GameRead again = readGameOf(reader, file, i);
        EXPECT_EQ(testing::describe(again.root), trees[std::size_t(i)]);
        EXPECT_EQ(again.boardSize, sizes[std::size_t(i)]);
        EXPECT_EQ(again.askedSize, asked[std::size_t(i)]);
        tree::freeTree(again.root);
    }
    EXPECT_EQ(readGameOf(reader, file, 4).root, nullptr);

    // A save of the second game puts it in its place among the others as read.
    const GameRead read2 = readGameOf(reader, file, 1);
    tree::Node* second = read2.root;
    board::GameState game;
    game.boardSize = read2.boardSize;
    for (bool shortFormat : {true, false}) {
        ASSERT_EQ(saveGame(folder.file("out.sgf"), second, game, shortFormat,
                           surroundingsOf(file, 1, shortFormat)),
                  SaveResult::Saved);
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
        tree::NodeCounter counter;
        Reader reader(counter);
        if (block > 0) reader.setBlockSize(block);
        reader.resetReader();
        std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
        ASSERT_NE(input, nullptr);
        const RecordRead read = readRecordFile(reader, input, "in.sgf", 19, counter);
        std::fclose(input);
        const RecordFile& file = read.file;
        EXPECT_EQ(testing::describe(read.first.root), trees[0]);
        tree::freeTree(read.first.root);
        EXPECT_EQ(file.kept, bytes);
        ASSERT_EQ(file.games.size(), spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const GameSpan span = file.games[i];
            EXPECT_EQ(bytes.substr(span.begin, span.end - span.begin), spans[i]);
            const GameRead again = readGameOf(reader, file, int(i));
            EXPECT_EQ(testing::describe(again.root), trees[i]);
            tree::freeTree(again.root);
        }
        const Surroundings around = surroundingsOf(file, 0, true);
        EXPECT_EQ(around.before, "\xEF\xBB\xBFnotes\r\n");
    }
}

// A file of one game keeps the text around it and never the game, wherever the reads
// from the file end: in the text before it, in a tree without a node that is no game,
// in the game and after it.
TEST(RecordFile, AFileOfOneGameKeepsOnlyTheTextAroundIt) {
    std::string line;
    for (int i = 0; i < 2000; ++i) line += ";B[" + std::string{char('a' + i % 19), 'd'} + "]\n";
    const std::string bytes = std::string(100000, 'x') + "\n(" + std::string(70000, 'y') +
                              ")\n(;C[start]\n" + line + line + line + ")\n" +
                              std::string(90000, 'z') + "\n";
    TempFolder folder;
    writeFile(folder.file("in.sgf"), bytes);
    for (std::size_t block : {std::size_t(0), std::size_t(7)}) {
        SCOPED_TRACE(block);
        tree::NodeCounter counter;
        Reader reader(counter);
        if (block > 0) reader.setBlockSize(block);
        reader.resetReader();
        std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
        ASSERT_NE(input, nullptr);
        const RecordRead read = readRecordFile(reader, input, "in.sgf", 19, counter);
        std::fclose(input);
        ASSERT_EQ(read.file.games.size(), 1u);
        EXPECT_EQ(read.file.games[0].begin, bytes.find("(;C[start]"));
        EXPECT_EQ(testing::countNodes(read.first.root), 6001);
        expectKept(read.file, bytes);
        const Surroundings around = surroundingsOf(read.file, 0, true);
        EXPECT_TRUE(around.before == bytes.substr(0, read.file.games[0].begin));
        EXPECT_TRUE(around.after == bytes.substr(read.file.games[0].end));
        tree::freeTree(read.first.root);
    }
}

// A stream that cannot be read again from its start (a pipe, say) keeps every byte
// while it is read, then gives back those of a game that proves to be alone: what it
// keeps, and every game read from it, are those of a file.
TEST(RecordFile, AStreamReadOnceKeepsWhatAFileKeeps) {
    struct Source {
        std::string bytes;
        std::size_t at = 0;
    };
    auto streamOf = [](Source& source) {
        cookie_io_functions_t functions{};
        functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
            auto* s = static_cast<Source*>(cookie);
            const std::size_t n = std::min(size, s->bytes.size() - s->at);
            std::memcpy(buffer, s->bytes.data() + s->at, n);
            s->at += n;
            return ssize_t(n);
        };
        return fopencookie(&source, "r", functions);
    };
    TempFolder folder;
    for (const std::string& bytes :
         {std::string("notes\n(;B[aa]C[x])\nthe end\n"),
          std::string("(;GN[one];B[aa])\n(C[x])(;GN[two]SZ[9];W[bb])\ntrailing\n"),
          std::string("no game\n")}) {
        SCOPED_TRACE(bytes);
        writeFile(folder.file("in.sgf"), bytes);
        std::vector<RecordRead> reads;
        for (bool seekable : {true, false}) {
            tree::NodeCounter counter;
            Reader reader(counter);
            reader.resetReader();
            Source source{bytes};
            std::FILE* input =
                seekable ? std::fopen(folder.file("in.sgf").c_str(), "rb") : streamOf(source);
            ASSERT_NE(input, nullptr);
            reads.push_back(readRecordFile(reader, input, "in.sgf", 19, counter));
            std::fclose(input);
            expectKept(reads.back().file, bytes);
            // Numbered as the first game's nodes are read, however often it is read.
            EXPECT_EQ(counter.nextNodeNumber, testing::countNodes(reads.back().first.root));
        }
        const RecordFile &file = reads[0].file, &once = reads[1].file;
        EXPECT_EQ(once.kept, file.kept);
        EXPECT_EQ(once.cut, file.cut);
        EXPECT_EQ(once.games, file.games);
        EXPECT_EQ(describe(reads[1].first.root), describe(reads[0].first.root));
        EXPECT_EQ(reads[1].warnings, reads[0].warnings);
        tree::NodeCounter counter;
        Reader reader(counter);
        for (int i = 1; i < int(file.games.size()); ++i) {
            const GameRead a = readGameOf(reader, file, i), b = readGameOf(reader, once, i);
            EXPECT_EQ(describe(b.root), describe(a.root));
            EXPECT_EQ(b.boardSize, a.boardSize);
            tree::freeTree(a.root);
            tree::freeTree(b.root);
        }
        for (RecordRead& read : reads) tree::freeTree(read.first.root);
    }
}

// The games of a collection in UTF-16 are found in the UTF-8 made of it, which is what
// the file keeps: each reads as it was written.
TEST(RecordFile, TheGamesOfAUtf16CollectionReadAsWritten) {
    const std::u16string units = u"\xFEFF(;GN[\x4E00];B[aa])\r\n(;GN[\x4E8C]SZ[9];W[bb])\r\n";
    std::string bytes;
    for (char16_t u : units) bytes += {char(u & 0xFF), char(u >> 8)};
    TempFolder folder;
    writeFile(folder.file("in.sgf"), bytes);
    tree::NodeCounter counter;
    Reader reader(counter);
    reader.resetReader();
    std::FILE* input = std::fopen(folder.file("in.sgf").c_str(), "rb");
    ASSERT_NE(input, nullptr);
    const RecordRead read = readRecordFile(reader, input, "in.sgf", 19, counter);
    std::fclose(input);
    EXPECT_TRUE(read.readAsUtf16);
    EXPECT_EQ(describe(read.first.root), "GN[\xE4\xB8\x80] | -B[aa]");
    ASSERT_EQ(read.file.games.size(), 2u);
    const GameRead second = readGameOf(reader, read.file, 1);
    EXPECT_EQ(describe(second.root), "GN[\xE4\xBA\x8C] | -W[bb]");
    EXPECT_EQ(second.boardSize, 9);
    tree::freeTree(second.root);
    tree::freeTree(read.first.root);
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
