// Scoring: the territory flood and count from diagrams, the result text, and the
// scoring dialogue driven by keys on the in-memory console.
#include <gtest/gtest.h>

#include "board/score.h"
#include "console/console_display.h"
#include "fixtures.h"

namespace quib::board {
namespace {

using fixture::fromDiagram;

// The board as rows: "X" and "O" stones, "." empty, "=" neutral, "b" black area,
// "w" white area, "*" pending.
std::string territory(const Board& b, int size) {
    const char glyph[] = ".XO=bw*";
    std::string out;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) out += glyph[boardGet(b, x, y)];
        out += '\n';
    }
    return out;
}

std::string rows(std::initializer_list<const char*> r) {
    std::string out;
    for (const char* line : r) out += std::string(line) + "\n";
    return out;
}

TEST(NoteNeighbour, StonesGiveTheirColourAndEmptyPointsArePushed) {
    struct Case {
        int16_t value;
        int bits;
        bool pushed;
    } cases[] = {
        {EMPTY, 0, true},    {BLACK, 1, false},      {WHITE, 2, false},      {NEUTRAL, 0, false},
        {BLACK_AREA, 0, false}, {WHITE_AREA, 0, false}, {PENDING, 0, false},
    };
    for (const Case& c : cases) {
        std::array<int, kMaxSize> stack{};
        int count = 1;  // one entry already there
        EXPECT_EQ(noteNeighbour(c.value, stack, count, 7), c.bits) << c.value;
        EXPECT_EQ(count, c.pushed ? 2 : 1) << c.value;
        if (c.pushed) {
            EXPECT_EQ(stack[1], 7);
        }
    }
}

TEST(FloodRegion, MarksOneRegionPendingAndReturnsTheColoursAroundIt) {
    struct Case {
        const char* diagram;
        int x, y;
        int mask;
        std::string after;
    } cases[] = {
        // Entered in the middle of a row: the run goes both ways.
        {"X...O"
         "XXXXX"
         "....."
         "....."
         ".....",
         2, 0, 3, rows({"X***O", "XXXXX", ".....", ".....", "....."})},
        // Only the region entered is flooded; the one beyond the wall is left.
        {"..X.."
         "..X.."
         "XXX.."
         "....."
         ".....",
         1, 1, 1, rows({"**X..", "**X..", "XXX..", ".....", "....."})},
        // A region that touches no stone.
        {"...."
         "...."
         "...."
         "....",
         3, 3, 0, rows({"****", "****", "****", "****"})},
        // A winding region is followed up and down to its far end, where white is.
        {".X..."
         ".X.X."
         ".X.X."
         "...X."
         "XXXXO",
         0, 0, 3, rows({"*X***", "*X*X*", "*X*X*", "***X*", "XXXXO"})},
    };
    for (const Case& c : cases) {
        Board b = fromDiagram(c.diagram);
        int size = fixture::diagramSize(c.diagram);
        EXPECT_EQ(floodRegion(b, c.x, c.y, size), c.mask) << c.diagram;
        EXPECT_EQ(territory(b, size), c.after);
    }
}

