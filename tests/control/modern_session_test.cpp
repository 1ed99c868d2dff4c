// FF[4] records in the running program: a comment shown with the breaks its bytes
// say, and the same bytes without FF[4] shown as quib has always joined them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "../support/session_fixture.h"
#include "tree/markup.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

class ModernSession : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        char name[] = "/tmp/qfXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    void open(const std::string& record) {
        const std::string path = dir_ + "/r.sgf";
        std::ofstream(path, std::ios::binary) << record;
        startWith({path});
    }
    // The first rows of the comment window, joined by "|".
    std::string window(int rows) const {
        std::string s;
        for (int r = 3; r < 3 + rows; ++r) {
            std::string line = screen.rowText(r, 47);
            line.erase(line.find_last_not_of(' ') + 1);
            s += (r > 3 ? "|" : "") + line;
        }
        return s;
    }
    std::string dir_;
};

// A soft break joins, each line end (CR CR LF and LF CR too) breaks once, a zero
// byte shows as a blank.
TEST_F(ModernSession, AnFf4CommentShowsTheBreaksOfItsBytes) {
    open(std::string("(;FF[4]C[one\\\ntwo\r\r\nthree\n\rfour\0five\r\nsix])", 43));
    EXPECT_EQ(window(5), "onetwo|three|four five|six|");
}

TEST_F(ModernSession, WithoutFf4TheSameBytesAreJoinedAsBefore) {
    open(std::string("(;C[one\\\ntwo\r\r\nthree\n\rfour\0five\r\nsix])", 38));
    EXPECT_EQ(window(5), "one two||three||fourfive six");
}

// A record of another game (GM[3]: backgammon) is shown read-only, says why on its
// root, and is not written over; GM[1] and no GM are Go.
TEST_F(ModernSession, ARecordOfAnotherGameIsReadOnly) {
    const std::string record = "(;FF[4]GM[3]C[dice];B[ab])";
    open(record);
    EXPECT_EQ(window(3), "Game type 3: not a Go record;|this record is read-only.|");
    type("ly\r");
    EXPECT_EQ(tree::findProp(loop.currentNode, tree::T_LETTER), nullptr);
    EXPECT_EQ(tree::markupOf(loop.currentNode, 19).size(), 0u);
    type("w");  // refused: no question for a name
    std::ifstream in(dir_ + "/r.sgf", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), record);
}

// A move to a point that the board does not have is a move like a pass: named in
// the move line, the turn goes over, and the next move is named as ever.
TEST_F(ModernSession, AMoveOffTheBoardIsNamedInTheMoveLine) {
    open("(;SZ[9];B[ee];W[rs];B[dd])");
    type(">>");
    loop.refreshMoveInfo();
    EXPECT_EQ(screen.rowText(24, 2, 25), "White #2 off the board  ");
    EXPECT_EQ(program.play.toMove, board::Colour::Black);
    type(">");
    loop.refreshMoveInfo();
    EXPECT_EQ(screen.rowText(24, 2, 25), "Black #3 at 'D6'        ");
}

// Star points: an FF[4] record's follow the size of its board, a record without
// FF[4] keeps the 19 x 19 pattern from the top left.
TEST_F(ModernSession, StarPointsFollowTheBoardInFf4Records) {
    const uint8_t star = '.', empty = 0xFA;
    auto glyph = [this](int x, int y) { return screen.cell(5 + 2 * x, 3 + y).byte; };
    open("(;FF[4]SZ[13])");
    for (auto [x, y] : {std::pair{3, 3}, {9, 3}, {6, 6}, {3, 9}, {9, 9}})
        EXPECT_EQ(glyph(x, y), star) << x << "," << y;
    EXPECT_EQ(glyph(6, 3), empty);
    open("(;SZ[13])");
    EXPECT_EQ(glyph(3, 3), star);
    EXPECT_EQ(glyph(9, 9), star);
    EXPECT_EQ(glyph(6, 6), empty);
    open("(;FF[4]SZ[9])");
    for (auto [x, y] : {std::pair{2, 2}, {6, 2}, {4, 4}, {2, 6}, {6, 6}})
        EXPECT_EQ(glyph(x, y), star) << x << "," << y;
    EXPECT_EQ(glyph(3, 3), empty);
}

