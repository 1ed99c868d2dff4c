// The board, its surroundings, the node line with the variation list, and the move
// and status lines, read back cell by cell from the in-memory console.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "../support/console_fixture.h"
#include "console/console_display.h"
#include "console/cp437.h"
#include "tree/node.h"

namespace quib::console {
namespace {

// Drives the console display through its drawing calls and compares what lands on the in-memory
// screen with golden files, row texts or single cells. Text checks turn a row into UTF-8 and trim
// it on the right, while glyph and colour checks read the raw byte and attribute. The display
// takes the board size and file name from the fixture's shared state, so a test sets these before
// it draws. Nodes built for a test stay alive until the fixture is destroyed, because display
// calls are given pointers to them.
std::string rightTrimmed(std::string s) {
    // For a string of blanks the search gives npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A golden screen: one line of UTF-8 text per row, trailing blanks left out.
std::vector<std::string> goldenRows(const std::string& name) {
    std::ifstream in(std::string(QUIB_SOURCE_DIR) + "/tests/console/golden/" + name);
    // An ASSERT cannot stand in a function that returns a value. A file that fails to open
    // therefore yields no rows, and the size check in expectGolden stops the comparison.
    EXPECT_TRUE(in) << "no golden file " << name;
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(rightTrimmed(line));
    return rows;
}

class RenderTest : public quib::testing::ConsoleFixture {
protected:
    // Screen cells as shown on a UTF-8 terminal, right-trimmed.
    std::string shown(int row, int from = 1, int to = kColumns) const {
        // The range counts screen cells and is cut before the conversion, since one code page 437
        // byte can become several bytes of UTF-8.
        return rightTrimmed(cp437ToUtf8(screen.rowText(row, from, to)));
    }
    std::vector<std::string> shownScreen() const {
        std::vector<std::string> rows;
        for (int row = 1; row <= kRows; ++row) rows.push_back(shown(row));
        return rows;
    }
    // The move line of a move (mover 0 black, 1 white), with black to move and no
    // prisoners on the status line.
    void showMove(int x, int y, int moveNumber, int mover) {
        display.showMoveInfo(ui::MoveInfo{
            x, y, moveNumber, mover == 0 ? board::Colour::Black : board::Colour::White});
    }
    void expectGolden(const std::string& name) {
        std::vector<std::string> want = goldenRows(name), got = shownScreen();
        // The loop below indexes both lists up to kRows, so a golden file needs a line for each
        // screen row, even the blank ones at the bottom. A failed ASSERT leaves this helper but
        // not the test that called it.
        ASSERT_EQ(want.size(), size_t(kRows)) << name;
        for (int row = 0; row < kRows; ++row)
            EXPECT_EQ(got[size_t(row)], want[size_t(row)]) << name << ", row " << row + 1;
    }
    // Column comes first here, as in screen.cell, whereas shown takes the row first.
    uint8_t byteAt(int column, int row) const { return screen.cell(column, row).byte; }
    uint8_t attributeAt(int column, int row) const { return screen.cell(column, row).attribute; }

    // The node is not entered in owned: the caller has to attach it to a parent or free it. With
    // an empty name it gets no name property at all.
    tree::Node* makeNode(const std::string& name = "") {
        tree::Node* node = tree::newnode(counter);
        if (!name.empty()) {
            tree::Property* p = tree::newProperty(tree::T_NAME);
            p->text() = name;
            tree::pushProp(node, p);
        }
        return node;
    }
    tree::Node* withChildren(const std::vector<std::string>& names) {
        tree::Node* node = makeNode();
        for (const std::string& name : names) tree::attachChild(node, makeNode(name));
        // Just the parent is recorded, because freeTree on it takes the attached children along; a
        // child listed here as well would be freed twice.
        owned.push_back(node);
        return node;
    }
    // Rows 17 to 21 from the marker column, joined by "|".
    std::string variationRows() const {
        // Empty rows still add their separator, so five blank rows read "||||".
        std::string s;
        for (int row = 17; row <= 21; ++row) s += (row > 17 ? "|" : "") + shown(row, 46);
        return s;
    }
    ~RenderTest() override {
        for (tree::Node* n : owned) tree::freeTree(n);
    }

    tree::NodeCounter counter;
    std::vector<tree::Node*> owned;
};

TEST_F(RenderTest, EmptyBoardsMatchTheirGoldenScreens) {
    struct Case {
        int size;
        const char* file;
        const char* golden;
    };
    // The sizes go from large to small on one display, so anything left over from a larger board
    // would spoil the next golden comparison.
    for (const Case& c :
         {Case{19, "games/shusaku-gennan.sgf", "board_19.txt"},
          Case{13, "thirteen.sgf", "board_13.txt"}, Case{9, "nine.sgf", "board_9.txt"}}) {
        game.boardSize = int16_t(c.size);
        fileName = c.file;
        board::Board board;
        display.drawBoard(board);
        expectGolden(c.golden);
    }
}

// Star points stand on lines 3, 9 and 15 whatever the size; the frame closes right
// after the last point and nothing is drawn below the bottom letters.
TEST_F(RenderTest, StarPointsAndFrameFollowTheSize) {
    for (int n : {1, 4, 9, 13, 16, 19}) {
        SCOPED_TRACE("size " + std::to_string(n));
        game.boardSize = int16_t(n);
        board::Board board;
        display.drawBoard(board);
        for (int x = 0; x < n; ++x) {
            for (int y = 0; y < n; ++y) {
                bool star = (x == 3 || x == 9 || x == 15) && (y == 3 || y == 9 || y == 15);
                // Points are two columns apart, starting at column 5, row 3: point (3,3) is the
                // cell in column 11, row 6.
                EXPECT_EQ(byteAt(2 * x + 5, y + 3), star ? '.' : 0xFA) << x << "," << y;
            }
        }
        EXPECT_EQ(byteAt(4, 2), 0xDA);
        // The last point is in column 2(n-1)+5 = 2n+3 and the frame takes the next one. For 19
        // lines that is point column 41 and frame column 42.
        EXPECT_EQ(byteAt(2 * n + 4, 2), 0xBF);
        EXPECT_EQ(byteAt(4, n + 3), 0xC0);
        EXPECT_EQ(byteAt(2 * n + 4, n + 3), 0xD9);
        EXPECT_EQ(byteAt(2 * n + 7, n + 2), 0xB3);  // the separator beside row 1
        EXPECT_EQ(shown(n + 4, 1, 45).back(), columnLetters[n - 1]);
        EXPECT_EQ(shown(n + 5, 1, 45), "");
        // Row labels count upwards from the bottom while y grows downwards, so label 1 stands
        // beside y = n-1, on screen row n+2.
        EXPECT_EQ(shown(n + 2, 1, 3), "  1");
        EXPECT_EQ(shown(3, 2 * n + 5, 2 * n + 6),
                  n < 10 ? " " + std::to_string(n) : std::to_string(n));
    }
}

TEST_F(RenderTest, DrawBoardEmptiesEveryPointOfTheBoardGiven) {
    game.boardSize = 9;
    fileName = "nine.sgf";
    board::Board board;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) board::boardSet(board, x, y, int16_t(1 + (x + y) % 5));
    // drawBoard changes the board it is given, so stones that should show have to be set after
    // this call and drawn point by point.
    display.drawBoard(board);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_EQ(board::boardGet(board, x, y), board::EMPTY);
    expectGolden("board_9.txt");  // no stone left on screen either
}

TEST_F(RenderTest, EachBoardValueHasItsGlyph) {
    struct Case {
        int16_t value;
        int x, y;
        uint8_t glyph;
    };
    board::Board board;
    // EMPTY comes with three points because its glyph depends on the place: (15,9) is a star point
    // and shows '.', the same glyph as BLACK_AREA, while the other two show the plain dot.
    for (const Case& c : {Case{board::BLACK, 0, 0, 0xFE}, Case{board::WHITE, 1, 0, 'O'},
                          Case{board::NEUTRAL, 2, 0, '='}, Case{board::BLACK_AREA, 3, 0, '.'},
                          Case{board::WHITE_AREA, 4, 0, 0xF8}, Case{board::EMPTY, 5, 0, 0xFA},
                          Case{board::EMPTY, 15, 9, '.'}, Case{board::EMPTY, 18, 18, 0xFA}}) {
        board::boardSet(board, c.x, c.y, c.value);
        display.drawPoint(board, c.x, c.y);
        EXPECT_EQ(byteAt(2 * c.x + 5, c.y + 3), c.glyph) << "value " << c.value;
        EXPECT_EQ(attributeAt(2 * c.x + 5, c.y + 3), 0x07);
    }
    EXPECT_EQ(shown(3), "    ■ O = . ° ·");  // nothing between two points
}

TEST_F(RenderTest, DrawingFollowsTheGlyphAndKeyTables) {
    // The order of this string matters. As the rows below show, it begins with the black and white
    // stones, and ends with empty point, star point, vertical and horizontal frame line, and the
    // corners top left, top right, bottom left, bottom right.
    const char glyphs[] = "BW=bw+*|-1234";
    const char keys43[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQ";
    const std::string option = std::string("ASCII:") + keys43 + glyphs;
    const char* p = option.c_str();
    display.parseOption(p);
    game.boardSize = 5;
    board::Board board;
    display.drawBoard(board);
    board::boardSet(board, 0, 0, board::BLACK);
    board::boardSet(board, 1, 0, board::WHITE);
    display.drawPoint(board, 0, 0);
    display.drawPoint(board, 1, 0);
    EXPECT_EQ(shown(1), "    A B C D E");
    EXPECT_EQ(shown(2), "   1---------2");
    EXPECT_EQ(shown(3), "  5|B W + + +| 5|");
    // This is y = 3, label 5 - 3 = 2, with the star glyph at x = 3.
    EXPECT_EQ(shown(6), "  2|+ + + * +| 2|");
    EXPECT_EQ(shown(8), "   3---------4");
    // The two help rows show 33 of the 43 keys: 23 here and 10 on the next row. The keys from H on
    // do not appear.
    EXPECT_EQ(shown(22, 47), "Commands: abcdefghijklmnopqrstuvw");
    EXPECT_EQ(shown(23, 57), "xyzABCDEFG (? for help)");
}

TEST_F(RenderTest, FileNameIsCutTo34Characters) {
    fileName = "a-very-long-folder-name/and-a-longer-game-record-name.sgf";
    board::Board board;
    display.drawBoard(board);
    // Columns 46 to 79 hold the 34 characters, so column 80 has to stay blank.
    EXPECT_EQ(shown(1, 46), fileName.substr(0, 34));
    EXPECT_EQ(byteAt(80, 1), ' ');
}

TEST_F(RenderTest, HighlightUsesBrownThenTheNormalAttributeAgain) {
    // The normal case must run first, as the option given in the second pass leaves inverse video
    // on.
    for (bool inverse : {false, true}) {
        if (inverse) {
            const char* option = "ASCINV";
            display.parseOption(option);
        }
        ASSERT_EQ(display.inverseVideo(), inverse);
        board::Board board;
        display.drawBoard(board);  // the screen cleared in the normal attribute
        board::boardSet(board, 3, 3, board::WHITE);
        display.highlightPoint(board, 3, 3);
        EXPECT_EQ(screen.cell(11, 6), (Cell{'O', 0x60}));
        uint8_t normal = inverse ? 0x70 : 0x07;
        EXPECT_EQ(screen.attribute(), normal);
        // A label drawn straight after the highlight shows that the brown does not carry over to
        // later output.
        display.drawLabel(4, 3, 'a');
        EXPECT_EQ(screen.cell(13, 6), (Cell{'a', normal}));
    }
}

// "&" turns inverse video on and asks for a redraw, which paints every cell of the
// screen in 0x70; a second "&" goes back to 0x07.
TEST_F(RenderTest, ChangeVideoRedrawsInInverseColours) {
    tree::Node* node = withChildren({"first"});
    for (uint8_t expected : {0x70, 0x07}) {
        keys.type("&");
        // getCommand just reports the redraw; the caller then has to draw board, node and move
        // line itself, as done here.
        ASSERT_EQ(display.getCommand(node), CMD_REDRAW);
        board::Board board;
        display.drawBoard(board);
        display.showNodeInfo(node);
        showMove(3, 15, 12, 0);
        for (int row = 1; row <= kRows; ++row)
            for (int column = 1; column <= kColumns; ++column)
                ASSERT_EQ(attributeAt(column, row), expected) << column << "," << row;
    }
}

TEST_F(RenderTest, NodeLineCutsTheNameByTheDigitsOfTheNumber) {
    struct Case {
        int32_t number;
        std::string name;
        std::string line;  // row 16 from column 48
    };
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    // The name gets 23 cells less the digits of the number: 123 leaves 20, and 2000000000 leaves
    // 13. Prefix, number and name together then end in column 79 at the latest.
    for (const Case& c : {Case{7, "Joseki", " Node #7: Joseki"},
                          Case{123, thirty, " Node #123: " + thirty.substr(0, 20)},
                          Case{0, thirty, " Node #0: " + thirty.substr(0, 22)},
                          Case{2000000000, thirty, " Node #2000000000: " + thirty.substr(0, 13)},
                          Case{45, "", " Node #45:"}}) {
        tree::Node* node = withChildren({});
        node->number = c.number;
        if (!c.name.empty()) {
            tree::Property* p = tree::newProperty(tree::T_NAME);
            p->text() = c.name;
            tree::pushProp(node, p);
        }
        display.showNodeInfo(node);
        EXPECT_EQ(shown(16, 48), c.line);
        EXPECT_EQ(shown(16, 1, 47), "");
        EXPECT_EQ(byteAt(80, 16), ' ');  // a cut name ends in column 79
    }
}

// The number line, then the letters with their markers: '-' on row 17 when the list
// is scrolled, '+' on row 21 when more follow; the list scrolls with "j" and "u".
TEST_F(RenderTest, SevenVariationsScrollDownAndUp) {
    tree::Node* node = withChildren({"one", "two", "", "four", "five", "six", "seven"});
    display.showNodeInfo(node);
    EXPECT_EQ(variationRows(), " A:one| B:two| C:| D:four|+E:five");
    struct Step {
        char key;
        const char* rows;
    };
    // Seven variations in five rows allow a top index of 0 to 2, so the third "j" and the third
    // "u" change nothing.
    for (const Step& s : {Step{'j', "-B:two| C:| D:four| E:five|+F:six"},
                          Step{'j', "-C:| D:four| E:five| F:six| G:seven"},
                          Step{'j', "-C:| D:four| E:five| F:six| G:seven"},
                          Step{'u', "-B:two| C:| D:four| E:five|+F:six"},
                          Step{'u', " A:one| B:two| C:| D:four|+E:five"},
                          Step{'u', " A:one| B:two| C:| D:four|+E:five"}}) {
        keys.type(std::string(1, s.key));
        // Scrolling is handled and redrawn inside getCommand, which leaves the caller nothing to
        // do.
        EXPECT_EQ(display.getCommand(node), CMD_NONE);
        EXPECT_EQ(variationRows(), s.rows) << "after " << s.key;
    }
    EXPECT_EQ(display.variationTop(), 0);
    // A new node starts at the top of its list again.
    keys.type("jj");
    // Each call takes one key, so two calls are needed to use up "jj" and bring the list to its
    // lowest position.
    display.getCommand(node);
    display.getCommand(node);
    display.showNodeInfo(node);
    EXPECT_EQ(variationRows(), " A:one| B:two| C:| D:four|+E:five");
}

TEST_F(RenderTest, ShortVariationListClearsTheRowsBelowIt) {
    display.showNodeInfo(withChildren({"a", "b", "c", "d", "e", "f", "g"}));
    keys.type("j");
    // owned.back() is the seven-child node just shown. Scrolling it leaves a '-' marker and full
    // rows for the shorter list to clear.
    display.getCommand(owned.back());
    tree::Node* node = withChildren({"", std::string(40, 'x'), "third"});
    display.showNodeInfo(node);
    // Names run from column 49 to column 79, which cuts the 40 letters to 31.
    EXPECT_EQ(variationRows(), " A:| B:" + std::string(31, 'x') + "| C:third||");
    EXPECT_EQ(byteAt(80, 18), ' ');
    display.showNodeInfo(withChildren({}));
    EXPECT_EQ(variationRows(), "||||");
}

TEST_F(RenderTest, MoveLineNamesTheMoveAndWipesALongerOne) {
    showMove(15, 3, 123, 1);
    // The letters skip I, so x = 15 is Q, and the row is 19 - 3 = 16.
    EXPECT_EQ(shown(24, 1, 46), " White #123 at 'Q16'");
    showMove(3, 15, 12, 0);
    EXPECT_EQ(shown(24, 1, 46), " Black #12 at 'D4'");
    showMove(15, 3, 100000, 1);  // more digits than two blanks can cover
    // The earlier text is 23 cells long and this one 17, so six old cells have to be blanked.
    showMove(3, 15, 1, 0);
    EXPECT_EQ(shown(24, 1, 46), " Black #1 at 'D4'");
    game.boardSize = 9;
    showMove(3, 5, 12, 0);
    // On 9 lines y = 5 gives row 9 - 5 = 4, the same name that y = 15 has on 19 lines.
    EXPECT_EQ(shown(24, 1, 46), " Black #12 at 'D4'");
    // No move: row 24 is blank up to the status line.
    showMove(-1, 0, 5, 0);
    EXPECT_EQ(shown(24, 1, 46), "");
    showMove(3, 15, 12, 0);
    // Move number 0 counts as no move even with a valid point; the line drawn just before gives it
    // something to wipe.
    showMove(3, 15, 0, 0);
    EXPECT_EQ(shown(24, 1, 46), "");
    EXPECT_EQ(shown(24, 47), "> ■: 0 <      O: 0");
}

TEST_F(RenderTest, StatusLineMarksTheSideToMove) {
    struct Case {
        int16_t toMove, black, white;
        const char* line;  // row 24 from column 47, right-trimmed
    };
    for (const Case& c :
         {Case{1, 0, 0, "> ■: 0 <      O: 0"}, Case{0, 0, 0, "  ■: 0      > O: 0 <"},
          Case{0, 3, 12, "  ■: 3      > O: 12 <"}, Case{1, 150, 7, "> ■: 150 <      O: 7"}}) {
        screen.moveCursor(47, 24);
        // The 34 marks fill row 24 from column 47 to column 80, so a cell that the status line
        // fails to clear shows up as '#'.
        screen.writeText(std::string(34, '#'));  // a longer earlier line is cleared
        // The move line, then the status line.
        display.showMoveInfo(
            ui::MoveInfo{3, 15, 12, board::Colour::Black,
                         c.toMove == 1 ? board::Colour::Black : board::Colour::White,
                         board::Captures{c.black, c.white}});
        EXPECT_EQ(shown(24, 47), c.line);
    }
}

}  // namespace
}  // namespace quib::console