TEST(CountTerritory, EachRegionGoesToTheColourThatAloneBordersIt) {
    struct Case {
        const char* name;
        const char* diagram;
        std::string marked;
        std::array<int, 2> counts;
    } cases[] = {
        {"empty board", ".........", rows({"===", "===", "==="}), {0, 0}},
        {"one point", ".", rows({"="}), {0, 0}},
        {"no empty point", "XOOX", rows({"XO", "OX"}), {0, 0}},
        {"black, white and shared regions",
         "..X.O"
         "XXX.O"
         "...OO"
         "OOOO."
         ".....",
         rows({"bbX=O", "XXX=O", "===OO", "OOOOw", "wwwww"}), {2, 6}},
        {"a winding region bordered by black",
         ".X..."
         ".X.X."
         ".X.X."
         "...X."
         "XXXX.",
         rows({"bXbbb", "bXbXb", "bXbXb", "bbbXb", "XXXXb"}), {15, 0}},
        {"the same region with a white stone at its end",
         ".X..."
         ".X.X."
         ".X.X."
         "...X."
         "XXXXO",
         rows({"=X===", "=X=X=", "=X=X=", "===X=", "XXXXO"}), {0, 0}},
    };
    for (const Case& c : cases) {
        Board b = fromDiagram(c.diagram);
        int size = fixture::diagramSize(c.diagram);
        std::array<int, 2> counts{9, 9};
        countTerritory(b, counts, size);
        EXPECT_EQ(territory(b, size), c.marked) << c.name;
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

TEST(CountTerritory, AFullSizeBoardSplitByTwoLines) {
    std::string picture = std::string(9 * 19, '.') + std::string(19, 'X') + std::string(19, 'O') +
                          std::string(8 * 19, '.');
    Board b = fromDiagram(picture);
    std::array<int, 2> counts;
    countTerritory(b, counts, 19);
    EXPECT_EQ(counts, (std::array<int, 2>{9 * 19, 8 * 19}));
    EXPECT_EQ(boardGet(b, 0, 0), BLACK_AREA);
    EXPECT_EQ(boardGet(b, 18, 8), BLACK_AREA);
    EXPECT_EQ(boardGet(b, 0, 11), WHITE_AREA);
    EXPECT_EQ(boardGet(b, 18, 18), WHITE_AREA);
}

TEST(ScoreText, TerritoryPlusPrisonersAndTheWinner) {
    struct Case {
        std::array<int, 2> territory;
        int capturedBlack, capturedWhite;
        const char* text;
    } cases[] = {
        {{0, 0}, 0, 0, "Black: 0 + 0 = 0\n\nWhite: 0 + 0 = 0\n\nWhite wins by 0."},
        {{2, 6}, 1, 5, "Black: 2 + 5 = 7\n\nWhite: 6 + 1 = 7\n\nWhite wins by 0."},
        {{10, 2}, 0, 3, "Black: 10 + 3 = 13\n\nWhite: 2 + 0 = 2\n\nBlack wins by 11."},
        {{4, 9}, 2, 1, "Black: 4 + 1 = 5\n\nWhite: 9 + 2 = 11\n\nWhite wins by 6."},
        {{8, 7}, 0, 0, "Black: 8 + 0 = 8\n\nWhite: 7 + 0 = 7\n\nBlack wins by 1."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scoreText(c.territory, c.capturedBlack, c.capturedWhite), c.text);
}

// The dialogue on a 5 x 5 position with a dead white group of three stones.
class ScoreDialogue : public ::testing::Test {
protected:
    ScoreDialogue() {
        display.open();
        game.boardSize = 5;
        shown = fromDiagram(
            ".X..."
            "XOX.."
            "OOX.."
            "XX..."
            ".....");
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) display.drawPoint(shown, x, y);
        node = tree::newnode(counter);
        // A soft line break: the window shows a space, the tree keeps the newline.
        fixture::addProps(node, "C[own\ncomment]");
    }
    ~ScoreDialogue() override { tree::freeTree(node); }
    std::string row(int n, int from = 1) const {
        std::string s = screen.rowText(n, from);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // The board as drawn: "X", "O", "+" empty, "=" neutral, "." black area (or an
    // empty star point), "w" white area.
    std::string drawn() const {
        std::string out;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                uint8_t c = screen.cell(2 * x + 5, y + 3).byte;
                out += c == 0xFE ? 'X' : c == 0xFA ? '+' : c == 0xF8 ? 'w' : char(c);
            }
            out += '\n';
        }
        return out;
    }
    const std::string& comment() { return tree::findProp(node, tree::T_COMMENT)->text(); }
    // Notes the board drawn and the message line when the next key is read.
    void noteScreen() {
        keys.then([this] {
            board = drawn();
            message = row(24);
        });
    }

    GameState game;
    PlayState play;
    std::string fileName;
    console::Screen screen;
    console::ScriptedKeys keys;
    console::ConsoleDisplay display{screen, keys, {game, play, fileName}};
    Position position{game, play, display};
    bool permitted = true;
    ScoreContext context{position, game, play, display, [this] { return permitted; }};
    tree::NodeCounter counter;
    tree::Node* node;
    Board shown;
    std::string board, message;
};

TEST_F(ScoreDialogue, ShowsTheInstructionsOnAClearedMessageLine) {
    screen.moveCursor(2, 24);
    screen.writeText("old message");
    std::string window;
    keys.then([&] {
        message = row(24);
        window = row(3, 47) + "|" + row(5, 47) + "|" + row(7, 47);
    });
    keys.type("q");
    scoreGame(context, shown, node);
    EXPECT_EQ(message, "");
    EXPECT_EQ(window, "Press return to score|space to remove dead stones|q to abort");
}

TEST_F(ScoreDialogue, DeadStonesCountTwiceAndTheResultCanBeKept) {
    game.capturedBlack = 1;
    game.capturedWhite = 2;
    Board before = shown;
    std::string beforeDrawn = drawn();
    std::string removed;
    keys.type("22 ");  // the cursor down to (0, 2), a white stone: its group of three goes
    keys.then([&] { removed = drawn(); });
    keys.type("\r");  // count
    noteScreen();
    keys.type("y\r");  // keep the result as the comment
    scoreGame(context, shown, node);
    EXPECT_EQ(removed, rows({"+X+++", "X+X++", "++X++", "XX+.+", "+++++"}));
    // The three white points join black's territory: 19 points, and 2 + 3 prisoners.
    EXPECT_EQ(board, rows({".X...", "X.X..", "..X..", "XX...", "....."}));
    EXPECT_EQ(message, " Keep comment (Y/n)?");
    EXPECT_EQ(comment(), "Black: 19 + 5 = 24\n\nWhite: 0 + 1 = 1\n\nBlack wins by 23.");
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->next, nullptr);  // replaced, not added
    EXPECT_EQ(game.capturedBlack, 1);  // restored
    EXPECT_EQ(game.capturedWhite, 2);
    EXPECT_EQ(shown, before);  // the position from before scoring is shown again
    EXPECT_EQ(drawn(), beforeDrawn);
    // The comment window keeps the result.
    EXPECT_EQ(row(3, 47) + "|" + row(5, 47) + "|" + row(7, 47),
              "Black: 19 + 5 = 24|White: 0 + 1 = 1|Black wins by 23.");
}

