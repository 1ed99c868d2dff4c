// Records from other programs in the running program: files that hold no game,
// passes, boards too large to edit and collections of several games.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include "../support/session_fixture.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

class RealWorldSession : public quib::testing::SessionTest {
protected:
    std::string file(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A short folder name: the names typed at the prompts hold 48 characters at most.
    void SetUp() override {
        char name[] = "/tmp/qrXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

const char* const kEmptyLongForm = "(\n;\nGaMe[1]\nVieW[]\nSiZe[19]\n)\n";

// An empty file and a binary one: the empty board, and the message line says why
// until the next key.
class NoGame : public RealWorldSession {
protected:
    void expectNoGameIn(const std::string& name, const std::string& bytes) {
        const std::string path = file(name, bytes);
        startWith({path});
        EXPECT_EQ(loop.rootNode->properties, nullptr);
        EXPECT_EQ(loop.rootNode->firstChild, nullptr);
        std::string seen;
        answer(24, seen, "6");
        EXPECT_EQ(seen, " No game found in " + path);
        type("6");
        EXPECT_EQ(moveLine(), "");
    }
};

TEST_F(NoGame, InAnEmptyFile) { expectNoGameIn("empty.sgf", ""); }

TEST_F(NoGame, InABinaryFile) {
    expectNoGameIn("binary.sgf", std::string("\x7f"
                                             "ELF\x02\x01\x00\xff\xfe[\x00]",
                                             12));
}

// A UTF-16 file holds a game: it is read through conversion and shown read-only.
TEST_F(RealWorldSession, AUtf16FileIsReadThroughConversion) {
    const std::string path = file("utf16.sgf", std::string("\xff\xfe(\x00;\x00"
                                                           "B\x00[\x00"
                                                           "a\x00"
                                                           "a\x00]\x00)\x00\n\x00",
                                                           20));
    startWith({path});
    ASSERT_NE(loop.rootNode->properties, nullptr);
    EXPECT_EQ(loop.rootNode->properties->type, tree::T_BLACK);
    std::string seen;
    answer(24, seen, "6");
    EXPECT_EQ(seen, " UTF-16 record: read-only.");
}

// Write of that empty board asks before it replaces the file read, and only then.
TEST_F(RealWorldSession, WritingOverAFileWithoutAGameAsksFirst) {
    const std::string bytes = std::string("\x00\x01 no (game)\n\xff", 15);
    const std::string path = file("binary.sgf", bytes);
    startWith({path});
    std::string question;
    keys.type("w" + path + "\r");
    answer(24, question, "\r");  // Enter alone is a no
    EXPECT_EQ(question, " " + path + " holds no game that quib can read. Overwrite (y/N)?");
    EXPECT_EQ(bytesOf(path), bytes);
    type("w" + path + "\rn\r");
    EXPECT_EQ(bytesOf(path), bytes);

    // Another file is written without a question.
    type("w" + dir_ + "/other.sgf\r");
    EXPECT_EQ(bytesOf(dir_ + "/other.sgf"), kEmptyLongForm);
    EXPECT_EQ(row(24).find("Overwrite"), std::string::npos);

    type("w" + path + "\ry\r");
    EXPECT_EQ(bytesOf(path), kEmptyLongForm);
}

// A byte-order mark before a record of several lines: the game is read, and a save
// puts the mark back before it.
TEST_F(RealWorldSession, AByteOrderMarkIsReadAndWrittenBack) {
    const std::string path = file("bom.sgf", "\xEF\xBB\xBF(;C[first]\n;B[dd]\n;W[pp])\n");
    startWith({"-s", path});
    EXPECT_EQ(countChildren(loop.rootNode), 1);
    type("e");  // to the end
    EXPECT_EQ(moveLine(), "White #2 at 'Q4'");
    type("w" + path + "\r");
    EXPECT_EQ(bytesOf(path), "\xEF\xBB\xBF(;GM[1]VW[]SZ[19]C[first];B[dd];W[pp])");
}

// Passes written W[tt] and B[] count as moves, leave the other side to move, and are
// written back as read; a pass played is written B[] or W[].
TEST_F(RealWorldSession, PassesAreMovesAndAreWrittenAsRead) {
    const std::string path = file("passes.sgf", "(;SZ[9]\n;B[ee]\n;W[tt]\n;B[]\n)\n");
    startWith({"-s", path});
    using board::Colour;
    const std::vector<std::pair<std::string, Colour>> steps = {{"Black #1 at 'E5'", Colour::White},
                                                               {"White #2 pass", Colour::Black},
                                                               {"Black #3 pass", Colour::White}};
    for (const auto& [line, toMove] : steps) {
        type(">");
        loop.refreshMoveInfo();  // as before each key
        EXPECT_EQ(moveLine(), line);
        EXPECT_EQ(program.play.toMove, toMove) << line;
    }
    // The move line has its two blanks, and the status line shows White to move.
    EXPECT_EQ(screen.rowText(24, 2, 16), "Black #3 pass  ");
    EXPECT_EQ(row(24).substr(46), "  \xFE: 0      > O: 0 <");
    type("py\r");
    loop.refreshMoveInfo();
    EXPECT_EQ(moveLine(), "White #4 pass");
    EXPECT_EQ(program.play.toMove, board::Colour::Black);
    type("w" + path + "\r");
    EXPECT_EQ(bytesOf(path), "(;GM[1]VW[]SZ[9];B[ee];W[tt];B[];W[])");
}

// A 25 x 25 record on the 80 x 25 screen: its 19 x 19 corner is shown, the root says
// what size of terminal would show it whole, and every change and Write is refused
// with that text; the file keeps its bytes.
class LargeBoard : public RealWorldSession {
protected:
    const std::string bytes = "(;SZ[25]C[A big board.]AB[aa][yy]\n;B[pd];W[uu])\n";
    // The first two lines of the comment window.
    std::string commentStart() const {
        std::string a = screen.rowText(3, 47, 79), b = screen.rowText(4, 47, 79);
        a.erase(a.find_last_not_of(' ') + 1);
        b.erase(b.find_last_not_of(' ') + 1);
        return a + "|" + b;
    }
    const std::string refusal = "Board size 25: needs a 92 x 31|terminal; this record is";
};

TEST_F(LargeBoard, IsShownInPartAndRefusesEveryChange) {
    const std::string path = file("big.sgf", bytes);
    startWith({path});
    EXPECT_EQ(program.game.boardSize, 25);
    EXPECT_EQ(commentStart(), refusal);
    EXPECT_EQ(screen.rowText(7, 47, 58), "A big board.");
    EXPECT_EQ(at(0, 0), board::BLACK);
    type(">");
    EXPECT_EQ(commentStart(), "|");  // not the root: no text
    for (const std::string key : {"0", "z", "v", "p", "l", "!", "d"}) {
        SCOPED_TRACE(key);
        type("6");
        tree::Node* shown = loop.currentNode;
        type(key);  // no question is asked: it would wait for a key that never comes
        EXPECT_EQ(commentStart(), refusal);
        EXPECT_EQ(loop.currentNode, shown);
        EXPECT_EQ(countChildren(loop.rootNode), 1);
        EXPECT_FALSE(loop.treeModified);
        type("b>");
    }
    EXPECT_EQ(tree::findProp(loop.currentNode, tree::T_BLACK)->next, nullptr);
    type("w");
    EXPECT_EQ(commentStart(), refusal);
    EXPECT_EQ(row(24).find("Save name"), std::string::npos);
    type("qy\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(bytesOf(path), bytes);
}

TEST_F(LargeBoard, MailModeSavesNothingAndEndsWithStatusOne) {
    const std::string path = file("big.sgf", bytes), reply = dir_ + "/reply.sgf";
    startWith({"-m", reply, path});
    type("0p");
    EXPECT_FALSE(loop.treeModified);
    type("qy\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 1);
    EXPECT_FALSE(fs::exists(reply));
    EXPECT_EQ(bytesOf(path), bytes);
}

// A file of two games between two files of one: "f" and "r" go through the games of
// the file first, then to the next or previous file; the file name row tells which
// file and the game shown, the name giving way to them by its leading components.
TEST_F(RealWorldSession, CollectionsAreGoneThroughGameByGame) {
    const std::string before = file("a.sgf", "(;C[a])\n"), after = file("c.sgf", "(;C[c])\n");
    const std::string both = file("b.sgf", "(;C[first]SZ[9];B[aa])\n(;C[second];W[bb];B[cc])\n");
    startWith({before, both, after});
    auto shownAs = [&](const std::string& comment, const std::string& name) {
        SCOPED_TRACE(comment);
        EXPECT_EQ(tree::findProp(loop.rootNode, tree::T_COMMENT)->text(), comment);
        EXPECT_EQ(row(1).substr(45), name);
    };
    shownAs("a", before + "  file 1 of 3");
    type("f");
    shownAs("first", "b.sgf  file 2 of 3  game 1 of 2");
    EXPECT_EQ(program.game.boardSize, 9);
    type("f");
    shownAs("second", "b.sgf  file 2 of 3  game 2 of 2");
    EXPECT_EQ(program.game.boardSize, 19);
    EXPECT_EQ(loop.rootNode->number, 0);
    EXPECT_EQ(tree::countChildren(loop.rootNode->firstChild), 1);
    type("f");
    shownAs("c", after + "  file 3 of 3");
    type("f");  // the last game of the last file: nothing
    shownAs("c", after + "  file 3 of 3");
    type("r");  // back to the last game of the file before
    shownAs("second", "b.sgf  file 2 of 3  game 2 of 2");
    type("r");
    shownAs("first", "b.sgf  file 2 of 3  game 1 of 2");
    type("r");
    shownAs("a", before + "  file 1 of 3");
}

// Leaving a game with changes asks as leaving a file does; Write saves the whole
// file with the game shown in its place and the other as it was read.
TEST_F(RealWorldSession, WriteSavesTheWholeCollection) {
    const std::string bytes = "(;C[first]\n;B[aa])\n\n(;C[second] ;W[bb])\n";
    const std::string path = file("two.sgf", bytes);
    startWith({"-s", path});
    type("f");  // no changes: no question
    EXPECT_EQ(tree::findProp(loop.rootNode, tree::T_COMMENT)->text(), "second");
    type("e40y\r");  // a move at the end of the second game, with permission
    ASSERT_TRUE(loop.treeModified);
    type("r\r");  // Enter alone: stay
    EXPECT_EQ(tree::findProp(loop.rootNode, tree::T_COMMENT)->text(), "second");
    type("w" + path + "\r");
    EXPECT_EQ(bytesOf(path), "(;C[first]\n;B[aa])\n\n(;GM[1]VW[]SZ[19]C[second];W[bb];B[ab])\n");
    type("r");
    EXPECT_EQ(tree::findProp(loop.rootNode, tree::T_COMMENT)->text(), "first");
}

}  // namespace
}  // namespace quib::control