// Rows are counted from the bottom of the record's board, on the frame and in the
// move line: 9 to 1 on 9 x 9; on 25 x 25, shown from its top left, 25 down to 7.
TEST_F(ModernSession, PointsAreNamedForTheBoardOfTheRecord) {
    open("(;FF[4]SZ[9];B[dd])");
    type(">");
    loop.refreshMoveInfo();
    EXPECT_EQ(screen.rowText(24, 2, 17), "Black #1 at 'D6'");
    EXPECT_EQ(screen.rowText(3, 2, 4), " 9\xB3");
    EXPECT_EQ(screen.rowText(11, 2, 4), " 1\xB3");
    open("(;SZ[25];B[dd])");
    type(">");
    loop.refreshMoveInfo();
    EXPECT_EQ(screen.rowText(24, 2, 18), "Black #1 at 'D22'");
    EXPECT_EQ(screen.rowText(3, 2, 4), "25\xB3");
    EXPECT_EQ(screen.rowText(21, 2, 4), " 7\xB3");
    EXPECT_EQ(screen.rowText(1, 5, 41), "A B C D E F G H J K L M N O P Q R S T");
}

// Stateful charsets: the escape sequences of a text say how its bytes read (亜 in
// ISO-2022-JP; 가 in ISO-2022-KR, whose sequence comes once before the text), and a
// save gives every byte of the text back.
TEST_F(ModernSession, StatefulCharsetsAreShownAsCharactersAndSavedAsRead) {
    struct Case {
        std::string charset, text;
        char32_t character;
    };
    const std::vector<Case> cases = {
        {"ISO-2022-JP",
         "a\x1B$B0!\x1B(B"
         "b",
         U'\x4E9C'},
        {"ISO-2022-KR",
         "\x1B$)Ca\x0E\x30\x21\x0F"
         "b",
         U'\xAC00'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charset);
        open("(;CA[" + c.charset + "]C[" + c.text + "];B[pd])");
        EXPECT_EQ(program.charset.name, c.charset);
        EXPECT_EQ(screen.cell(47, 3).byte, 'a');
        EXPECT_EQ(screen.cell(48, 3).character, c.character);
        EXPECT_TRUE(screen.cell(48, 3).wide);
        EXPECT_EQ(screen.cell(50, 3).byte, 'b');
        const std::string out = dir_ + "/" + c.charset + ".sgf";
        type("w" + out + "\r");
        startWith({out});
        const tree::Property* comment = tree::findProp(loop.rootNode, tree::T_COMMENT);
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->text(), c.text);
        EXPECT_EQ(screen.cell(48, 3).character, c.character);
    }
}

// The letter key in an FF[4] record labels the point with the next free letter; with
// all twelve used it says so and changes nothing.
TEST_F(ModernSession, TheLetterKeyLabelsUpToTwelveLetters) {
    open("(;FF[4]SZ[9]LB[ai:a][bi:b][ci:c][di:d][ei:e][fi:f][gi:g][hi:h][ii:i][ah:j][bh:k])");
    const int x = program.play.cursorX, y = program.play.cursorY;
    ASSERT_LT(y, 6);
    type("ly\r");  // after "Modify tree"
    EXPECT_EQ(screen.cell(5 + 2 * x, 3 + y).byte, 'l');
    // Down and right, and the message row as the next key is read.
    keys.type("3l");
    std::string said;
    answer(24, said, "%");
    EXPECT_EQ(said, " Twelve letters on this node: no more.");
    EXPECT_EQ(screen.cell(5 + 2 * (x + 1), 3 + y + 1).byte, 0xFA);
}

}  // namespace
}  // namespace quib::control
