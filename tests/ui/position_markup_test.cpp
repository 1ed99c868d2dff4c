// FF[4] markup on the node shown: drawn over the position, wiped when another node is
// shown, drawn again on the way back, with the same minimal redraw as the marks and
// letters; the node's own marks and letters keep their points and their look.
#include <gtest/gtest.h>

#include "../support/recording_display.h"
#include "../support/scripted_keys.h"
#include "../support/tree_fixtures.h"
#include "../support/viewer.h"
#include "console/console_display.h"
#include "console/cp437.h"
#include "record/charset.h"
#include "tree/annotate.h"
#include "ui/position.h"

namespace quib::ui {
namespace {

using board::Board;
using fixture::addNode;
using fixture::lines;
using tree::Node;

// A black stone at A5 and a white one at B5; the next node plays C3 with every kind
// of markup, the one after it D3 with none.
constexpr const char* kRoot = "AB[aa]AW[ba]";
constexpr const char* kMarked = "B[cc]LB[aa:A][dd:1]TR[ba]CR[ee]SQ[ea]MA[ae]DD[bb:bc]";
constexpr const char* kPlain = "W[dc]";

class PositionMarkupTest : public ::testing::Test {
protected:
    PositionMarkupTest() {
        game.boardSize = 5;
        root = addNode(counter, nullptr, kRoot);
        marked = addNode(counter, root, kMarked);
        plain = addNode(counter, marked, kPlain);
    }
    ~PositionMarkupTest() override { tree::freeTree(root); }

    board::GameState game;
    board::PlayState play;
    fixture::RecordingDisplay display;
    fixture::Viewer viewer{game, display};
    Position& position = viewer.position;
    Board& shown = viewer.shown;
    tree::NodeCounter counter;
    Node* root;
    Node* marked;
    Node* plain;
};

const std::vector<std::string> kMarkupDrawn = {
    "markup 0 0 1 label A", "markup 3 3 0 label 1", "markup 1 0 2 triangle", "markup 4 4 0 circle",
    "markup 4 0 0 square",  "markup 0 4 0 cross",   "markup 1 1 0 dimmed",   "markup 1 2 0 dimmed",
};
const std::vector<std::string> kMarkupWiped = {
    "point 0 0 1", "point 3 3 0", "point 1 0 2", "point 4 4 0",
    "point 4 0 0", "point 0 4 0", "point 1 1 0", "point 1 2 0",
};

// Each kind once, then wiped by the step on (each point once, with the new stone),
// then drawn again by the step back (with the stone taken away).
TEST_F(PositionMarkupTest, MarkupIsDrawnWipedAndDrawnAgain) {
    viewer.gotoNode(root);
    display.log.clear();
    viewer.stepToNode(marked);
    std::vector<std::string> expected = {"clear", "point 2 2 1"};
    expected.insert(expected.end(), kMarkupDrawn.begin(), kMarkupDrawn.end());
    expected.insert(expected.end(), {"node 1", "move 2 2 1 0"});
    EXPECT_EQ(display.log, expected);

    display.log.clear();
    viewer.stepToNode(plain);
    expected = {"clear"};
    expected.insert(expected.end(), kMarkupWiped.begin(), kMarkupWiped.end());
    expected.insert(expected.end(), {"point 3 2 2", "node 2", "move 3 2 2 1"});
    EXPECT_EQ(display.log, expected);
    EXPECT_TRUE(position.state.shownMarkup.empty());

    display.log.clear();
    viewer.gotoNode(marked);
    expected = {"clear", "point 3 2 0"};
    expected.insert(expected.end(), kMarkupDrawn.begin(), kMarkupDrawn.end());
    expected.insert(expected.end(), {"node 1", "move 2 2 1 0"});
    EXPECT_EQ(display.log, expected);

    // A rebuild of the node shown wipes and draws the same points, and no others.
    display.log.clear();
    viewer.gotoNode(marked);
    EXPECT_EQ(display.calls("point"), kMarkupWiped);
    EXPECT_EQ(display.calls("markup"), kMarkupDrawn);
}

// Where the node's own marks or letters stand, they are drawn as ever and the markup
// of the point is neither drawn nor wiped; once a letter goes, its point shows the
// markup.
TEST_F(PositionMarkupTest, MarksAndLettersKeepTheirPoints) {
    Node* both = addNode(counter, plain, "L[aa][cc]M[bb]TR[aa][bb][dd]LB[cc:Z]");
    Node* after = addNode(counter, both);
    viewer.gotoNode(both);
    EXPECT_EQ(display.calls("markup"), lines({"markup 3 3 0 triangle"}));
    EXPECT_EQ(display.calls("highlight"), lines({"highlight 1 1 0"}));
    EXPECT_EQ(display.calls("label"), lines({"label 0 0 a", "label 2 2 b"}));

    ASSERT_EQ(tree::markStone(both, tree::T_LETTER, 0, 0), tree::MarkChange::Removed);
    display.log.clear();
    position.relabel(both);
    EXPECT_EQ(display.log, lines({"point 1 1 0", "point 0 0 1", "point 2 2 1", "point 3 3 0",
                                  "markup 0 0 1 triangle", "markup 3 3 0 triangle",
                                  "highlight 1 1 0", "label 2 2 a"}));

    display.log.clear();
    viewer.stepToNode(after);
    EXPECT_EQ(display.calls("point"),
              lines({"point 1 1 0", "point 2 2 1", "point 0 0 1", "point 3 3 0"}));
    EXPECT_TRUE(display.calls("markup").empty());
}

// Scoring shows its boards with no node applied: the markup goes and none is drawn.
TEST_F(PositionMarkupTest, ARefreshWithoutANodeWipesTheMarkup) {
    viewer.gotoNode(marked);
    display.log.clear();
    position.refreshBoard(shown);
    EXPECT_EQ(display.log, kMarkupWiped);
    EXPECT_TRUE(position.state.shownMarkup.empty());
}

// A record of a smaller board shown next (another file, say): the markup shown
// before is wiped only where the new board has points.
TEST_F(PositionMarkupTest, MarkupOffTheNextBoardIsNotWiped) {
    viewer.gotoNode(marked);
    game.boardSize = 2;
    display.log.clear();
    viewer.gotoNode(root);
    EXPECT_EQ(display.calls("point"), lines({"point 0 0 1", "point 1 0 2", "point 1 1 0"}));
}

// The same views on the in-memory console, cell by cell.
class MarkupOnConsole : public PositionMarkupTest {
protected:
    MarkupOnConsole() { console.open(); }
    const console::Cell& at(int x, int y) const { return screen.cell(5 + 2 * x, 3 + y); }
    // The cells of the board's points, row by row.
    std::vector<console::Cell> boardCells() const {
        std::vector<console::Cell> cells;
        for (int y = 0; y < game.boardSize; ++y)
            for (int x = 0; x < game.boardSize; ++x) cells.push_back(at(x, y));
        return cells;
    }
    // The cells that showing the node writes.
    long written(Arrival arrival, fixture::Viewer& on, Node* node) {
        const long before = screen.cellsWritten;
        on.show(node, arrival);
        return screen.cellsWritten - before;
    }

