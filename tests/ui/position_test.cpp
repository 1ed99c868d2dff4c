#include "ui/position.h"

#include <gtest/gtest.h>

#include "../board/fixtures.h"
#include "../support/recording_display.h"
#include "../support/scripted_keys.h"
#include "../support/tree_fixtures.h"
#include "../support/viewer.h"
#include "board/stones.h"
#include "console/console_display.h"
#include "tree/annotate.h"
#include "tree/edit.h"

namespace quib::ui {
namespace {

using namespace board;

using fixture::addNode;
using fixture::lines;
using fixture::picture;
using fixture::RecordingDisplay;
using fixture::toDiagram;
using tree::Node;

// A position on a board of 5 x 5 with a logging display; the tree is built node by
// node in the record notation.
class PositionTest : public ::testing::Test {
protected:
    PositionTest() { game.boardSize = 5; }
    ~PositionTest() override { tree::freeTree(root); }

    Node* node(Node* parent, const std::string& props = "") {
        Node* n = addNode(counter, parent, props);
        if (parent == nullptr) root = n;
        return n;
    }
    std::string board() const { return toDiagram(shown, game.boardSize); }

    GameState game;
    RecordingDisplay display;
    fixture::Viewer viewer{game, display};
    PlayState& play = viewer.play;
    Position& position = viewer.position;
    Board& shown = viewer.shown;
    tree::NodeCounter counter;
    Node* root = nullptr;
};

TEST_F(PositionTest, TheRootOfAnEmptyTreeShowsAnEmptyBoard) {
    node(nullptr);
    boardSet(shown, 2, 2, BLACK);  // left from a position shown before
    viewer.captures.black = 4;
    viewer.captures.white = 1;
    viewer.gotoNode(root);
    EXPECT_EQ(display.log, lines({"clear", "point 2 2 0", "node 0", "move -1 -1 0 0"}));
    EXPECT_EQ(shown, Board{});
    EXPECT_EQ(viewer.captures.black, 0);
    EXPECT_EQ(viewer.captures.white, 0);
}

// Forward onto a capture of two stones: the new stone and the two emptied points are
// drawn, nothing else.
TEST_F(PositionTest, SteppingOntoACaptureOfTwoDrawsThreePoints) {
    node(nullptr, "AB[aa][da][bb]AW[ba][ca]");
    Node* capture = node(root, "B[cb]");
    viewer.gotoNode(root);
    EXPECT_EQ(board(), picture("XOOX."
                               ".X..."
                               "....."
                               "....."
                               "....."));
    display.log.clear();
    viewer.stepToNode(capture);
    EXPECT_EQ(display.log, lines({"clear", "point 2 1 1", "point 2 0 0", "point 1 0 0", "node 1",
                                  "move 2 1 1 0"}));
    EXPECT_EQ(board(), picture("X..X."
                               ".XX.."
                               "....."
                               "....."
                               "....."));
    EXPECT_EQ(viewer.captures.white, 2);
    EXPECT_EQ(viewer.captures.black, 0);
    EXPECT_EQ(play.toMove, Colour::White);

    // The same position rebuilt from the root draws nothing more.
    display.log.clear();
    viewer.gotoNode(capture);
    EXPECT_TRUE(display.calls("point").empty());
    EXPECT_EQ(viewer.captures.white, 2);
}

// The same step on the console: three cells of the board change.
TEST(PositionOnConsole, SteppingOntoACaptureChangesThreeBoardCells) {
    GameState game;
    game.boardSize = 5;
    PlayState play;
    std::string fileName;
    console::Screen screen;
    console::ScriptedKeys keys;
    console::ConsoleDisplay display(screen, keys, {game, play, fileName});
    fixture::Viewer viewer(game, display);
    tree::NodeCounter counter;
    Node* root = addNode(counter, nullptr, "AB[aa][da][bb]AW[ba][ca]");
    Node* capture = addNode(counter, root, "B[cb]");
    display.open();
    display.drawBoard(viewer.shown);
    viewer.gotoNode(root);
    const std::string before = screen.dump();
    viewer.stepToNode(capture);
    const std::string after = screen.dump();
    int changed = 0;
    for (int row = 3; row < 3 + game.boardSize; ++row)
        for (int column = 5; column < 5 + 2 * game.boardSize; ++column)
            changed += before[(row - 1) * 81 + column - 1] != after[(row - 1) * 81 + column - 1];
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(screen.cell(9, 4).byte, display.tables().glyphTable[0]);  // the new black stone
    EXPECT_EQ(screen.cell(7, 3).byte, display.tables().glyphTable[5]);  // an emptied point
    tree::freeTree(root);
}

TEST_F(PositionTest, ANodeWithBothMovesPlacesThemInListOrderAndNamesBlack) {
    node(nullptr);
    Node* both = node(root, "W[cc]B[ab][ea]W[bb]B[bb]");
    viewer.gotoNode(root);
    display.log.clear();
    viewer.stepToNode(both);
    EXPECT_EQ(board(), picture("....X"
                               "XX..."
                               "..O.."
                               "....."
                               "....."));
    EXPECT_EQ(position.state.moveCount, 4);  // one per move property, whatever its points
    // Of the first black move's points, the one in the leftmost column is named.
    EXPECT_EQ(display.calls("move"), lines({"move 0 1 4 0"}));
    EXPECT_EQ(play.toMove, Colour::White);
}

TEST_F(PositionTest, LettersAreDrawnInListOrderAndWipedOnTheNextNode) {
    node(nullptr);
    Node* lettered = node(root, "B[dd]L[aa][bb][cc]");
    Node* next = node(lettered, "W[ee]");
    viewer.gotoNode(lettered);
    EXPECT_EQ(display.calls("label"), lines({"label 0 0 a", "label 1 1 b", "label 2 2 c"}));
    display.log.clear();
    viewer.stepToNode(next);
    EXPECT_EQ(display.calls("point"),
              lines({"point 0 0 0", "point 1 1 0", "point 2 2 0", "point 4 4 2"}));
    EXPECT_TRUE(display.calls("label").empty());
    EXPECT_EQ(position.state.shownLetters, PointList{});
}

// A record whose size is smaller than its points: entries off the board are neither
// drawn nor wiped, and the others keep the letter of their place in the list.
TEST_F(PositionTest, MarksAndLettersOffTheBoardAreSkipped) {
    node(nullptr);
    Node* marked = node(root, "L[aa][gg][cc]M[hb][dd]");
    Node* next = node(marked);
    viewer.gotoNode(marked);
    EXPECT_EQ(display.calls("label"), lines({"label 0 0 a", "label 2 2 c"}));
    EXPECT_EQ(display.calls("highlight"), lines({"highlight 3 3 0"}));
    display.log.clear();
    viewer.stepToNode(next);
    EXPECT_EQ(display.calls("point"), lines({"point 3 3 0", "point 0 0 0", "point 2 2 0"}));
}

// The marks shown are a copy: once the node's last mark is taken away (and its list
// freed), the next rebuild still wipes the point, and highlights nothing.
TEST_F(PositionTest, ARemovedLastMarkIsWiped) {
    node(nullptr);
    Node* marked = node(root, "B[aa]M[bb]");
    viewer.gotoNode(marked);
    EXPECT_EQ(display.calls("highlight"), lines({"highlight 1 1 0"}));
    ASSERT_EQ(tree::markStone(marked, tree::T_MARK, 1, 1), tree::MarkChange::Removed);
    ASSERT_EQ(tree::findProp(marked, tree::T_MARK), nullptr);
    display.log.clear();
    viewer.gotoNode(marked);
    EXPECT_EQ(display.calls("point"), lines({"point 1 1 0"}));
    EXPECT_TRUE(display.calls("highlight").empty());
    EXPECT_EQ(position.state.shownMarks, PointList{});
}

// Scoring shows its own boards through refreshBoard, with no node applied: the
// marks and letters go, and none are drawn.
TEST_F(PositionTest, ARefreshWithoutANodeWipesMarksAndLetters) {
    node(nullptr);
    Node* marked = node(root, "B[aa]M[bb]L[cc]");
    viewer.gotoNode(marked);
    display.log.clear();
    Board other = shown;
    boardSet(other, 4, 4, WHITE);
    position.refreshBoard(other);
    EXPECT_EQ(display.log, lines({"point 1 1 0", "point 2 2 0", "point 4 4 2"}));
    EXPECT_EQ(position.state.shownMarks, PointList{});
    EXPECT_EQ(position.state.shownLetters, PointList{});
}

// After a pass the other side is to move, also on a node without a move below it,
// and the move line names the pass; the next move sets the side again.
TEST_F(PositionTest, APassGivesTheMoveToTheOtherSideUntilTheNextMove) {
    struct Case {
        const char* first;
        Colour pass;
        const char* second;
        Colour sideAfterFirst;
        const char* lineAfterPass;
        const char* lineAfterSecond;
        Colour sideAfterSecond;
    };
    const Case cases[] = {
        {"B[aa]", Colour::White, "B[bb]", Colour::White, "move -2 -1 2 1", "move 1 1 3 0",
         Colour::White},
        {"W[aa]", Colour::Black, "W[bb]", Colour::Black, "move -2 -1 2 0", "move 1 1 3 1",
         Colour::Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        tree::freeTree(root);
        viewer.positions.forgetTree();
        node(nullptr);
        Node* first = node(root, c.first);
        tree::makePass(first, c.pass, counter);  // as the Pass command records it
        Node* pass = first->firstChild;
        Node* setup = node(pass, "AB[ee]");
        Node* second = node(setup, c.second);
        viewer.gotoNode(first);
        EXPECT_EQ(play.toMove, c.sideAfterFirst);
        display.log.clear();
        viewer.stepToNode(pass);
        EXPECT_EQ(display.calls("move"), lines({c.lineAfterPass}));
        EXPECT_EQ(play.toMove, opponent(c.sideAfterFirst));
        // A redraw and a node without a move keep the side.
        viewer.gotoNode(pass);
        EXPECT_EQ(play.toMove, opponent(c.sideAfterFirst));
        viewer.stepToNode(setup);
        EXPECT_EQ(play.toMove, opponent(c.sideAfterFirst));
        display.log.clear();
        viewer.stepToNode(second);
        EXPECT_EQ(display.calls("move"), lines({c.lineAfterSecond}));
        EXPECT_EQ(play.toMove, c.sideAfterSecond);
    }
}

// A node of setup stones only: rebuilt, its move line is blank; stepped to from its
// parent, the parent's move line stays. The side to move is the other side of the
// last move on its way to the root, whatever it was before.
TEST_F(PositionTest, ASetupOnlyNodeKeepsTheParentsMoveLineOnlyWhenStepped) {
    node(nullptr, "B[aa]");
    Node* setup = node(root, "AB[cc]");
    viewer.gotoNode(setup);
    EXPECT_EQ(display.calls("move"), lines({"move -1 -1 1 0"}));
    viewer.gotoNode(root);
    EXPECT_EQ(play.toMove, Colour::White);
    display.log.clear();
    viewer.stepToNode(setup);
    EXPECT_EQ(display.calls("move"), lines({"move 0 0 1 0"}));
    play.toMove = Colour::Black;
    display.log.clear();
    viewer.gotoNode(setup);
    EXPECT_EQ(display.calls("move"), lines({"move -1 -1 1 0"}));
    EXPECT_EQ(play.toMove, Colour::White);
    EXPECT_EQ(board(), picture("X...."
                               "....."
                               "..X.."
                               "....."
                               "....."));
}

// A pass in a record is a move without a point on the board: it counts, names no
// point (not the point of the move before it) and gives the turn to the other side.
TEST_F(PositionTest, ARecordedPassNamesNoPoint) {
    node(nullptr);
    Node* black = node(root, "B[aa]");
    Node* pass = node(black, "W[]");
    Node* offBoard = node(pass, "B[ss]");
    viewer.gotoNode(black);
    display.log.clear();
    viewer.stepToNode(pass);
    EXPECT_EQ(display.calls("move"), lines({"move -1 -1 2 1"}));
    EXPECT_EQ(play.toMove, Colour::Black);
    display.log.clear();
    viewer.stepToNode(offBoard);  // (18, 18), off this board: named as such
    EXPECT_EQ(display.calls("move"), lines({"move -3 -1 3 0"}));
    EXPECT_EQ(play.toMove, Colour::White);
    play.toMove = Colour::White;
    viewer.gotoNode(pass);
    EXPECT_EQ(play.toMove, Colour::Black);
    EXPECT_EQ(board(), picture("X...."
                               "....."
                               "....."
                               "....."
                               "....."));
}

// Setup stones capture like moves and their captures count; emptying captures
// nothing; a recorded suicide stays on the board. Rebuilt or stepped, the result is
// the same.
TEST_F(PositionTest, SetupStonesCaptureAndARecordedSuicideStays) {
    node(nullptr, "AB[aa][ba]AW[ab][bb]");
    Node* whiteSetup = node(root, "AW[ca]");
    Node* emptied = node(whiteSetup, "AE[ab]");
    Node* suicide = node(emptied, "AW[ed][de]B[ee]");
    viewer.gotoNode(root);
    viewer.stepToNode(whiteSetup);
    EXPECT_EQ(board(), picture("..O.."
                               "OO..."
                               "....."
                               "....."
                               "....."));
    EXPECT_EQ(viewer.captures.black, 2);
    viewer.stepToNode(emptied);
    EXPECT_EQ(viewer.captures.black, 2);
    EXPECT_EQ(viewer.captures.white, 0);
    viewer.stepToNode(suicide);
    const std::string stepped = board();
    EXPECT_EQ(stepped, picture("..O.."
                               ".O..."
                               "....."
                               "....O"
                               "...OX"));
    EXPECT_EQ(countLiberties(shown, 4, 4, 5), 0);
    viewer.gotoNode(root);
    viewer.gotoNode(suicide);
    EXPECT_EQ(board(), stepped);
    EXPECT_EQ(viewer.captures.black, 2);
    EXPECT_EQ(viewer.captures.white, 0);
    EXPECT_EQ(position.state.moveCount, 1);
}

// Going to another branch draws only the points that differ; the comment window is
// cleared before the node's comment is shown, and the node keeps its own text.
TEST_F(PositionTest, ARebuildDrawsOnlyWhatDiffersAndShowsTheComment) {
    node(nullptr, "AB[cc]");
    Node* a = node(root, "B[aa]");
    Node* b = node(root, "B[bb]C[two\nlines]");
    viewer.gotoNode(a);
    display.log.clear();
    viewer.gotoNode(b);
    EXPECT_EQ(display.log, lines({"clear", "text two lines", "point 1 1 1", "point 0 0 0", "node 2",
                                  "move 1 1 1 0"}));
    EXPECT_EQ(tree::findProp(b, tree::T_COMMENT)->text(), "two\nlines");
    EXPECT_EQ(play.cursorX, 1);  // the cursor stands on the node's move
    EXPECT_EQ(play.cursorY, 1);
}

// An edit puts a stone on the board shown, which the cache knows nothing of, and
// prisoners are counted elsewhere: Back draws what differs from the screen, so the
// stone goes, and the prisoners are the position's again; the cache undid its step.
TEST_F(PositionTest, BackAfterAnEditOfTheScreenShowsThePosition) {
    node(nullptr);
    Node* a = node(root, "B[aa]");
    Node* b = node(a, "W[bb]");
    viewer.gotoNode(root);
    viewer.stepToNode(a);
    viewer.stepToNode(b);
    position.setPoint(4, 4, WHITE);
    viewer.captures.white = 3;
    display.log.clear();
    viewer.gotoNode(a);
    EXPECT_EQ(display.calls("point"), lines({"point 4 4 0", "point 1 1 0"}));
    EXPECT_EQ(boardGet(shown, 4, 4), EMPTY);
    EXPECT_EQ(viewer.captures.white, 0);
    EXPECT_EQ(viewer.positions.lastWork().undone, 1);
}

// The path is replayed with a loop: a line of a million moves is shown at its end,
// with its move number in full. Black plays along the top edge, white along the
// bottom one.
TEST_F(PositionTest, ALineOfAMillionMovesIsShownAtItsEnd) {
    game.boardSize = 19;
    Node* last = node(nullptr);
    for (int i = 1; i <= 1000000; ++i) {
        Node* n = tree::newnode(counter);
        tree::Property* move = tree::newProperty(i % 2 ? tree::T_BLACK : tree::T_WHITE);
        move->addPoint(i % 19, i % 2 ? 0 : 18);
        tree::pushProp(n, move);
        tree::attachChild(last, n);
        last = n;
    }
    viewer.gotoNode(last);
    EXPECT_EQ(position.state.moveCount, 1000000);
    char line[40];
    std::snprintf(line, sizeof line, "move %d 18 1000000 1", 1000000 % 19);
    EXPECT_EQ(display.calls("move").back(), line);
    EXPECT_EQ(board().substr(0, 20), "XXXXXXXXXXXXXXXXXXX\n");
}

}  // namespace
}  // namespace quib::ui
