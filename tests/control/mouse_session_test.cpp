// The mouse as a player meets it in the running loop: a click on a point brings the
// cursor there and a second one plays, the wheel steps, a click on a variation goes
// there, one in the comment window scrolls it, and in the scoring dialogue a click
// takes a group off as space does.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../support/session_fixture.h"
#include "console/keys.h"
#include "console/layout.h"
#include "tree/node.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;
using console::mouseCode;
using console::MouseEvent;
namespace layout = console::layout;

class MouseTest : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        char name[] = "/tmp/qmXXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& text) {
        std::string path = dir_ + "/m.sgf";
        std::ofstream(path) << text;
        return path;
    }
    // Mouse events at a cell of the screen, run as the terminal would give them.
    void click(int column, int row) { event(MouseEvent::Kind::Click, column, row); }
    void clickPoint(int x, int y) { click(layout::pointColumn(x), layout::pointRow(y)); }
    void wheel(bool up) {
        event(up ? MouseEvent::Kind::WheelUp : MouseEvent::Kind::WheelDown, 60, 10);
    }
    void event(MouseEvent::Kind kind, int column, int row) {
        keys.key(mouseCode({kind, column, row}));
        run();
    }
    std::pair<int, int> cursor() const { return {program.play.cursorX, program.play.cursorY}; }
    uint8_t glyph(int x, int y) const {
        return screen.cell(layout::pointColumn(x), layout::pointRow(y)).byte;
    }
    std::string dir_;
};

TEST_F(MouseTest, AClickMovesTheCursorAndASecondOnePlays) {
    startWith({file("(;SZ[19];B[aa])")});
    wheel(false);
    clickPoint(3, 2);
    EXPECT_EQ(cursor(), std::make_pair(3, 2));
    EXPECT_EQ(at(3, 2), board::EMPTY);  // nothing played yet
    // The blank cell after a point is the point's: the same point again plays there,
    // once the record may be changed.
    keys.key(mouseCode({MouseEvent::Kind::Click, layout::pointColumn(3) + 1, layout::pointRow(2)}));
    std::string asked;
    keys.then([&] { asked = row(24); });
    type("y\r");
    EXPECT_EQ(asked, " Modify tree (y/N)?");
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(at(3, 2), board::WHITE);
    EXPECT_EQ(moveLine(), "White #2 at 'D17'");
    // A click off the board (the frame, the coordinates) leaves the cursor where it is.
    clickPoint(18, 18);
    click(layout::frameRight(19), layout::pointRow(18));
    click(layout::kNumberColumn, layout::pointRow(5));
    click(layout::pointColumn(4), layout::frameBottom(19));
    EXPECT_EQ(cursor(), std::make_pair(18, 18));
    clickPoint(18, 18);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(at(18, 18), board::BLACK);
    // A click on an occupied point plays nothing, as the move key there.
    clickPoint(3, 2);
    clickPoint(3, 2);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(at(3, 2), board::WHITE);
}

TEST_F(MouseTest, TheWheelStepsBackAndForward) {
    startWith({file("(;SZ[9];B[aa];W[bb];B[cc])")});
    wheel(false);
    wheel(false);
    EXPECT_EQ(shown(), 2);
    wheel(true);
    EXPECT_EQ(shown(), 1);
    wheel(true);
    wheel(true);  // at the root it stays
    EXPECT_EQ(shown(), 0);
}

TEST_F(MouseTest, AClickOnAVariationGoesThere) {
    startWith({file("(;SZ[9](;B[aa]N[first])(;B[bb]N[second])(;B[cc]N[third]))")});
    // A click on a row of the list beyond its variations does nothing.
    click(layout::kVariationColumn + 10, layout::kVariationTop + 3);
    EXPECT_EQ(shown(), 0);
    click(layout::kVariationColumn + 10, layout::kVariationTop + 1);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(at(1, 1), board::BLACK);
    EXPECT_NE(row(layout::kNodeRow).find("second"), std::string::npos);
}

TEST_F(MouseTest, AClickInTheCommentWindowScrollsItsUpperHalfUpAndItsLowerHalfDown) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line" + std::to_string(i) + "\n";
    startWith({file("(;FF[4]SZ[9]C[" + text + "])")});
    const int column = layout::kCommentLeft + 5;
    const int lowest = layout::kCommentBottom, upper = layout::kCommentTop + 5;
    auto topLine = [this] {
        std::string s = screen.rowText(layout::kCommentTop, layout::kCommentLeft);
        return s.erase(s.find_last_not_of(' ') + 1);
    };
    ASSERT_EQ(topLine(), "line1");
    click(column, upper);  // already at the top
    EXPECT_EQ(topLine(), "line1");
    click(column, upper + 1);  // the first row of the lower half
    EXPECT_EQ(topLine(), "line12");
    click(column, lowest);
    EXPECT_EQ(topLine(), "line23");
    click(column, layout::kCommentTop);
    EXPECT_EQ(topLine(), "line12");
    EXPECT_EQ(shown(), 0);
}

