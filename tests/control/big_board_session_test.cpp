// Boards larger than 19 x 19 as a player meets them: played whole on a terminal that
// has the room (moves and captures at the far edges, the names on the move line),
// read-only on one that has not, editable and read-only again as the terminal grows
// and shrinks with the changes kept, clicks on far points and the board size of the
// game information.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../record/record_testing.h"
#include "../support/session_fixture.h"
#include "console/keys.h"
#include "console/layout.h"
#include "tree/node.h"

namespace quib::control {
namespace {

using console::MouseEvent;

class BigBoardSession : public quib::testing::SessionTest {
protected:
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = folder_.file(name);
        std::ofstream(path) << text;
        return path;
    }
    static std::string bytesOf(const std::string& path) { return record::testing::fileBytes(path); }
    void startAt(int width, int height, const std::vector<std::string>& args) {
        screen.resize(width, height);
        startWith(args);
    }
    // Screen row n from column from to column to, right-trimmed.
    std::string text(int n, int from, int to = 0) const {
        std::string s = screen.rowText(n, from, to);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The move line of the screen as laid out now: up to the status line.
    std::string moveLineNow() const {
        const console::layout::Layout l = console::layout::layoutOf(screen);
        return text(l.messageRow, 2, l.side(console::layout::kStatusColumn) - 1);
    }
    // The comment window's first rows, joined by "|".
    std::string commentRows(int rows) const {
        const console::layout::Area c = console::layout::layoutOf(screen).comment;
        std::string s;
        for (int r = 0; r < rows; ++r) s += (r > 0 ? "|" : "") + text(c.top + r, c.left, c.right());
        return s;
    }
    // Puts the cursor on the point with the cursor keys, which wrap around at the
    // edges, and plays there; the first change of a record read is permitted when
    // asked.
    void play(int x, int y, bool asked = false) {
        const int n = program.game.boardSize;
        const int right = (x - program.play.cursorX + n) % n,
                  down = (y - program.play.cursorY + n) % n;
        type(std::string(size_t(right), '6') + std::string(size_t(down), '2') + " " +
             (asked ? "y\r" : ""));
    }
    void click(int column, int row, const std::string& then = "") {
        keys.key(console::mouseCode({MouseEvent::Kind::Click, column, row}));
        keys.type(then);
        run();
    }
    record::testing::TempFolder folder_;
    const std::string dir_ = folder_.path;
};

// Black's stones on the far edges of a 25 x 25 board (Z1, Z2): White takes them at
// their last liberty.
TEST_F(BigBoardSession, A25x25RecordIsPlayedWholeWhereItFits) {
    const std::string path = file("b.sgf", "(;SZ[25];B[yy];W[xy];B[yx];W[xx];B[aa])\n");
    startAt(92, 31, {path});
    EXPECT_EQ(program.game.boardSize, 25);
    EXPECT_EQ(text(1, 5, 53), "A B C D E F G H J K L M N O P Q R S T U V W X Y Z");
    EXPECT_EQ(text(29, 5, 53), text(1, 5, 53));
    EXPECT_EQ(text(3, 2, 3), "25");
    EXPECT_EQ(text(27, 2, 3), " 1");
    EXPECT_EQ(text(27, 55, 56), " 1");
    EXPECT_EQ(commentRows(1), "");  // no notice: the record may be changed
    type("e");
    EXPECT_EQ(moveLineNow(), "Black #5 at 'A25'");
    play(24, 22, true);  // White at Z3: Z1 and Z2 have no liberty left
    EXPECT_EQ(moveLineNow(), "White #6 at 'Z3'");
    EXPECT_EQ(at(24, 24), board::EMPTY);
    EXPECT_EQ(at(24, 23), board::EMPTY);
    EXPECT_EQ(loop.captures.black, 2);
    EXPECT_EQ(screen.cell(console::layout::pointColumn(24), console::layout::pointRow(24)).byte,
              session.display.tables().glyphTable[console::G_EMPTY]);
    type("w" + dir_ + "/out.sgf\r");
    const std::string saved = bytesOf(dir_ + "/out.sgf");
    EXPECT_NE(saved.find("SiZe[25]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("White[yw]"), std::string::npos) << saved;
}

// On 52 x 52 the two-letter columns name the move line, a click on a far point
// brings the cursor there and a second one plays, and a capture on the far corner
// (BB1) comes off.
TEST_F(BigBoardSession, A52x52RecordIsPlayedAtItsFarEdgesAndClicked) {
    const std::string path = file("b.sgf", "(;SZ[52];B[ZZ];W[Am];B[aa])\n");
    startAt(146, 58, {path});
    EXPECT_EQ(text(1, 103, 110), "AZBABB");
    EXPECT_EQ(text(56, 51, 60), "Y Z AAABAC");
    EXPECT_EQ(text(3, 109, 110), "52");
    type(">");
    EXPECT_EQ(moveLineNow(), "Black #1 at 'BB1'");
    type(">");
    EXPECT_EQ(moveLineNow(), "White #2 at 'AB40'");
    type(">");
    const int column = console::layout::pointColumn(50), row = console::layout::pointRow(51);
    click(column, row);
    EXPECT_EQ(program.play.cursorX, 50);
    EXPECT_EQ(program.play.cursorY, 51);
    EXPECT_EQ(at(50, 51), board::EMPTY);
    click(column + 1, row, "y\r");  // the blank after the point is the point too
    EXPECT_EQ(moveLineNow(), "White #4 at 'BA1'");
    play(0, 51);
    play(51, 50);  // White at BB2 takes the corner stone
    EXPECT_EQ(moveLineNow(), "White #6 at 'BB2'");
    EXPECT_EQ(at(51, 51), board::EMPTY);
    EXPECT_EQ(loop.captures.black, 1);
}

// Too small a terminal shows the corner, read-only, with the size that would show it;
// grown, the record is whole and editable; shrunk again it is read-only, its change
// kept, and a quit still asks about it.
TEST_F(BigBoardSession, AResizeMakesTheRecordEditableAndReadOnlyAgain) {
    const std::string bytes = "(;SZ[25]C[Big.];B[yy])\n";
    const std::string path = file("b.sgf", bytes);
    const std::string notice = "Board size 25: needs a 92 x 31|terminal; this record is|read-only.";
    startAt(80, 25, {path});
    EXPECT_EQ(commentRows(3), notice);
    EXPECT_EQ(text(3, 2, 3), "25");
    EXPECT_EQ(text(1, 5, 41), "A B C D E F G H J K L M N O P Q R S T");
    type("e ");
    EXPECT_EQ(loop.currentNode->firstChild, nullptr);
    EXPECT_FALSE(loop.treeModified);
    EXPECT_EQ(row(24).substr(1, 15), "Black #1 at 'Z1");

    resize(92, 31);
    EXPECT_EQ(text(1, 5, 53), "A B C D E F G H J K L M N O P Q R S T U V W X Y Z");
    EXPECT_EQ(text(28, 59, 67), "Commands:");
    play(0, 0, true);
    EXPECT_EQ(moveLineNow(), "White #2 at 'A25'");
    EXPECT_TRUE(loop.treeModified);

    resize(80, 25);
    EXPECT_EQ(text(22, 47, 55), "Commands:");
    std::string said;
    answer(24, said, "b");  // the message line says so until the next key
    EXPECT_EQ(said, " Board size 25: needs a 92 x 31 terminal; this record is read-only.");
    EXPECT_EQ(commentRows(3), notice);
    type("e");
    play(3, 3);  // refused: the tree stays as it was
    EXPECT_EQ(commentRows(3), notice);
    EXPECT_EQ(loop.currentNode->parent->parent, loop.rootNode);
    EXPECT_TRUE(loop.treeModified);
    type("o");  // no save either
    EXPECT_EQ(bytesOf(path), bytes);
    type("qn\r");
    EXPECT_FALSE(loop.done);

    resize(92, 31);
    type("o");
    EXPECT_NE(bytesOf(path).find("SiZe[25]\nComment[Big.]\n;\nBlack[yy]\n;\nWhite[aa]\n)"),
              std::string::npos)
        << bytesOf(path);
    EXPECT_FALSE(loop.treeModified);
}

// Mail mode saves the reply on leaving even when the terminal shrank after it was
// made: leaving loses nothing.
TEST_F(BigBoardSession, MailModeSavesAReplyMadeBeforeAShrink) {
    const std::string path = file("b.sgf", "(;SZ[25];B[yy])\n"), reply = dir_ + "/r.sgf";
    startAt(92, 31, {"-m", reply, path});
    play(1, 1);
    resize(80, 25);
    type("qy\r\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
    EXPECT_NE(bytesOf(reply).find("White[bb]"), std::string::npos) << bytesOf(reply);
}

// The board size of the game information takes a size up to the largest board the
// terminal shows whole.
TEST_F(BigBoardSession, TheGameInformationTakesTheBoardsTheTerminalShows) {
    const std::string path = file("b.sgf", "(;SZ[9])\n");
    struct Case {
        int width, height;
        const char* typed;
        int size;
        const char* message;
    };
    const Case cases[] = {
        {80, 25, "25", 9, "Board size: a whole number from 2 to 19."},
        {92, 31, "26", 9, "Board size: a whole number from 2 to 25."},
        {92, 31, "25", 25, ""},
        {146, 58, "52", 52, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        startAt(c.width, c.height, {path});
        keys.type("a");
        for (int i = 0; i <= int(console::InfoField::BoardSize); ++i)
            keys.extended(console::SCAN_DOWN);
        keys.type("\ry\r" + std::string(10, '\b') + c.typed + "\r");
        std::string said;
        keys.then([&] { said = text(console::layout::layoutOf(screen).messageRow, 2, 60); });
        type(">");
        EXPECT_EQ(program.game.boardSize, c.size);
        if (*c.message != 0) {
            EXPECT_EQ(said, c.message);
        }
    }
    // The board of 52 x 52 is drawn whole.
    EXPECT_EQ(text(3, 109, 110), "52");
}

}  // namespace
}  // namespace quib::control