TEST_F(ScoreDialogue, ANodeWithoutACommentGetsTheResult) {
    tree::freeTree(node);
    node = tree::newnode(counter);
    keys.type("\r\r");
    scoreGame(context, shown, node);
    ASSERT_NE(tree::findProp(node, tree::T_COMMENT), nullptr);
    EXPECT_EQ(comment(), "Black: 16 + 0 = 16\n\nWhite: 0 + 0 = 0\n\nBlack wins by 16.");
}

// Every way out but a kept result leaves the tree, the prisoners and the board, and
// brings the node's own comment back; Ctrl-L leaves the instructions standing.
TEST_F(ScoreDialogue, EndingsThatKeepNothing) {
    struct Case {
        const char* name;
        std::string keys;
        bool permitted;
        std::string window;
    } cases[] = {
        {"q aborts", "22 q", true, "own comment"},
        {"ESC aborts", "22 \x1b", true, "own comment"},
        {"the result declined", "22 \rn\r", true, "own comment"},
        {"the change refused", "22 \r\r", false, "own comment"},
        {"Ctrl-L", "22 \x0c", true, "Press return to score"},
    };
    for (const Case& c : cases) {
        play = PlayState{};
        game.capturedBlack = 3;
        game.capturedWhite = 4;
        Board before = shown;
        std::string beforeDrawn = drawn();
        permitted = c.permitted;
        keys.type(c.keys);
        scoreGame(context, shown, node);
        EXPECT_TRUE(keys.empty()) << c.name;
        EXPECT_EQ(comment(), "own\ncomment") << c.name;
        EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->next, nullptr) << c.name;
        EXPECT_EQ(game.capturedBlack, 3) << c.name;
        EXPECT_EQ(game.capturedWhite, 4) << c.name;
        EXPECT_EQ(shown, before) << c.name;
        EXPECT_EQ(drawn(), beforeDrawn) << c.name;
        EXPECT_EQ(row(3, 47), c.window) << c.name;
    }
}

TEST_F(ScoreDialogue, SpaceOnAnEmptyPointChangesNothing) {
    keys.type("66 \r");  // (2, 0) is empty
    noteScreen();
    keys.type("y\r");
    scoreGame(context, shown, node);
    // The white group is shut in by black: every empty point is black's.
    EXPECT_EQ(board, rows({".X...", "XOX..", "OOX..", "XX...", "....."}));
    EXPECT_EQ(comment(), "Black: 16 + 0 = 16\n\nWhite: 0 + 0 = 0\n\nBlack wins by 16.");
}

}  // namespace
}  // namespace quib::board
