// The editing commands as the player types them: moves, setup stones, marks,
// letters, names, comments, variations, cut, paste and delete, on a whole session
// over the in-memory console. Trees are described node by node in pre-order, each
// node's properties in list order (record_testing.h).
#include <gtest/gtest.h>

#include <string>

#include "../record/record_testing.h"
#include "../support/session_fixture.h"
#include "board/board.h"
#include "console/keycodes.h"

namespace quib::control {
namespace {

using record::testing::describe;
using record::testing::TempFolder;

using console::keycode::kCtrlD;

class EditCommandsTest : public quib::testing::SessionTest {
protected:
    // Starts on a record holding the text, or on an empty tree when there is none.
    void open(const std::string& record) {
        if (record.empty()) return startWith({});
        std::string path = folder_.file("game.sgf");
        record::testing::writeFile(path, record);
        startWith({path});
    }
    std::string tree() const { return describe(loop.rootNode); }
    // The screen cell of the board point.
    const console::Cell& point(int x, int y) const { return screen.cell(2 * x + 5, y + 3); }

private:
    TempFolder folder_;
};

// Every changing command, declined at "Modify tree": the tree, the screen and the
// node shown stay as they were, and the tree does not count as changed.
TEST_F(EditCommandsTest, DecliningModifyTreeChangesNothing) {
    open("(;SZ[5]C[root]N[top]L[aa]M[bb];B[cc];W[dd])");
    const std::string before = tree();
    console::CellGrid shownBefore, shownAfter;
    keys.then([&] { screen.saveScreen(shownBefore); });
    type("~");  // a key bound to nothing, so that the screen is read at a key
    for (const char* key : {"z", "x", "v", "!", "l", "m", "^", "c", "d", "n", "0", " "}) {
        keys.type(std::string(key) + "\r");
        keys.then([&] { screen.saveScreen(shownAfter); });
        type("~");
        EXPECT_EQ(tree(), before) << key;
        EXPECT_TRUE(shownAfter == shownBefore) << key;
        EXPECT_EQ(shown(), 0) << key;
        EXPECT_FALSE(loop.treeModified) << key;
        EXPECT_EQ(loop.cutBuffer.node, nullptr) << key;
    }
}

struct MoveCase {
    const char* what;
    const char* record;  // empty: no file
    const char* keys;
    const char* tree;
    int shown;
    const char* moveLine;
};

class MoveTest : public EditCommandsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, PlaysAtTheCursor) {
    const MoveCase& c = GetParam();
    open(c.record);
    type(c.keys);
    EXPECT_EQ(tree(), c.tree);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(moveLine(), c.moveLine);
    EXPECT_TRUE(loop.treeModified);  // a refused move too
}

const MoveCase moveCases[] = {
    {"into the empty root", "", "0", "B[aa]", 0, "Black #1 at 'A19'"},
    {"then into a new node", "", "060", "B[aa] | -W[ba]", 1, "White #2 at 'B19'"},
    {"an occupied point is refused", "", "00", "B[aa]", 0, "Black #1 at 'A19'"},
    // A new node between the node and its two variations, which both follow it.
    {"above the variations", "(;SZ[5];B[aa](;W[bb])(;W[cc]))", ">3330y\r",
     ". | -B[aa] | --W[dd] | ---W[bb] | ---W[cc]", 4, "White #2 at 'D2'"},
    {"the second variation after it", "(;SZ[5];B[aa](;W[bb])(;W[cc]))", ">3330y\rB",
     ". | -B[aa] | --W[dd] | ---W[bb] | ---W[cc]", 3, "White #3 at 'C3'"},
    // An empty node with children takes the move, and the first child is shown.
    {"into an empty node with children", "(;SZ[5](;B[aa])(;B[bb]))", "330y\r",
     "B[cc] | -B[aa] | -B[bb]", 1, "Black #2 at 'A5'"},
    {"into an empty variation", "(;SZ[5];B[aa])", ">vy\rA33 ", ". | -B[aa] | --W[cc]", 2,
     "White #2 at 'C3'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoveTest, ::testing::ValuesIn(moveCases));

// Set black and Set white toggle a setup stone at the cursor and draw only that
// point: no captures are made.
TEST_F(EditCommandsTest, SetupStonesAtTheCursor) {
    open("");
    struct Step {
        const char* keys;
        const char* tree;
        int x, y;
        int16_t value;
    } steps[] = {
        {"z", "AB[aa]", 0, 0, board::BLACK},
        {"z", "AE[aa] AB[]", 0, 0, board::EMPTY},  // black on black takes it away
        {"x", "AW[aa] AE[] AB[]", 0, 0, board::WHITE},
        {"z", "AW[] AE[] AB[aa]", 0, 0, board::BLACK},  // black on white replaces it
        {"x", "AW[aa] AE[] AB[]", 0, 0, board::WHITE},
        {"6z", "AW[aa] AE[] AB[ba]", 1, 0, board::BLACK},
        {"1z", "AW[aa] AE[] AB[ab][ba]", 0, 1, board::BLACK},
    };
    console::Cell white;
    for (const auto& s : steps) {
        type(s.keys);
        EXPECT_EQ(tree(), s.tree) << s.keys;
        EXPECT_EQ(at(s.x, s.y), s.value) << s.keys;
        if (s.value == board::WHITE) white = point(0, 0);
    }
    // The white stone has no liberty left, yet it stands, on the board and on screen.
    EXPECT_EQ(at(0, 0), board::WHITE);
    EXPECT_TRUE(point(0, 0) == white);
    EXPECT_NE(point(0, 0).byte, point(1, 0).byte);
}

// A letter removed from the list wipes its point and the later letters move up; a
// mark highlights its point until it is removed; the move line stays.
TEST_F(EditCommandsTest, LettersAndMarksOnTheScreen) {
    open("");
    type("06");  // Black at A19, the cursor to B19
    const console::Cell plain = point(1, 0);
    // The cursor stays on the point of each letter and mark.
    type("l6l");
    EXPECT_EQ(tree(), "L[ba][ca] B[aa]");
    EXPECT_EQ(point(1, 0).byte, 'a');
    EXPECT_EQ(point(2, 0).byte, 'b');
    type("4l");
    EXPECT_EQ(tree(), "L[ca] B[aa]");
    EXPECT_TRUE(point(1, 0) == plain);
    EXPECT_EQ(point(2, 0).byte, 'a');
    type("m");
    EXPECT_EQ(tree(), "M[ba] L[ca] B[aa]");
    EXPECT_EQ(point(1, 0).byte, plain.byte);
    EXPECT_NE(point(1, 0).attribute, plain.attribute);
    type("m");
    EXPECT_EQ(tree(), "L[ca] B[aa]");
    EXPECT_TRUE(point(1, 0) == plain);
    EXPECT_EQ(moveLine(), "Black #1 at 'A19'");
}

TEST_F(EditCommandsTest, NameAndCommentOfTheNodeShown) {
    open("");
    type("0nJoseki\r");
    EXPECT_EQ(screen.rowText(16, 48, 64), " Node #0: Joseki ");
    keys.type("cHi");
    keys.key(kCtrlD);
    run();
    EXPECT_EQ(tree(), "C[Hi] N[Joseki] B[aa]");
    EXPECT_EQ(screen.rowText(3, 47, 49), "Hi ");
    EXPECT_EQ(moveLine(), "Black #1 at 'A19'");
}

// Cut keeps the cursor and shows the parent; the buffer pasted at the root goes
// between the root and its children, and the root stays the root.
TEST_F(EditCommandsTest, CutAndPasteAtTheRoot) {
    open("(;SZ[5];B[aa];W[bb])");
    tree::Node* root = loop.rootNode;
    type("e3!y\r");  // at W B4, the cursor to C3, cut
    EXPECT_EQ(tree(), ". | -B[aa]");
    EXPECT_EQ(describe(loop.cutBuffer.node), "W[bb]");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(program.play.cursorX, 2);
    EXPECT_EQ(program.play.cursorY, 2);
    EXPECT_EQ(at(1, 1), board::EMPTY);
    type("b^");
    EXPECT_EQ(tree(), ". | -W[bb] | --B[aa]");
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(at(1, 1), board::WHITE);
    EXPECT_EQ(at(0, 0), board::EMPTY);
    EXPECT_EQ(loop.cutBuffer.node, nullptr);
    type("^");  // the buffer is empty now
    EXPECT_EQ(tree(), ". | -W[bb] | --B[aa]");
    type("b");
    EXPECT_EQ(loop.rootNode, root);
    EXPECT_EQ(loop.currentNode, root);
}

TEST_F(EditCommandsTest, DeleteOfANodeInALine) {
    open("(;SZ[5];B[aa];W[bb];B[cc])");
    type("e<dy\r");
    EXPECT_EQ(tree(), ". | -B[aa] | --B[cc]");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(at(1, 1), board::EMPTY);
    EXPECT_EQ(at(2, 2), board::BLACK);
    type("ed");  // a leaf is emptied, and stays
    EXPECT_EQ(tree(), ". | -B[aa] | --.");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(at(2, 2), board::EMPTY);
}

// A root with two children cannot give its place to both: it is emptied and stays
// the one root, so the walks over the tree still come round.
TEST_F(EditCommandsTest, DeleteOfARootWithVariationsKeepsOneRoot) {
    open("(;C[r](;C[a])(;C[b]))");
    tree::Node* root = loop.rootNode;
    type("dy\r");
    EXPECT_EQ(tree(), ". | -C[a] | -C[b]");
    ASSERT_EQ(loop.rootNode, root);
    ASSERT_EQ(root->nextSibling, nullptr);
    EXPECT_EQ(shown(), 0);
    for (int expected : {1, 2, 1}) {
        type("}");
        EXPECT_EQ(shown(), expected);
    }
}

}  // namespace
}  // namespace quib::control
