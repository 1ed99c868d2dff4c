// The prompts and the moves between files as the player meets them in the running
// loop: leaving a prompt with ESC or Ctrl-C, saving under a long name, and a file of
// the command line that does not open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "../support/session_fixture.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

class PromptSessionTest : public quib::testing::SessionTest {
protected:
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    void SetUp() override {
        char name[] = "/tmp/qpXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

// Nothing is saved or loaded, and no change is forgotten.
TEST_F(PromptSessionTest, EscAndCtrlCAtTheFilePromptsDoNothing) {
    std::string game = file("game.sgf", "(;B[aa];W[bb];B[cc])\n");
    startWith({});
    type("v");  // a change
    ASSERT_TRUE(loop.treeModified);
    tree::Node* root = loop.rootNode;
    for (char leave : {'\x1b', '\x03'}) {
        std::string name = dir_ + "/out.sgf";
        type("w" + name + leave);
        EXPECT_FALSE(fs::exists(name));
        EXPECT_TRUE(loop.treeModified);
        type("#y" + game + leave);  // the leave question said yes, then the name is left
        EXPECT_EQ(program.currentFileName, "");
        EXPECT_EQ(loop.rootNode, root);
        EXPECT_EQ(row(24), "");
        EXPECT_FALSE(loop.done);
    }
}

TEST_F(PromptSessionTest, EscAndCtrlCAtTheJumpPromptStayOnTheNode) {
    std::string game = file("game.sgf", "(;B[aa];W[bb];B[cc])\n");
    startWith({game});
    type("e");
    const int end = shown();
    ASSERT_NE(end, loop.rootNode->number);
    for (char leave : {'\x1b', '\x03'}) {
        type(std::string("g0") + leave);
        EXPECT_EQ(shown(), end);
        EXPECT_FALSE(loop.done);
    }
    type("g0\r");  // the same typed and ended with Enter does jump
    EXPECT_EQ(shown(), loop.rootNode->number);
}

// A name of 200 characters, typed at "Save name? ", is shown by its end and saved
// whole.
TEST_F(PromptSessionTest, ALongNameIsSavedWhole) {
    std::string base;
    for (int i = 0; i < 196; ++i) base += char('a' + i % 26);
    base += ".sgf";
    const std::string path = dir_ + "/" + base;
    startWith({});
    type("v");
    std::string seen;
    keys.type("w" + path);
    answer(24, seen, "\r");
    EXPECT_EQ(seen, " Save name? " + path.substr(path.size() - 67));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(loop.treeModified);
    EXPECT_GT(fs::file_size(path), 0u);
}

// "f" onto a file that does not open says why on the message line, until the next
// key, and stays on the game shown; the index has moved, so the next "f" goes on past
// that file, and "r" comes back over it.
TEST_F(PromptSessionTest, MovingToAFileThatDoesNotOpenSaysWhy) {
    std::string a = file("a.sgf", "(;C[first];B[aa])\n");
    std::string gone = dir_ + "/gone.sgf";
    std::string folder = dir_ + "/folder.sgf";
    fs::create_directory(folder);
    std::string c = file("c.sgf", "(;C[third])\n");
    startWith({a, gone, folder, c});
    type(">");
    tree::Node* root = loop.rootNode;
    const std::string moveLine = this->moveLine();
    ASSERT_NE(moveLine, "");

    // The message line as the key after "f" is read, and the move line as the key
    // after that one is.
    std::string seen, after;
    auto moveAndLook = [&](const char* key) {
        keys.type(key);
        keys.then([&] { seen = row(24); });
        keys.key('8');  // a key that changes nothing
        keys.then([&] { after = this->moveLine(); });
        keys.key('8');
        run();
    };
    moveAndLook("f");
    EXPECT_EQ(seen, " File not found: " + gone);
    EXPECT_EQ(after, moveLine);  // gone after the next key
    EXPECT_EQ(program.fileIndex, 1);
    EXPECT_EQ(loop.rootNode, root);
    EXPECT_EQ(shown(), 1);

    moveAndLook("f");
    EXPECT_EQ(seen, " Cannot read " + folder);
    EXPECT_EQ(program.fileIndex, 2);
    EXPECT_EQ(loop.rootNode, root);

    type("f");
    EXPECT_EQ(program.fileIndex, 3);
    EXPECT_EQ(program.currentFileName, c);
    EXPECT_NE(loop.rootNode, root);

    type("r");
    moveAndLook("r");
    EXPECT_EQ(seen, " File not found: " + gone);
    EXPECT_EQ(program.fileIndex, 1);
    type("r");
    EXPECT_EQ(program.fileIndex, 0);
    EXPECT_EQ(program.currentFileName, a);
}

// A file without read permission exists: it cannot be read. The superuser reads
// every file, so there the case cannot be made.
TEST_F(PromptSessionTest, AFileWithoutPermissionCannotBeRead) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads a file without permission";
    std::string a = file("a.sgf", "(;C[first])\n");
    std::string locked = file("locked.sgf", "(;C[locked])\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    startWith({a, locked});
    std::string seen;
    keys.type("f");
    answer(24, seen, "8");
    EXPECT_EQ(seen, " Cannot read " + locked);
    EXPECT_EQ(program.fileIndex, 1);
}

}  // namespace
}  // namespace quib::control