    std::string fileName;
    console::Screen screen;
    console::ScriptedKeys keys;
    record::Charset charset = record::cp437Charset();
    console::ConsoleDisplay console{screen, keys, {game, play, fileName, &charset}};
    fixture::Viewer view{game, console};
};

using console::Cell;

TEST_F(MarkupOnConsole, EachKindHasItsCellAndTheStoneShowsThroughItsAttribute) {
    for (bool inverse : {false, true}) {
        SCOPED_TRACE(inverse ? "inverse video" : "normal video");
        if (inverse) {
            const char* option = "ASCINV";
            console.parseOption(option);
        }
        const uint8_t normal = inverse ? 0x70 : 0x07;
        const uint8_t onBlack = inverse ? 0x07 : 0x70, onWhite = inverse ? 0x7F : 0x0F;
        const uint8_t dim = inverse ? 0x78 : 0x08;
        console.drawBoard(view.shown);
        view.gotoNode(root);
        const std::vector<Cell> rootCells = boardCells();
        view.stepToNode(marked);
        const std::vector<Cell> markedCells = boardCells();
        EXPECT_EQ(at(0, 0), (Cell{'A', onBlack}));              // a label on a black stone
        EXPECT_EQ(at(3, 3), (Cell{'1', normal}));               // on an empty star point
        EXPECT_EQ(at(1, 0), (Cell{0x1E, onWhite, U'\u25B2'}));  // a triangle on a white stone
        EXPECT_EQ(at(4, 4), (Cell{0x09, normal, U'\u25CB'}));
        EXPECT_EQ(at(4, 0), (Cell{0x08, normal, U'\u25D8'}));
        EXPECT_EQ(at(0, 4), (Cell{'x', normal, U'x'}));
        EXPECT_EQ(at(1, 1), (Cell{0xFA, dim}));
        EXPECT_EQ(at(1, 2), (Cell{0xFA, dim}));
        EXPECT_EQ(at(2, 2), (Cell{0xFE, normal}));  // the move, without markup
        EXPECT_EQ(screen.attribute(), normal);

        // Stepping on leaves the board as a node without markup shows it.
        view.stepToNode(plain);
        std::vector<Cell> plainCells = rootCells;
        plainCells[2 * 5 + 2] = Cell{0xFE, normal};
        plainCells[2 * 5 + 3] = Cell{'O', normal};
        EXPECT_EQ(boardCells(), plainCells);
        EXPECT_EQ(at(3, 3), (Cell{'.', normal}));

        // And back, the markup again.
        view.gotoNode(marked);
        EXPECT_EQ(boardCells(), markedCells);
    }
}

// A label shows its first character that is not a blank, in the record's charset; a
// point has one cell, so a wide character shows as '?' unless it is a full-width
// form of an ASCII character.
TEST_F(MarkupOnConsole, ALabelShowsItsFirstCharacter) {
    struct Case {
        record::Charset charset;
        const char* label;
        Cell cell;
    };
    const Case cases[] = {
        {record::cp437Charset(), "12", Cell{'1', 0x0F}},
        {record::cp437Charset(), "\\ B", Cell{'B', 0x0F}},
        {record::cp437Charset(), "\x82t\xe9", Cell{0x82, 0x0F}},
        {record::utf8Charset(), "\xc3\xa9t\xc3\xa9", Cell{'?', 0x0F, U'\u00E9'}},
        {record::utf8Charset(), "\xef\xbc\xa1", Cell{'A', 0x0F}},  // U+FF21
        {record::utf8Charset(), "\xe3\x81\x82", Cell{'?', 0x0F}},  // U+3042, wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        charset = c.charset;
        Node* lettered = addNode(counter, nullptr, std::string(kRoot) + "LB[ba:" + c.label + "]");
        console.drawBoard(view.shown);
        view.gotoNode(lettered);
        EXPECT_EQ(at(1, 0), c.cell);  // on the white stone
        tree::freeTree(lettered);
    }
}

// The redraw on the console: the markup adds its own points to what is drawn, once
// each way, and a node whose kept properties hold no markup draws exactly as a node
// without them.
TEST_F(MarkupOnConsole, MarkupAddsItsPointsToTheRedrawAndNothingElse) {
    tree::NodeCounter otherCounter;
    Node* otherRoot = addNode(otherCounter, nullptr, std::string(kRoot) + "GC[game]");
    Node* unmarked = addNode(otherCounter, otherRoot, "B[cc]BL[300]SL[aa]");
    Node* otherPlain = addNode(otherCounter, unmarked, kPlain);
    board::GameState otherGame;
    otherGame.boardSize = 5;
    board::PlayState otherPlay;
    console::Screen otherScreen;
    console::ConsoleDisplay other{otherScreen, keys, {otherGame, otherPlay, fileName, &charset}};
    fixture::Viewer otherView{otherGame, other};

    console.drawBoard(view.shown);
    other.drawBoard(otherView.shown);
    view.gotoNode(root);
    otherView.gotoNode(otherRoot);
    EXPECT_EQ(screen.dump(), otherScreen.dump());

    // The step on draws the eight points of markup more, the step off wipes them,
    // the step back draws them again.
    const struct {
        Arrival arrival;
        Node* node;
        Node* otherNode;
        long more;
    } steps[] = {{Arrival::Step, marked, unmarked, 8},
                 {Arrival::Step, plain, otherPlain, 8},
                 {Arrival::Jump, marked, unmarked, 8},
                 {Arrival::Jump, plain, otherPlain, 8}};
    for (const auto& step : steps) {
        const long before = otherScreen.cellsWritten;
        otherView.show(step.otherNode, step.arrival);
        const long plainCount = otherScreen.cellsWritten - before;
        EXPECT_EQ(written(step.arrival, view, step.node), plainCount + step.more);
    }
    // Without markup on the screen the two are the same, cell by cell.
    for (int row = 1; row <= console::kRows; ++row)
        for (int column = 1; column <= console::kColumns; ++column)
            ASSERT_EQ(screen.cell(column, row), otherScreen.cell(column, row)) << column << row;
    tree::freeTree(otherRoot);
}

// Outside UTF-8 each glyph has its ASCII look-alike, which no byte of a text takes on.
TEST(MarkupGlyphs, HaveLookalikesOfTheirOwn) {
    const std::pair<uint8_t, char> glyphs[] = {{0x1E, '^'}, {0x09, '@'}, {0x08, '['}, {'x', 'x'}};
    for (auto [byte, lookalike] : glyphs) {
        EXPECT_EQ(console::characterLookalike(console::kCp437[byte]), lookalike);
        if (byte < 0x20) {
            EXPECT_EQ(console::asciiLookalike(byte), '?');
        }
    }
    EXPECT_EQ(console::characterLookalike(U'\u00E9'), '?');
    EXPECT_EQ(console::characterLookalike(U'A'), 'A');
}

}  // namespace
}  // namespace quib::ui
