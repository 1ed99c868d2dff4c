// Records far deeper and larger than real ones read and write whole: neither the
// reader nor the writer recurses per level or per node, and no buffer cuts a line,
// a text or a tree.
#include <gtest/gtest.h>

#include <string>

#include "record_testing.h"

namespace quib::record {
namespace {

using testing::readText;
using testing::writeText;

// Reads the record, then saves and reads again twice in the form given; the tree
// read must have the nodes and the depth given, and the saves must agree.
void expectRoundTrip(const std::string& record, long nodes, long depth, bool shortFormat) {
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* first = readText(record, game, counter);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(testing::countNodes(first), nodes);
    EXPECT_EQ(testing::maxDepth(first), depth);
    const std::string once = writeText(first, game, shortFormat);
    tree::freeTree(first);

    tree::Node* second = readText(once, game, counter);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(testing::countNodes(second), nodes);
    EXPECT_EQ(testing::maxDepth(second), depth);
    const std::string twice = writeText(second, game, shortFormat);
    tree::freeTree(second);
    EXPECT_TRUE(once == twice) << "the second save differs from the first";
}

// Each node has two children: the next level and a leaf, so the file nests one
// sub-tree in the other 100,000 deep and the writer has to nest as deep.
TEST(SizeAndDepth, VariationsNested100000Deep) {
    const long levels = 100000;
    std::string record;
    for (long i = 0; i < levels; ++i) record += "(;B[aa]";
    for (long i = 0; i < levels; ++i) record += "(;W[bb]))";
    for (bool shortFormat : {true, false}) expectRoundTrip(record, 2 * levels, levels, shortFormat);
}

// In the short form the million-move line is one line of 6 MB.
TEST(SizeAndDepth, ALineOfAMillionMoves) {
    const long moves = 1000000;
    std::string record = "(;SZ[19]";
    record.reserve(std::size_t(moves) * 7 + 16);
    for (long i = 0; i < moves; ++i) {
        char move[8] = {
            ';', i % 2 ? 'W' : 'B', '[', char('a' + i % 19), char('a' + i / 19 % 19), ']', '\n'};
        record.append(move, 7);
    }
    record += ")";
    expectRoundTrip(record, moves + 1, moves, true);
}

TEST(SizeAndDepth, ACommentOfAMegabyte) {
    std::string text;
    for (long i = 0; text.size() < 1000000; ++i)
        text += "line " + std::to_string(i) +
                (i % 3 ? " with [brackets] and \\ (parentheses)" : "") + "\n";
    board::GameState game;
    tree::NodeCounter counter;
    tree::Node* root = tree::newnode(counter);
    tree::Property* comment = tree::newProperty(tree::T_COMMENT);
    comment->text() = text;
    tree::pushProp(root, comment);
    for (bool shortFormat : {true, false}) {
        tree::Node* back = readText(writeText(root, game, shortFormat), game, counter);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(tree::findProp(back, tree::T_COMMENT), nullptr);
        EXPECT_TRUE(tree::findProp(back, tree::T_COMMENT)->text() == text);
        tree::freeTree(back);
    }
    tree::freeTree(root);
}

// A review of many comments, large enough to be read as a large record: every
// text, of every length, comes back as written, also when a second read takes the
// memory that the first gave back.
TEST(SizeAndDepth, AReviewOfFiftyThousandComments) {
    const long nodes = 50000;
    auto commentOf = [](long i) {
        std::string text = "move " + std::to_string(i) + ":";
        for (long word = 0; word < i % 37; ++word) text += word % 5 ? " good shape" : " ko";
        return text;
    };
    std::string record = "(;SZ[19]";
    for (long i = 0; i < nodes; ++i)
        record += std::string(";") + (i % 2 ? "W" : "B") + "[" + char('a' + i % 19) +
                  char('a' + i / 19 % 19) + "]C[" + commentOf(i) + "]\n";
    record += ")";
    ASSERT_GT(record.size(), std::size_t(4) << 20);
    board::GameState game;
    tree::NodeCounter counter;
    for (int read = 0; read < 2; ++read) {
        tree::Node* root = readText(record, game, counter);
        ASSERT_NE(root, nullptr);
        long i = 0;
        for (const tree::Node* n = root->firstChild; n != nullptr; n = n->firstChild, ++i) {
            const tree::Property* comment = tree::findProp(n, tree::T_COMMENT);
            ASSERT_NE(comment, nullptr) << i;
            ASSERT_EQ(comment->text(), commentOf(i)) << i;
        }
        EXPECT_EQ(i, nodes);
        tree::freeTree(root);
    }
}

}  // namespace
}  // namespace quib::record