// The scoring dialogue: a click on another point brings the cursor there, one on the
// cursor's point takes its group off; the wheel and clicks elsewhere do nothing there.
TEST_F(MouseTest, InTheScoringDialogueAClickTakesTheGroupOff) {
    startWith({file("(;SZ[5]AB[aa][ba][ab]AW[ee][de])")});
    const uint8_t white = glyph(4, 4), empty = glyph(4, 2);
    uint8_t during = 0, removed = 0, other = 0;
    std::pair<int, int> moved;
    keys.type("s");  // score
    keys.key(mouseCode({MouseEvent::Kind::Click, layout::pointColumn(4), layout::pointRow(4)}));
    keys.key(mouseCode({MouseEvent::Kind::WheelDown, 10, 5}));
    keys.key(mouseCode({MouseEvent::Kind::Click, 60, 10}));
    keys.then([&] {
        during = glyph(4, 4);
        moved = cursor();
    });
    keys.key(mouseCode({MouseEvent::Kind::Click, layout::pointColumn(4), layout::pointRow(4)}));
    keys.then([&] {
        removed = glyph(4, 4);
        other = glyph(3, 4);
    });
    keys.type("q");  // abort
    run();
    EXPECT_EQ(moved, std::make_pair(4, 4));
    EXPECT_EQ(during, white);
    EXPECT_EQ(removed, empty);
    EXPECT_EQ(other, empty);        // the whole group of two
    EXPECT_EQ(glyph(4, 4), white);  // shown again once the dialogue is left
    EXPECT_EQ(shown(), 0);
}

// A click or the wheel while a question waits is no answer and types nothing.
TEST_F(MouseTest, AQuestionPassesOverTheMouse) {
    startWith({});
    keys.type("q");
    keys.key(mouseCode({MouseEvent::Kind::Click, layout::pointColumn(3), layout::pointRow(2)}));
    keys.key(mouseCode({MouseEvent::Kind::WheelUp, 10, 5}));
    keys.type("y\r");
    run();
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

// On a big screen a click on a node of the tree view goes there, one on a game of the
// list shows that game, and the comment window's halves are those of its own height.
TEST_F(MouseTest, OnABigScreenTheTreeViewTheGameListAndTheTallerCommentAnswer) {
    screen.resize(160, 50);
    std::string record = "(;GM[1]PB[Ann]C[";
    for (int i = 1; i <= 60; ++i) record += "line " + std::to_string(i) + "\n\n";
    record += "];B[aa](;W[bb];B[cc])(;W[cc]))\n(;GM[1]PB[Cy]PW[Di])\n";
    startWith({file(record)});
    // The cell of the tree view that shows node 4 (W[cc]).
    const layout::Area view = layout::layoutOf(screen).treeView;
    int column = 0, row = 0;
    for (int r = view.top; r <= view.bottom() && column == 0; ++r)
        for (int c = view.left; c <= view.right(); ++c) {
            const tree::Node* n = session.display.nodeAtCell(c, r);
            if (n != nullptr && n->number == 4) {
                column = c, row = r;
                break;
            }
        }
    ASSERT_NE(column, 0);
    click(column, row);
    EXPECT_EQ(shown(), 4);

    // The lower half of the taller window pages the comment down.
    type("b");
    const layout::Area comment = layout::layoutOf(screen).comment;
    const std::string first = screen.rowText(comment.top, comment.left, comment.right());
    click(comment.left + 5, comment.bottom() - 1);
    EXPECT_NE(screen.rowText(comment.top, comment.left, comment.right()), first);
    click(comment.left + 5, comment.top + 1);
    EXPECT_EQ(screen.rowText(comment.top, comment.left, comment.right()), first);

    // The second game of the list.
    const layout::Area list = layout::layoutOf(screen).gameList;
    ASSERT_FALSE(list.none());
    click(list.left + 3, list.top + 2);
    EXPECT_EQ(session.display.gameAtCell(list.left + 3, list.top + 2), 1);
    EXPECT_EQ(screen.rowText(list.top, list.left, list.left + 10), "Game 2 of 2");
}

}  // namespace
}  // namespace quib::control
