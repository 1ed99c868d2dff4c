// The everyday keys as a player meets them in the running loop: the words at the ends
// of the comments, the games and the node numbers, Load of a file that does not open,
// marks and letters placed in a row, long variation lists, the file name row, and the
// text search.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../support/session_fixture.h"
#include "tree/node.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

class EverydayTest : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        char name[] = "/tmp/qeXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }
    // Types the keys, then reads the message row as the next key is read: a word of
    // the last command stands there until then. The key after is bound to nothing.
    std::string said(const std::string& text) {
        std::string seen;
        keys.type(text);
        answer(24, seen, "%");
        return seen;
    }
    // True when the message row holds no word of the kind these tests look for.
    static bool noWord(const std::string& row) {
        return row.find("No ") == std::string::npos && row.find("game.") == std::string::npos;
    }
    // Screen row n from a column, right-trimmed.
    std::string row(int n, int from = 1) const {
        std::string s = screen.rowText(n, from);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    std::string dir_;
};

// Comments on nodes 1 and 3 of the line 0-1-2-3-4.
constexpr char kComments[] = "(;SZ[9];B[aa]C[one];W[bb];B[cc]C[three];W[dd])";

TEST_F(EverydayTest, TheCommentKeysSayWhenTheyWrapOrFindNoOther) {
    startWith({file("c.sgf", kComments)});
    EXPECT_TRUE(noWord(said("}")));
    EXPECT_EQ(shown(), 1);
    type("}");
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(said("}"), " No more comments: back to the first.");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(said("{"), " No earlier comments: back to the last.");
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(noWord(said("{")));
    EXPECT_EQ(shown(), 1);
}

// A single comment: both keys stay and say so.
TEST_F(EverydayTest, TheCommentKeysSayWhenThereIsNoOther) {
    startWith({file("one.sgf", "(;SZ[9];B[aa];W[bb]C[only];B[cc])")});
    type("}");
    ASSERT_EQ(shown(), 2);
    EXPECT_EQ(said("}"), " No more comments.");
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(said("{"), " No more comments.");
    EXPECT_EQ(shown(), 2);
}

TEST_F(EverydayTest, TheEndsOfTheFilesAreSaid) {
    const std::string a = file("a.sgf", "(;C[a1])(;C[a2])");
    const std::string b = file("b.sgf", "(;C[b])");
    startWith({a, b});
    EXPECT_EQ(said("r"), " First game.");
    type("ff");
    ASSERT_EQ(program.fileIndex, 1);
    EXPECT_EQ(said("f"), " Last game.");
    EXPECT_EQ(program.fileIndex, 1);
    type("r");
    EXPECT_TRUE(noWord(said("f")));  // back to b
}

TEST_F(EverydayTest, AJumpToANumberThatNoNodeHasSaysSo) {
    startWith({file("c.sgf", kComments)});
    type("e");
    EXPECT_EQ(said("g99\r"), " No node #99: the root is shown.");
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(noWord(said("g3\r")));
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(noWord(said("g0\r")));  // the root found as itself
}

