// Records of boards larger than 19 x 19, read by a reader that takes boards up to
// 52 x 52: their points, passes, captures at the far edges, marks, and saves that
// read back as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "record/reader.h"
#include "record_testing.h"
#include "tree/markup.h"
#include "tree/node.h"
#include "tree/replay.h"
#include "tree/traverse.h"

namespace quib::record {
namespace {

using testing::describe;
using testing::DescribeOptions;
using testing::readRecord;
using testing::writeText;

const tree::Node* lastOf(const tree::Node* n) {
    while (n->firstChild != nullptr) n = n->firstChild;
    return n;
}

// "tt" is a pass only up to 19 x 19; beyond it the letters run on to 'z' and then
// 'A'..'Z'. Up to 19 x 19 a point beyond 's' is kept as written, as with a reader of
// the usual boards; a size beyond 52 is noted as asked for.
TEST(LargeBoardRecord, PointsAndPassesFollowTheSizeOfTheBoard) {
    const struct {
        const char* record;
        int16_t size;
        int32_t asked;
        const char* tree;
    } cases[] = {
        {"(;SZ[19];B[tt])", 19, 0, ". | -B[tt]pass"},
        {"(;SZ[19];B[])", 19, 0, ". | -B[]pass"},
        {"(;SZ[19];B[tz])", 19, 0, ". | -B[]+[tz]"},
        {"(;SZ[19];B[sA])", 19, 0, ". | -B[]+[sA]"},
        {"(;SZ[25];B[tt])", 25, 0, ". | -B[tt]"},
        {"(;SZ[25];B[])", 25, 0, ". | -B[]pass"},
        {"(;SZ[25];B[tz];W[yy])", 25, 0, ". | -B[tz] | --W[yy]"},
        {"(;SZ[52];B[AZ];W[Za])", 52, 0, ". | -B[AZ] | --W[Za]"},
        {"(;SZ[52];B[a1])", 52, 0, ". | -B[]+[a1]"},
        {"(;SZ[53];B[tt])", 19, 53, ". | -B[]+[tt]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        tree::NodeCounter counter;
        const GameRead read = readRecord(c.record, counter, 0, board::kMaxSize, 52);
        ASSERT_NE(read.root, nullptr);
        EXPECT_EQ(read.boardSize, c.size);
        EXPECT_EQ(read.askedSize, c.asked);
        // The root's SZ is not part of the description.
        std::string tree = describe(read.root);
        tree = tree.substr(tree.find(" | ") == std::string::npos ? 0 : tree.find(" | "));
        EXPECT_EQ(". " + tree.substr(1), c.tree);
        tree::freeTree(read.root);
    }
    // The letters name the points they stand for.
    tree::NodeCounter counter;
    const GameRead read = readRecord("(;SZ[52];B[AZ];W[zA])", counter, 0, board::kMaxSize, 52);
    const tree::Node* black = read.root->firstChild;
    EXPECT_TRUE(tree::findProp(black, tree::T_BLACK)->hasPoint(26, 51));
    EXPECT_TRUE(tree::findProp(black->firstChild, tree::T_WHITE)->hasPoint(25, 26));
    tree::freeTree(read.root);

    // A pass read as "tt" is written so on its board, as an empty value on a larger
    // one, where "tt" would read back as a point.
    const GameRead pass = readRecord("(;SZ[19];B[tt])", counter, 0, board::kMaxSize, 52);
    for (const int16_t size : {int16_t(19), int16_t(25)}) {
        board::GameState game;
        game.boardSize = size;
        const std::string written = writeText(pass.root, game, true);
        EXPECT_NE(written.find(size == 19 ? ";B[tt]" : ";B[]"), std::string::npos) << written;
    }
    tree::freeTree(pass.root);
}

// The default reader reads a large board as it always has: on 19 x 19, read-only,
// its points beyond 's' kept as written.
TEST(LargeBoardRecord, TheDefaultReaderKeepsToNineteen) {
    tree::NodeCounter counter;
    const GameRead read = readRecord("(;SZ[25];B[yy];W[ab])", counter);
    EXPECT_EQ(read.boardSize, 19);
    EXPECT_EQ(read.askedSize, 25);
    const std::string tree = describe(read.root);
    EXPECT_NE(tree.find("B[]+[yy]"), std::string::npos) << tree;
    tree::freeTree(read.root);
}

// A record of the size: a white stone in the far corner and one on the far column's
// top point, each taken by black's move; a rectangle of setup stones beyond 19 x 19,
// marks, letters, a triangle and a label on the far points.
std::string farEdgeRecord(int n) {
    auto p = [](int x, int y) {
        return std::string{'[', board::pointLetter(x), board::pointLetter(y), ']'};
    };
    auto bare = [](int x, int y) {
        return std::string{board::pointLetter(x), board::pointLetter(y)};
    };
    const int f = n - 1;
    return "(;FF[4]SZ[" + std::to_string(n) + "]AW" + p(f, f) + p(f, 0) + "AB" + p(f - 1, f) +
           p(f - 1, 0) + "AB[" + bare(20, 20) + ":" + bare(21, 22) + "]" + ";B" + p(f, f - 1) +
           "L" + p(f, 0) + p(0, f) + "M" + p(f, f) + ";W" + p(20, 19) + "TR" + p(f, f) + "LB[" +
           bare(f, 3) + ":far]" + ";B" + p(f, 1) + ")";
}

TEST(LargeBoardRecord, FarEdgesAreReplayedMarkedAndSavedAsRead) {
    for (const int n : {25, 52}) {
        SCOPED_TRACE("size " + std::to_string(n));
        const int f = n - 1;
        tree::NodeCounter counter;
        const GameRead read = readRecord(farEdgeRecord(n), counter, 0, board::kMaxSize, 52);
        ASSERT_NE(read.root, nullptr);
        ASSERT_EQ(read.boardSize, n);
        EXPECT_TRUE(read.warnings.empty()) << testing::warningLines(read.warnings);

        board::Board b{};
        board::Captures captures;
        tree::MoveLine line;
        tree::Replay replay{b, n, captures, line, std::nullopt, {}};
        std::vector<const tree::Node*> scratch;
        const tree::Node* last = lastOf(read.root);
        tree::applyPath(last, replay, scratch);
        EXPECT_EQ(board::boardGet(b, f, f), board::EMPTY);
        EXPECT_EQ(board::boardGet(b, f, 0), board::EMPTY);
        EXPECT_EQ(board::boardGet(b, f, f - 1), board::BLACK);
        EXPECT_EQ(board::boardGet(b, f, 1), board::BLACK);
        EXPECT_EQ(board::boardGet(b, 20, 19), board::WHITE);
        for (int x = 20; x <= 21; ++x)
            for (int y = 20; y <= 22; ++y) EXPECT_EQ(board::boardGet(b, x, y), board::BLACK);
        EXPECT_EQ(captures.white + captures.black, 2);
        EXPECT_EQ(replay.lastPlaced, (board::Point{int16_t(f), 1}));

        const tree::Node* marked = read.root->firstChild;
        const tree::Property* letters = tree::findProp(marked, tree::T_LETTER);
        ASSERT_NE(letters, nullptr);
        EXPECT_EQ(letters->list().points[0], (board::Point{int16_t(f), 0}));
        EXPECT_EQ(letters->list().points[1], (board::Point{0, int16_t(f)}));
        EXPECT_EQ(tree::findProp(marked, tree::T_MARK)->list().points[0],
                  (board::Point{int16_t(f), int16_t(f)}));
        const tree::Markup markup = tree::markupOf(marked->firstChild, n);
        ASSERT_EQ(markup.size(), 2u);
        bool triangle = false, label = false;
        for (const tree::MarkupPoint& m : markup) {
            triangle |= m.kind == tree::MarkupKind::Triangle && m.x == f && m.y == f;
            label |= m.kind == tree::MarkupKind::Label && m.x == f && m.y == 3 && m.label == "far";
        }
        EXPECT_TRUE(triangle && label);

        // Saved in each form, read back the same, and saved again the same.
        const std::string once = describe(read.root, DescribeOptions{true, int16_t(n)});
        const std::string twice = describe(read.root, DescribeOptions{false, int16_t(n)});
        for (const bool shortFormat : {true, false}) {
            SCOPED_TRACE(shortFormat ? "short form" : "long form");
            board::GameState game;
            game.boardSize = int16_t(n);
            game.modern = true;
            const std::string written = writeText(read.root, game, shortFormat);
            tree::NodeCounter counter2;
            const GameRead back = readRecord(written, counter2, 0, board::kMaxSize, 52);
            ASSERT_NE(back.root, nullptr);
            EXPECT_EQ(back.boardSize, n);
            EXPECT_EQ(describe(back.root), once) << written;
            tree::NodeCounter counter3;
            const GameRead again = readRecord(writeText(back.root, game, shortFormat), counter3, 0,
                                              board::kMaxSize, 52);
            EXPECT_EQ(describe(again.root), twice);
            tree::freeTree(again.root);
            tree::freeTree(back.root);
        }
        tree::freeTree(read.root);
    }
}

// The writer's path for lines of plain moves writes the far points of the largest
// board as its general path does.
TEST(LargeBoardRecord, PlainMovesOfTheLargestBoardAreWrittenAsTheGeneralPathWritesThem) {
    std::string record = "(;SZ[52]";
    const char* points[] = {"aa", "AZ", "Za", "ZZ", "zz", "tt", "sA", "As"};
    for (int i = 0; i < 40; ++i) record += std::string(i % 2 ? ";W[" : ";B[") + points[i % 8] + "]";
    record += ")";
    tree::NodeCounter counter;
    const GameRead read = readRecord(record, counter, 0, board::kMaxSize, 52);
    ASSERT_EQ(read.boardSize, 52);
    for (const bool shortFormat : {true, false}) {
        board::GameState game;
        game.boardSize = 52;
        const std::string plain = writeText(read.root, game, shortFormat, MovePath::Plain);
        EXPECT_EQ(plain, writeText(read.root, game, shortFormat, MovePath::General));
        // "tt" is a point here, written as read.
        for (const char* point : points)
            EXPECT_NE(plain.find("[" + std::string(point) + "]"), std::string::npos) << point;
    }
    tree::freeTree(read.root);
}

}  // namespace
}  // namespace quib::record
