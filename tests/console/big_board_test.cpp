// Boards larger than 19 x 19 on the screen: the layout that makes room for one where
// the screen has it, the frame with its letters and numbers, the move line's names,
// the part shown where the screen is too small, and clicks on far points.
#include <gtest/gtest.h>

#include "../support/console_fixture.h"
#include "console/layout.h"
#include "console/mouse.h"

namespace quib::console {
namespace {

using layout::Area;
using layout::layoutFor;

// The board drawn, the right side's shift and the windows, for boards that fit and
// boards that fall short of the room by a column or a row.
TEST(BigBoardLayoutTest, ABoardOver19x19GetsItsRoomOrItsCorner) {
    struct Case {
        int width, height, size;
        int board, shift;
        Area comment, tree;
        int messageRow;
    };
    const Case cases[] = {
        // Up to 19 x 19 the layout is that of the screen alone.
        {80, 25, 9, 9, 0, {47, 3, 33, 12}, {}, 24},
        {100, 30, 13, 13, 0, {47, 3, 53, 17}, {2, 25, 44, 4}, 29},
        // 25 x 25 needs 92 x 31: one column or one row less shows the corner.
        {80, 25, 25, 19, 0, {47, 3, 33, 12}, {}, 24},
        {91, 31, 25, 19, 0, {47, 3, 44, 18}, {2, 25, 44, 5}, 30},
        {92, 30, 25, 19, 0, {47, 3, 45, 17}, {2, 25, 44, 4}, 29},
        {92, 31, 25, 25, 12, {59, 3, 33, 18}, {}, 30},
        // The tree view starts two rows under the board's lower letters (row 29).
        {120, 40, 25, 25, 12, {59, 3, 61, 27}, {2, 31, 56, 8}, 39},
        // 52 x 52 needs 146 x 58; 160 x 50 shows up to 44 x 44.
        {146, 58, 52, 52, 66, {113, 3, 33, 45}, {}, 57},
        {145, 58, 52, 19, 0, {47, 3, 72, 45}, {2, 25, 44, 32}, 57},
        {160, 50, 44, 44, 50, {97, 3, 63, 37}, {}, 49},
        {160, 50, 45, 19, 0, {47, 3, 72, 37}, {2, 25, 44, 24}, 49},
    };
    for (const Case& c : cases) {
        const layout::Layout l = layoutFor(c.width, c.height, c.size);
        const std::string at = std::to_string(c.width) + " x " + std::to_string(c.height) +
                               ", board " + std::to_string(c.size);
        EXPECT_EQ(l.board, c.board) << at;
        EXPECT_EQ(l.shift, c.shift) << at;
        EXPECT_EQ(l.markerColumn(), 46 + c.shift) << at;
        EXPECT_EQ(l.comment, c.comment) << at;
        EXPECT_EQ(l.treeView, c.tree) << at;
        EXPECT_EQ(l.messageRow, c.messageRow) << at;
        // The board's lower letters stand above the message line.
        EXPECT_LT(layout::letterRowBelow(l.board), l.messageRow) << at;
    }
    // At 80 x 25 a board up to 19 x 19 changes nothing but the lines it draws.
    layout::Layout nine = layoutFor(80, 25, 9);
    nine.board = 19;
    EXPECT_EQ(nine, layoutFor(80, 25));
}

TEST(BigBoardLayoutTest, ColumnsAfterTheTwentyFifthHaveTwoLetters) {
    const std::pair<int, const char*> names[] = {
        {0, "A"},   {7, "H"},   {8, "J"},   {24, "Z"},  {25, "AA"}, {26, "AB"},
        {32, "AH"}, {33, "AJ"}, {49, "AZ"}, {50, "BA"}, {51, "BB"},
    };
    for (const auto& [x, name] : names) EXPECT_EQ(columnName(x), name) << x;
}

// A click maps to the point under it on the whole board, and to the comment window
// at its shifted place.
TEST(BigBoardLayoutTest, AClickFindsAFarPointOfABigBoard) {
    const layout::Layout l = layoutFor(146, 58, 52);
    using Kind = ClickPlace::Kind;
    struct Case {
        int column, row;
        Kind kind;
        board::Point point;
    };
    const Case cases[] = {
        {107, 54, Kind::Point, {51, 51}},  // the last point's own cell
        {108, 54, Kind::Elsewhere, {}},    // the frame after it
        {56, 3, Kind::Point, {25, 0}},     // the blank after column AA
        {113, 5, Kind::CommentUpper, {}},  // the comment window, right of the board
        {113, 40, Kind::CommentLower, {}},
    };
    for (const Case& c : cases) {
        const ClickPlace place = clickPlace(l, c.column, c.row, 0, 0);
        EXPECT_EQ(place.kind, c.kind) << c.column << "," << c.row;
        EXPECT_EQ(place.point, c.point) << c.column << "," << c.row;
    }
    // Where the board shows only its corner, a click beyond it is no point.
    EXPECT_EQ(clickPlace(layoutFor(80, 25, 52), 60, 5, 0, 0).kind, Kind::CommentUpper);
}

class BigBoardRenderTest : public quib::testing::ConsoleFixture {
protected:
    std::string text(int n, int from, int to = 0) const {
        std::string s = screen.rowText(n, from, to);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    void drawAt(int width, int height, int size) {
        screen.resize(width, height);
        game.boardSize = int16_t(size);
        display.drawBoard(board);
    }
    board::Board board;
};

// The whole 52 x 52 board: the two-letter names in the point's two cells above and
// below the frame, the rows numbered from 1 at the bottom on both sides, the right
// side moved right by 66 columns.
TEST_F(BigBoardRenderTest, A52x52BoardIsFramedWhole) {
    drawAt(146, 58, 52);
    for (int row : {1, 56}) {
        EXPECT_EQ(text(row, 5, 8), "A B") << row;
        EXPECT_EQ(text(row, 51, 60), "Y Z AAABAC") << row;
        EXPECT_EQ(text(row, 103, 110), "AZBABB") << row;
    }
    EXPECT_EQ(text(3, 2, 3), "52");
    EXPECT_EQ(text(3, 109, 110), "52");
    EXPECT_EQ(text(54, 2, 3), " 1");
    EXPECT_EQ(text(54, 109, 110), " 1");
    EXPECT_EQ(screen.cell(108, 2).byte, display.tables().glyphTable[G_TOP_RIGHT]);
    EXPECT_EQ(screen.cell(108, 55).byte, display.tables().glyphTable[G_BOTTOM_RIGHT]);
    EXPECT_EQ(text(54, 107, 107), std::string(1, char(display.tables().glyphTable[G_EMPTY])));
    EXPECT_EQ(text(55, 113, 121), "Commands:");
    EXPECT_EQ(text(56, 134), "(? for help)");

    display.showMoveInfo(ui::MoveInfo{26, 12, 12, board::Colour::Black});
    EXPECT_EQ(text(57, 2, 112), "Black #12 at 'AB40'");
    EXPECT_EQ(text(57, 113, 113), ">");  // the status line, shifted too
    display.showMoveInfo(ui::MoveInfo{51, 51, 300, board::Colour::White});
    EXPECT_EQ(text(57, 2, 112), "White #300 at 'BB1'");
}

// Where the screen is too small the board shows its top-left 19 x 19 corner with the
// rows named for the whole board; points beyond it are not drawn and the cursor
// stays on the corner.
TEST_F(BigBoardRenderTest, ABoardTooLargeForTheScreenShowsItsCorner) {
    drawAt(80, 25, 25);
    EXPECT_EQ(display.shownSize(25), 19);
    EXPECT_EQ(text(1, 5), "A B C D E F G H J K L M N O P Q R S T");
    EXPECT_EQ(text(3, 2, 3), "25");
    EXPECT_EQ(text(21, 2, 3), " 7");
    EXPECT_EQ(text(22, 47, 55), "Commands:");
    const std::string before = screen.dump();
    board::boardSet(board, 20, 3, board::BLACK);
    display.drawPoint(board, 20, 3);
    display.drawLabel(22, 22, 'a');
    EXPECT_EQ(screen.dump(), before);
    display.placeCursor(24, 2);
    EXPECT_EQ(screen.screenColumn(), layout::pointColumn(18));
    EXPECT_EQ(screen.screenRow(), layout::pointRow(2));

    // Grown to 92 x 31 it is drawn whole.
    drawAt(92, 31, 25);
    EXPECT_EQ(display.shownSize(25), 25);
    EXPECT_EQ(text(1, 5), "A B C D E F G H J K L M N O P Q R S T U V W X Y Z");
    EXPECT_EQ(text(27, 2, 3), " 1");
    board::boardSet(board, 20, 3, board::BLACK);
    display.drawPoint(board, 20, 3);
    EXPECT_EQ(screen.cell(layout::pointColumn(20), layout::pointRow(3)).byte,
              display.tables().glyphTable[G_BLACK]);
}

}  // namespace
}  // namespace quib::console