// Load of a file that does not open says why, as "f" does, and keeps the game shown
// with its name on row 1.
TEST_F(EverydayTest, LoadOfAFileThatDoesNotOpenSaysWhyAndKeepsTheGame) {
    const std::string a = file("a.sgf", kComments);
    const std::string folder = dir_ + "/folder.sgf";
    fs::create_directory(folder);
    startWith({a});
    type(">");
    tree::Node* root = loop.rootNode;
    const std::string top = row(1);
    ASSERT_NE(top.find("a.sgf"), std::string::npos);
    const struct {
        std::string name, word;
    } cases[] = {
        {dir_ + "/gone.sgf", "File not found: " + dir_ + "/gone.sgf"},
        {folder, "Cannot read " + folder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(said("#" + c.name + "\r"), " " + c.word);
        EXPECT_EQ(loop.rootNode, root);
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(program.currentFileName, a);
        EXPECT_EQ(row(1), top);
        type("X");  // a redraw shows the same name
        EXPECT_EQ(row(1), top);
    }
}

// After a letter or a mark the cursor stays on its point, so "l 6 l" letters two
// neighbours; a thirteenth letter or mark on one node is refused with a word.
TEST_F(EverydayTest, LettersAndMarksGoInARowAndTheThirteenthIsRefused) {
    startWith({file("m.sgf", "(;SZ[9];B[cc];W[gg])")});
    type(">");  // on B C7; the cursor stands on it
    ASSERT_EQ(program.play.cursorX, 2);
    type("ly\r6l");  // "Modify tree" is asked once
    EXPECT_EQ(program.play.cursorX, 3);
    EXPECT_EQ(program.play.cursorY, 2);
    const tree::Property* letters = tree::findProp(loop.currentNode, tree::T_LETTER);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->list().size(), 2);
    EXPECT_EQ(screen.rowText(5, 9, 11), "a b");  // over the stone, and beside it
    type("2m6m");
    EXPECT_EQ(program.play.cursorX, 4);
    EXPECT_EQ(program.play.cursorY, 3);
    const tree::Property* marks = tree::findProp(loop.currentNode, tree::T_MARK);
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->list().size(), 2);

    // Ten more of each on rows of their own: nine along a row, one below.
    const struct {
        const char* row;
        char key;
        tree::PropType type;
        const char* word;
    } kinds[] = {
        {"222", 'l', tree::T_LETTER, " Twelve letters on this node: no more."},
        {"22", 'm', tree::T_MARK, " Twelve marks on this node: no more."},
    };
    for (const auto& k : kinds) {
        type(k.row);
        for (int i = 0; i < 9; ++i) type(std::string(1, k.key) + "6");
        type("2" + std::string(1, k.key) + "6");
        EXPECT_EQ(tree::findProp(loop.currentNode, k.type)->list().size(), 12);
        EXPECT_EQ(said(std::string(1, k.key)), k.word);
        EXPECT_EQ(tree::findProp(loop.currentNode, k.type)->list().size(), 12);
    }
}

// Past the 26 letters the variation list numbers the variations: "#27:" on, each
// name in what the row has left; "." and "," reach them.
TEST_F(EverydayTest, VariationsPast26AreListedByNumber) {
    std::string record = "(;SZ[19]";
    for (int i = 0; i < 30; ++i) {
        record +=
            "(;B[" + std::string(1, char('a' + i % 19)) + std::string(1, char('a' + i / 19)) + "]";
        if (i == 27) record += "N[" + std::string(40, 'n') + "]";
        record += ")";
    }
    startWith({file("v.sgf", record + ")")});
    EXPECT_EQ(row(17, 47), "A:");
    EXPECT_EQ(row(21, 46), "+E:");
    type(std::string(25, 'j'));  // scrolled as far as the list goes
    EXPECT_EQ(row(17, 46), "-Z:");
    EXPECT_EQ(row(18, 47), "#27:");
    EXPECT_EQ(row(19, 47), "#28:" + std::string(29, 'n'));  // up to column 79
    EXPECT_EQ(row(21, 46), " #30:");
    type("Z");
    EXPECT_EQ(shown(), 26);
    type("..");
    EXPECT_EQ(loop.currentNode, tree::nthChild(loop.rootNode, 27));
}

// Row 1 names the file by its end: a deep path keeps its last components, and with
// several files named, which one is shown.
TEST_F(EverydayTest, RowOneNamesTheFileByItsEndAndItsPlace) {
    const std::string deep = file("records/pro-games/2016/lee-alphago-4.sgf", "(;C[deep])");
    const std::string two = file("b.sgf", "(;C[one])(;C[two])");
    const std::string third = file("c.sgf", "(;C[c])");
    startWith({deep, two, third});
    EXPECT_EQ(row(1, 46), "lee-alphago-4.sgf  file 1 of 3");
    type("f");
    EXPECT_EQ(row(1, 46), "b.sgf  file 2 of 3  game 1 of 2");
    type("f");
    EXPECT_EQ(row(1, 46), "b.sgf  file 2 of 3  game 2 of 2");
    type("rr");
    EXPECT_EQ(row(1, 46), "lee-alphago-4.sgf  file 1 of 3");
}

