// The tree's memory: a move keeps its point in its property, a line of moves stays
// small, freeing gives back every cell however the tree is shaped, freed cells come
// back clean, and a subtree in the cut buffer outlives the tree it was cut from.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "../record/record_testing.h"
#include "tree/edit.h"
#include "tree/node.h"
#include "tree/pool.h"
#include "tree/replay.h"
#include "tree/traverse.h"

namespace quib::tree {
namespace {

using record::testing::describe;
using record::testing::readText;
using record::testing::writeText;

std::size_t treeBytes() { return treeMemory().bytes; }

std::vector<std::pair<int, int>> pointsOf(const Property& p) {
    std::vector<std::pair<int, int>> points;
    p.forEachPoint([&](int x, int y) { points.emplace_back(x, y); });
    return points;
}

TEST(PropertyValue, AMoveHoldsItsPointUntilASecondOneComes) {
    using Points = std::vector<std::pair<int, int>>;
    const std::size_t before = treeBytes();
    Property* move = newProperty(T_BLACK);
    EXPECT_TRUE(move->noPoints());
    move->addPoint(3, 4);
    move->addPoint(3, 4);
    EXPECT_TRUE(move->hasPoint(3, 4));
    EXPECT_FALSE(move->hasPoint(4, 3));
    EXPECT_EQ(pointsOf(*move), (Points{{3, 4}}));
    board::PointSet expected;
    board::pointSetAdd(3, 4, expected);
    EXPECT_EQ(std::as_const(*move).points(), expected);
    EXPECT_EQ(treeBytes() - before, sizeof(Property));  // no value cell

    // A second point makes a set, read in the set's order.
    move->addPoint(1, 2);
    EXPECT_EQ(pointsOf(*move), (Points{{1, 2}, {3, 4}}));
    EXPECT_EQ(treeBytes() - before, sizeof(Property) + sizeof(SmallPointSet));
    EXPECT_EQ(sizeof(SmallPointSet), 46u);
    move->removePoint(1, 2);
    move->removePoint(9, 9);
    EXPECT_EQ(pointsOf(*move), (Points{{3, 4}}));
    delete move;
    EXPECT_EQ(treeBytes(), before);

    // A move to a point of the largest board holds it too; a second point makes
    // a small set, which becomes a whole one only at a point beyond 19 x 19.
    Property* other = newProperty(T_WHITE);
    other->addPoint(51, 51);
    EXPECT_TRUE(other->hasPoint(51, 51));
    EXPECT_FALSE(other->hasPoint(50, 51));
    EXPECT_EQ(treeBytes() - before, sizeof(Property));
    other->removePoint(51, 51);
    other->addPoint(5, 6);
    other->addPoint(18, 18);
    EXPECT_EQ(treeBytes() - before, sizeof(Property) + sizeof(SmallPointSet));
    EXPECT_FALSE(other->hasPoint(40, 6));
    other->removePoint(40, 6);  // beyond the small set: nothing to take
    other->addPoint(19, 0);
    EXPECT_EQ(treeBytes() - before, sizeof(Property) + sizeof(board::PointSet));
    other->addPoint(0, 51);
    EXPECT_EQ(pointsOf(*other), (Points{{19, 0}, {5, 6}, {18, 18}, {0, 51}}));
    board::PointSet whole;
    for (auto [x, y] : pointsOf(*other)) board::pointSetAdd(x, y, whole);
    EXPECT_EQ(std::as_const(*other).points(), whole);
    EXPECT_TRUE(other->hasPoint(0, 51));
    {
        Property copy(*other);
        copy.removePoint(0, 51);
        EXPECT_TRUE(other->hasPoint(0, 51));
        EXPECT_FALSE(copy.hasPoint(0, 51));
    }
    for (auto [x, y] : pointsOf(*other)) other->removePoint(x, y);
    EXPECT_TRUE(other->noPoints());
    // A move of a second point beyond 19 x 19 goes to the whole set at once.
    Property* far = newProperty(T_BLACK);
    far->addPoint(2, 3);
    far->addPoint(30, 40);
    EXPECT_EQ(pointsOf(*far), (Points{{2, 3}, {30, 40}}));
    delete far;

    // A single move loses its point; setup stones hold a set from the start.
    Property* single = newProperty(T_WHITE);
    single->addPoint(0, 0);
    single->removePoint(0, 0);
    EXPECT_TRUE(single->noPoints());
    EXPECT_EQ(std::as_const(*single).points(), board::PointSet{});
    Property* setup = newProperty(T_ADDBLACK);
    setup->addPoint(18, 18);
    setup->addPoint(0, 18);
    EXPECT_EQ(pointsOf(*setup), (Points{{0, 18}, {18, 18}}));
    delete other;
    delete single;
    delete setup;
    EXPECT_EQ(treeBytes(), before);
}

TEST(PropertyValue, CopiesHoldTheirOwnValuesAndKindsAreKept) {
    Property* move = newProperty(T_BLACK);
    move->addPoint(2, 2);
    Property* comment = newProperty(T_COMMENT);
    comment->text() = "a comment longer than any short string buffer holds";
    Property* setup = newProperty(T_ADDWHITE);
    setup->addPoint(1, 1);
    {
        Property moveCopy(*move), commentCopy(*comment), setupCopy(*setup);
        moveCopy.addPoint(3, 3);
        commentCopy.text() += "!";
        setupCopy.removePoint(1, 1);
        EXPECT_EQ(pointsOf(*move).size(), 1u);
        EXPECT_EQ(comment->text(), "a comment longer than any short string buffer holds");
        EXPECT_TRUE(setup->hasPoint(1, 1));
        EXPECT_EQ(commentCopy.text().back(), '!');
        commentCopy = *move;
        EXPECT_TRUE(commentCopy.hasPoint(2, 2));
        EXPECT_EQ(commentCopy.type, T_BLACK);
    }
    // A value of another kind is not there, as a variant would say.
    EXPECT_THROW(comment->list(), std::bad_variant_access);
    EXPECT_THROW(std::as_const(*move).text(), std::bad_variant_access);
    const Property* kept = newProperty(T_KEPT);
    EXPECT_EQ(kept->textIf(), &kept->kept().text);
    EXPECT_EQ(move->textIf(), nullptr);
    delete move;
    delete comment;
    delete setup;
    delete kept;
}

std::string lineOfMoves(int moves) {
    std::string record = "(;SZ[19]";
    for (int i = 0; i < moves; ++i) {
        record += i % 2 ? ";W[" : ";B[";
        record += char('a' + i % 19);
        record += char('a' + (i / 19) % 19);
        record += "]";
    }
    return record + ")";
}

TEST(TreeMemory, AMoveNodeOfALineTakesAtMostFortyBytes) {
    if (!kCompactTree) GTEST_SKIP() << "the tree is on the heap in this build";
    const std::size_t before = treeBytes();
    board::GameState game;
    NodeCounter counter;
    Node* root = readText(lineOfMoves(5000), game, counter);
    ASSERT_EQ(findNodeByNumber(root, 5000)->number, 5000);
    const double perNode = double(treeBytes() - before) / 5001;
    EXPECT_LE(perNode, 40.0);
    freeTree(root);
    EXPECT_EQ(treeBytes(), before);
}

// A line read in one pass over the arenas' fresh cells is the tree that the general
// path makes, node for node, where the line runs over the end of a chunk of every
// arena it uses and where it starts on cells released just before.
TEST(TreeMemory, ALineReadAcrossChunksAndReleasedCellsIsTheGeneralPathsTree) {
    const std::size_t before = treeBytes();
    board::GameState game;
    NodeCounter released;
    freeTree(readText(lineOfMoves(3000), game, released));
    // More moves than a chunk of properties holds, and so than one of nodes.
    const int moves = int(pool::Arena<sizeof(Property)>::kPerChunk) + 2000;
    const std::string record = lineOfMoves(moves);
    NodeCounter fastCounter, generalCounter;
    Node* fast = readText(record, game, fastCounter);
    const std::size_t fastBytes = treeBytes() - before;
    // Windows of 5 bytes are too short for a plain move: every node takes the general path.
    Node* general = readText(record, game, generalCounter, 5);
    EXPECT_EQ(treeBytes() - before, 2 * fastBytes);
    EXPECT_EQ(fastCounter.nextNodeNumber, generalCounter.nextNodeNumber);
    int depth = 0;
    for (Node *a = fast, *b = general; a != nullptr || b != nullptr; ++depth) {
        ASSERT_TRUE(a != nullptr && b != nullptr) << depth;
        ASSERT_EQ(a->number, b->number) << depth;
        ASSERT_TRUE(a->nextSibling == nullptr && a->prevSibling == nullptr) << depth;
        if (depth > 0) {
            const Property* p = a->properties;
            const Property* q = b->properties;
            ASSERT_TRUE(p != nullptr && p->next == nullptr) << depth;
            ASSERT_EQ(p->type, q->type) << depth;
            ASSERT_EQ(pointsOf(*p), pointsOf(*q)) << depth;
        }
        if (a->firstChild != nullptr) {
            ASSERT_EQ(a->firstChild->parent, a) << depth;
        }
        a = a->firstChild;
        b = b->firstChild;
    }
    EXPECT_EQ(depth, moves + 1);
    freeTree(fast);
    freeTree(general);
    EXPECT_EQ(treeBytes(), before);
}

// A deep line, a wide tree and a tree of both shapes are freed whole, and what they
// held is free again.
TEST(TreeMemory, FreeingGivesBackEveryCellOfADeepLineAndAWideTree) {
    const std::size_t before = treeBytes();
    NodeCounter counter;
    Node* line = newnode(counter);
    Node* last = line;
    for (int i = 0; i < 200000; ++i) {
        Node* n = newnode(counter);
        makeMove(n, i % 2 ? board::Colour::White : board::Colour::Black, i % 19, i % 17, counter);
        attachChild(last, n);
        last = n;
    }
    Node* wide = newnode(counter);
    Node* lastChild = nullptr;
    for (int i = 0; i < 100000; ++i) {
        Node* c = newnode(counter);
        Property* p = newProperty(T_COMMENT);
        p->text() = "variation " + std::to_string(i);
        pushProp(c, p);
        attachAfter(wide, lastChild, c);
        lastChild = c;
        if (i % 3 == 0) attachChild(c, newnode(counter));
    }
    EXPECT_EQ(countChildren(wide), 100000);
    EXPECT_GT(treeBytes(), before);
    freeTree(line);
    freeTree(wide);
    EXPECT_EQ(treeBytes(), before);
}

// A subtree taken out of its siblings still names its parent; freeing it frees the
// subtree alone, never the parent or the siblings it was taken from.
TEST(TreeMemory, FreeingASubtreeLeavesItsParentAndSiblings) {
    const std::size_t before = treeBytes();
    NodeCounter counter;
    Node* parent = newnode(counter);
    Node* kept = newnode(counter);
    Node* gone = newnode(counter);
    attachChild(parent, gone);
    attachChild(parent, kept);
    attachChild(gone, newnode(counter));
    makeMove(kept, board::Colour::Black, 3, 3, counter);
    makeMove(gone, board::Colour::White, 4, 4, counter);
    const std::size_t whole = treeBytes();
    unlinkNode(gone);
    ASSERT_EQ(gone->parent, parent);
    freeTree(gone);
    EXPECT_LT(treeBytes(), whole);
    EXPECT_EQ(parent->firstChild, kept);
    EXPECT_EQ(kept->parent, parent);
    EXPECT_TRUE(findProp(kept, T_BLACK)->hasPoint(3, 3));
    freeTree(parent);
    EXPECT_EQ(treeBytes(), before);
}

// A freed node's cell comes back as a new node without anything of the old one.
TEST(TreeMemory, AReusedNodeComesBackClean) {
    NodeCounter counter;
    Node* parent = newnode(counter);
    Node* old = newnode(counter);
    attachChild(parent, old);
    attachChild(old, newnode(counter));
    makeMove(old, board::Colour::Black, 1, 1, counter);
    cutTree(old, *std::make_unique<CutBuffer>());  // freed with the buffer
    for (int i = 0; i < 3; ++i) {
        Node* fresh = newnode(counter);
        EXPECT_EQ(fresh->properties, nullptr);
        EXPECT_EQ(fresh->parent, nullptr);
        EXPECT_EQ(fresh->firstChild, nullptr);
        EXPECT_EQ(fresh->nextSibling, nullptr);
        EXPECT_EQ(fresh->prevSibling, nullptr);
        EXPECT_EQ(fresh->number, 3 + i);
        attachChild(parent, fresh);
        makeMove(fresh, board::Colour::White, i, i, counter);
    }
    EXPECT_EQ(countChildren(parent), 3);
    EXPECT_TRUE(findProp(lastSibling(parent->firstChild), T_WHITE)->hasPoint(2, 2));
    freeTree(parent);
}

// A subtree cut from one file's tree stays whole when that tree is freed and another
// file is read, and pastes into the new tree with its numbers and properties.
TEST(TreeMemory, TheCutBufferOutlivesTheTreeItWasCutFrom) {
    const std::size_t before = treeBytes();
    board::GameState game;
    NodeCounter counter;
    CutBuffer buffer;
    Node* first =
        readText("(;B[aa];W[bb](;B[cc]C[cut here];W[dd]AB[ee][ff])(;B[gg]))", game, counter);
    Node* cut = first->firstChild->firstChild;
    ASSERT_EQ(cut->number, 2);
    cutTree(cut, buffer);
    freeTree(first);
    resetNodeNumbers(counter);
    Node* second = readText(lineOfMoves(3000), game, counter);
    Node* at = findNodeByNumber(second, 1500);
    pasteTree(at, buffer);
    EXPECT_EQ(buffer.node, nullptr);
    EXPECT_EQ(at->number, 2);
    EXPECT_EQ(at->parent->number, 1500);
    const std::string pasted = "C[cut here] B[cc] | -AB[ee][ff] W[dd] | --B[sc] | ---W[ad]";
    EXPECT_EQ(describe(at).substr(0, pasted.size()), pasted);
    EXPECT_EQ(at->firstChild->firstChild->number, 1501);
    freeTree(second);
    EXPECT_EQ(treeBytes(), before);
}

// A move among other properties keeps its place in the list, as read and as written.
TEST(TreeMemory, AMoveKeepsItsPlaceAmongTheOtherProperties) {
    board::GameState game;
    NodeCounter counter;
    Node* root = readText("(;AB[aa]C[c]B[bb]L[cc]XY[z]N[n];W[dd]M[ee]AW[ff])", game, counter);
    std::vector<PropType> types;
    for (const Property* p = root->properties; p != nullptr; p = p->next) types.push_back(p->type);
    EXPECT_EQ(types,
              (std::vector<PropType>{T_NAME, T_KEPT, T_LETTER, T_BLACK, T_COMMENT, T_ADDBLACK}));
    EXPECT_EQ(writeText(root, game, true),
              "(;GM[1]VW[]SZ[19]N[n]L[cc]B[bb]C[c]AB[aa]XY[z];AW[ff]M[ee]W[dd])");
    freeTree(root);
}

// A node whose only property is a move holds it in the node itself. Saving the tree,
// replaying it, searching it and reading its marks make no cell of it; taking the
// list makes the one cell, and the node reads and saves as before.
TEST(TreeMemory, AMoveAloneInItsNodeTakesACellOnlyWhenItsListIsTaken) {
    board::GameState game;
    NodeCounter counter;
    const std::string written = "(;GM[1]VW[]SZ[19]B[aa];W[bb];B[];W[tt];C[c]B[cc];W[dd])";
    Node* root = readText("(;B[aa];W[bb];B[];W[tt];B[cc]C[c];W[dd])", game, counter);
    Node* last = root;
    while (last->firstChild != nullptr) last = last->firstChild;
    const std::size_t read = treeBytes();

    EXPECT_EQ(writeText(root, game, true), written);
    board::Board board;
    MoveLine line;
    line.reset();
    board::Captures captures;
    Replay replay{board, game.boardSize, captures, line, {}, {}};
    std::vector<const Node*> scratch;
    applyPath(last, replay, scratch);
    noteMove(last, replay);
    EXPECT_EQ(line.moveCount, 6);
    EXPECT_EQ(line.lastMover, board::Colour::White);
    EXPECT_EQ(line.lastMoveX, 3);
    EXPECT_EQ(line.lastMoveY, 3);
    for (const Node* n = root; n != nullptr; n = n->firstChild) {
        EXPECT_EQ(findProp(n, T_COMMENT) != nullptr, n->number == 4);
        EXPECT_EQ(marksOf(n).marks, nullptr);
    }
    EXPECT_EQ(treeBytes(), read);

    Property* move = findProp(last, T_WHITE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(treeBytes(), read + sizeof(Property));
    EXPECT_EQ(pointsOf(*move), (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_EQ(move->next, nullptr);
    EXPECT_EQ(static_cast<Property*>(last->properties), move);
    EXPECT_EQ(writeText(root, game, true), written);
    freeTree(root);
}

}  // namespace
}  // namespace quib::tree
