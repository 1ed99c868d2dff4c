// The command loop as the player meets it: questions before changes and before
// leaving, mail mode, the cursor, Pass, files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "../support/session_fixture.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

class LoopTest : public quib::testing::SessionTest {
protected:
    std::string file(const std::string& name, const std::string& text = "(;C[x])\n") {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // A short folder name, so that the names typed at the prompts fit on the row.
    void SetUp() override {
        char name[] = "/tmp/qlXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(LoopTest, WithoutAFileChangesNeedNoPermission) {
    startWith({});
    EXPECT_EQ(countChildren(loop.rootNode), 0);
    EXPECT_EQ(loop.rootNode->number, 0);
    type("v");  // make a variation
    EXPECT_EQ(countChildren(loop.rootNode), 1);
    EXPECT_TRUE(loop.treeModified);
    EXPECT_EQ(row(24).find("Modify"), std::string::npos);
}

TEST_F(LoopTest, ModifyTreeIsAskedUntilTheAnswerIsYes) {
    startWith({file("a.sgf")});
    tree::Node* root = loop.rootNode;
    std::string question;
    keys.type("v");
    answer(24, question, "\r");  // Enter alone is a no: nothing changes
    EXPECT_EQ(question, " Modify tree (y/N)?");
    EXPECT_EQ(countChildren(root), 0);
    EXPECT_FALSE(loop.treeModified);
    type("vn\r");  // asked again; "n" is a no too
    EXPECT_EQ(countChildren(root), 0);
    type("vy\r");
    EXPECT_EQ(countChildren(root), 1);
    EXPECT_TRUE(loop.treeModified);
    type("v");  // never asked again
    EXPECT_EQ(countChildren(root), 2);
}

TEST_F(LoopTest, QuitInNormalMode) {
    startWith({});
    type("q\r");  // Enter alone is a no
    EXPECT_FALSE(loop.done);
    type("qy\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
}

TEST_F(LoopTest, QuitWithChangesAsksBeforeThemAreLost) {
    startWith({});
    type("v");
    std::string question;
    keys.type("qy\r");
    answer(24, question, "\r");
    EXPECT_EQ(question, " Unsaved changes.  Exit without saving (y/N)?");
    EXPECT_FALSE(loop.done);
    keys.key(27);  // ESC quits without the Quit question, but not without this one
    keys.type("y\r");
    run();
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
}

TEST_F(LoopTest, MailModeQuitWithoutChangesExitsWithStatusOne) {
    startWith({"-m", dir_ + "/reply.sgf", file("game.sgf")});
    EXPECT_TRUE(loop.treeEditable);  // changes need no permission in mail mode
    type("qy\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 1);
    EXPECT_FALSE(fs::exists(dir_ + "/reply.sgf"));
}

TEST_F(LoopTest, MailModeSavesOnLeaving) {
    std::string reply = dir_ + "/reply.sgf";
    startWith({"-m", reply});  // no game file: the tree starts empty
    type("v");
    std::string question;
    keys.type("qy\r");
    answer(24, question, "\r");
    EXPECT_EQ(question, " Save (Y/n)?");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
    EXPECT_TRUE(fs::exists(reply));
}

TEST_F(LoopTest, MailModeDecliningTheSaveExitsWithStatusOne) {
    startWith({"-m", dir_ + "/reply.sgf"});
    type("vqy\rn\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 1);
    EXPECT_FALSE(fs::exists(dir_ + "/reply.sgf"));
}

TEST_F(LoopTest, MailModeFailedSaveStaysInTheProgram) {
    startWith({"-m", dir_ + "/no/such/folder/reply.sgf"});
    std::string message;
    keys.type("vqy\r\r");  // Enter: save; the error waits for Enter
    answer(24, message, "\r");
    EXPECT_EQ(message, " Error saving file.  Hit return.");
    EXPECT_FALSE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
}

// A failed save leaves the changes counted, so Quit still asks.
TEST_F(LoopTest, WriteThatFailsKeepsTheTreeModified) {
    startWith({});
    type("v");
    std::string message, question;
    keys.type("w" + dir_ + "/no/such/folder/out.sgf\r");
    answer(24, message, "\r");
    EXPECT_EQ(message, " Error saving file.  Hit return.");
    EXPECT_TRUE(loop.treeModified);
    keys.type("qy\r");
    answer(24, question, "y\r");
    EXPECT_EQ(question, " Unsaved changes.  Exit without saving (y/N)?");
    EXPECT_TRUE(loop.done);
}

TEST_F(LoopTest, WriteThatSucceedsClearsTheChanges) {
    startWith({});
    type("v");
    type("w" + dir_ + "/out.sgf\r");
    EXPECT_FALSE(loop.treeModified);
    EXPECT_TRUE(fs::exists(dir_ + "/out.sgf"));
    type("qy\r");
    EXPECT_TRUE(loop.done);
}

// Moving to another file with changes asks first, as Load does, and stays when told no.
TEST_F(LoopTest, MovingBetweenFilesAsksBeforeDroppingChanges) {
    std::string a = file("a.sgf"), b = file("b.sgf");
    startWith({"-s", a, b});
    type("vy\r");  // a change, with permission
    tree::Node* root = loop.rootNode;
    type("f\r");  // Enter alone: no, stay
    EXPECT_EQ(program.fileIndex, 0);
    EXPECT_EQ(loop.rootNode, root);
    EXPECT_EQ(countChildren(root), 1);
    EXPECT_EQ(program.currentFileName, a);
    type("fy\r");
    EXPECT_EQ(program.fileIndex, 1);
    EXPECT_EQ(program.currentFileName, b);
    EXPECT_FALSE(loop.treeModified);
    type("f");  // at the last file: nothing
    EXPECT_EQ(program.fileIndex, 1);
    type("r");  // back without changes: no question
    EXPECT_EQ(program.fileIndex, 0);
    EXPECT_EQ(program.currentFileName, a);
    type("r");
    EXPECT_EQ(program.fileIndex, 0);
}

TEST_F(LoopTest, MovingToAFileThatDoesNotOpenKeepsTheTree) {
    std::string a = file("a.sgf");
    startWith({a, dir_ + "/gone.sgf"});
    tree::Node* root = loop.rootNode;
    type("f");
    EXPECT_EQ(program.fileIndex, 1);
    EXPECT_EQ(program.currentFileName, "");
    EXPECT_EQ(loop.rootNode, root);
}

TEST_F(LoopTest, LoadAsksTheLeaveQuestionFirst) {
    std::string b = file("b.sgf");
    startWith({});
    type("v");
    type("#\r");  // Unsaved changes question: Enter is a no, no prompt for a name
    EXPECT_EQ(program.currentFileName, "");
    EXPECT_EQ(row(24), "");
    type("#y\r" + b + "\r");
    EXPECT_EQ(program.currentFileName, b);
    EXPECT_FALSE(loop.treeModified);
}

TEST_F(LoopTest, CursorMovesWrapAroundTheBoard) {
    startWith({});
    struct Case {
        const char* keys;
        int x, y;
    } cases[] = {
        {"7", 18, 18}, {"9", 0, 17}, {"3", 1, 18}, {"2", 1, 0},
        {"1", 0, 1},   {"4", 18, 1}, {"6", 0, 1},  {"8", 0, 0},
    };
    for (const Case& c : cases) {
        type(c.keys);
        EXPECT_EQ(program.play.cursorX, c.x) << c.keys;
        EXPECT_EQ(program.play.cursorY, c.y) << c.keys;
        // The hardware cursor stands on the point.
        EXPECT_EQ(screen.screenColumn(), 2 * c.x + 5);
        EXPECT_EQ(screen.screenRow(), c.y + 3);
    }
}

// Pass records a pass of the side to move as a move is recorded: into the empty
// root, then into a new node, each time the other side to move (as the loop finds
// before the next key).
TEST_F(LoopTest, PassIsRecordedLikeAMove) {
    startWith({});
    EXPECT_EQ(program.play.toMove, board::Colour::Black);
    type("p");
    loop.refreshMoveInfo();
    EXPECT_EQ(program.play.toMove, board::Colour::White);
    ASSERT_NE(tree::findProp(loop.rootNode, tree::T_BLACK), nullptr);
    EXPECT_EQ(tree::findProp(loop.rootNode, tree::T_BLACK)->pass, tree::Pass::Empty);
    EXPECT_EQ(loop.currentNode, loop.rootNode);
    EXPECT_EQ(moveLine(), "Black #1 pass");
    type("p");
    loop.refreshMoveInfo();
    EXPECT_EQ(program.play.toMove, board::Colour::Black);
    ASSERT_NE(loop.rootNode->firstChild, nullptr);
    EXPECT_EQ(loop.currentNode, loop.rootNode->firstChild);
    EXPECT_EQ(tree::findProp(loop.currentNode, tree::T_WHITE)->pass, tree::Pass::Empty);
    EXPECT_EQ(moveLine(), "White #2 pass");
    EXPECT_TRUE(loop.treeModified);
}

// A pass changes the tree: with a file read, it asks first, and a no passes nothing.
TEST_F(LoopTest, PassAsksBeforeItChangesTheTree) {
    startWith({file("a.sgf")});
    std::string question;
    keys.type("p");
    answer(24, question, "\r");
    EXPECT_EQ(question, " Modify tree (y/N)?");
    EXPECT_EQ(program.play.toMove, board::Colour::Black);
    EXPECT_EQ(loop.rootNode->firstChild, nullptr);
    type("py\r");
    loop.refreshMoveInfo();
    EXPECT_EQ(program.play.toMove, board::Colour::White);
    ASSERT_NE(loop.rootNode->firstChild, nullptr);
    EXPECT_EQ(tree::findProp(loop.rootNode->firstChild, tree::T_BLACK)->pass, tree::Pass::Empty);
}

TEST_F(LoopTest, CuttingTheRootLeavesANewEmptyTree) {
    startWith({});
    type("v");
    tree::Node* old = loop.rootNode;
    type("!");
    EXPECT_EQ(loop.cutBuffer.node, old);
    EXPECT_NE(loop.rootNode, old);
    EXPECT_EQ(loop.rootNode->number, 0);
    EXPECT_EQ(loop.currentNode, loop.rootNode);
    type("^");  // paste it back below the new root
    EXPECT_EQ(loop.rootNode->firstChild, old);
    EXPECT_EQ(loop.currentNode, old);
    EXPECT_EQ(loop.cutBuffer.node, nullptr);
}

TEST_F(LoopTest, DeletingTheRootWithOneChildMakesTheChildTheRoot) {
    startWith({});
    type("v");
    tree::Node* child = loop.rootNode->firstChild;
    type("d");
    EXPECT_EQ(loop.rootNode, child);
    EXPECT_EQ(child->parent, nullptr);
    type("b");
    EXPECT_EQ(loop.currentNode, child);
}

TEST_F(LoopTest, SettingAStoneOnALetterShowsTheStoneAndRenamesTheLaterLetters) {
    // Letters a at a2, b at c3 and c at h1, which lies off the 5 x 5 board.
    startWith({file("small.sgf", "(;SZ[5]L[ab][cc][ha])\n")});
    EXPECT_EQ(screen.cell(5, 4).byte, 'a');
    EXPECT_EQ(screen.cell(9, 5).byte, 'b');
    type("2zy\r");                                      // cursor onto a2, set a black stone there
    const uint8_t emptyPoint = screen.cell(7, 4).byte;  // b2, an empty point like a2
    EXPECT_EQ(screen.cell(5, 4).byte, 0xFE);            // the black stone
    EXPECT_EQ(screen.cell(9, 5).byte, 'a');             // the letter list lost its first point
    EXPECT_EQ(screen.cell(19, 3).byte, ' ');            // off the board: never drawn
    EXPECT_EQ(loop.position.state.shownLetters.size(), 2);
    type("z");  // taking the stone away again leaves the point empty and unlettered
    EXPECT_EQ(screen.cell(5, 4).byte, emptyPoint);
    EXPECT_EQ(screen.cell(9, 5).byte, 'a');
}

}  // namespace
}  // namespace quib::control