// "/" finds the next node whose comment or name holds the text, without case for
// ASCII letters and by characters beyond it; "\\" repeats it and wraps past the end.
TEST_F(EverydayTest, FindGoesToTheNextCommentOrNameThatHoldsTheText) {
    startWith({file("s.sgf",
                    "(;CA[UTF-8]SZ[9]C[start];B[aa]C[a Joseki];W[bb];B[cc]N[joseki 2];"
                    "W[dd]C[tesuji: \xe6\x89\x8b\xe7\xad\x8b])")});
    EXPECT_TRUE(noWord(said("/JOSEKI\r")));
    EXPECT_EQ(shown(), 1);
    type("\\");
    EXPECT_EQ(shown(), 3);  // by its name
    EXPECT_EQ(said("\\"), " Found past the end, from the start: JOSEKI");
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(said("/tesuji!\r"), " Not found: tesuji!");
    EXPECT_EQ(shown(), 1);
    type("/\xe6\x89\x8b\xe7\xad\x8b\r");
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(said("/tesuji\r"), " No other node holds: tesuji");
    EXPECT_EQ(shown(), 4);
}

// "\\" before any search asks as "/" does; an empty answer does nothing.
TEST_F(EverydayTest, FindAgainWithoutASearchAsks) {
    startWith({file("s.sgf", kComments)});
    std::string seen;
    keys.type("\\");
    answer(24, seen, "three\r");
    EXPECT_EQ(seen, " Find:");
    EXPECT_EQ(shown(), 3);
    type("/\r");
    EXPECT_EQ(shown(), 3);
}

// "m" and a number at the jump prompt: that move of the line through the node shown,
// which in a reviewed game is not the node of that number.
TEST_F(EverydayTest, TheJumpPromptTakesAMoveNumber) {
    // 130 moves on every other row, so that none is taken; a note without a move
    // after every tenth, and at move 50 a variation of five moves.
    auto point = [](int i) {
        return std::string("[") + char('a' + i % 19) + char('a' + 2 * (i / 19) + (i >= 130)) + "]";
    };
    std::string main, variation = "(;B" + point(130);
    for (int i = 131; i < 135; ++i) variation += std::string(";") + "BW"[(i - 130) % 2] + point(i);
    for (int i = 50; i < 130; ++i) {
        main += std::string(";") + "BW"[i % 2] + point(i);
        if (i % 10 == 9) main += ";C[note]";
    }
    std::string record = "(;SZ[19]";
    for (int i = 0; i < 50; ++i) {
        record += std::string(";") + "BW"[i % 2] + point(i);
        if (i % 10 == 9) record += ";C[note]";
    }
    record += "(" + main + ")" + variation + ")";
    startWith({file("review.sgf", record + ")")});

    type("gm120\r");
    EXPECT_EQ(moveLine(), "White #120 at 'F7'");
    EXPECT_GT(shown(), 120);  // the notes come before it
    type("gm0\r");
    EXPECT_EQ(shown(), 0);
    type("g m7\r");  // blanks before the "m" are taken
    EXPECT_EQ(moveLine(), "Black #7 at 'G19'");

    // Inside the variation the line runs through it.
    type("gm50\r>B");  // the variation below the note after move 50
    type("gm53\r");
    EXPECT_EQ(moveLine(), "Black #53 at 'T6'");  // the third move of the variation
    const int move53 = shown();
    EXPECT_EQ(said("gm60\r"), " No move #60 on this line.");
    EXPECT_EQ(shown(), move53);
}

}  // namespace
}  // namespace quib::control
