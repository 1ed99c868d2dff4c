// Scoring: territory from diagrams, and the dialogue driven by keys.
#include <gtest/gtest.h>

#include "board/score.h"
#include "console/console_display.h"

namespace quib::board {
namespace {

// A board from rows of "X" black, "O" white, "." empty; the first row is the top.
Board diagram(const std::vector<std::string>& rows) {
    Board b;
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            boardSet(b, x, y, rows[y][x] == 'X' ? BLACK : rows[y][x] == 'O' ? WHITE : EMPTY);
    return b;
}

// The board as rows: "X", "O", "=" neutral, "b" black area, "w" white area.
std::vector<std::string> picture(const Board& b, int size) {
    std::vector<std::string> rows(size, std::string(size, '?'));
    const char glyph[] = ".XO=bw*";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) rows[y][x] = glyph[boardGet(b, x, y)];
    return rows;
}

TEST(Territory, AnEmptyBoardIsNeutralAndWhiteWinsATie) {
    Board b = diagram({".....", ".....", ".....", ".....", "....."});
    std::array<int, 2> counts{9, 9};
    countTerritory(b, counts, 5);
    EXPECT_EQ(counts, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(picture(b, 5), (std::vector<std::string>(5, "=====")));
    EXPECT_EQ(scoreText(counts, 0, 0), "Black: 0 + 0 = 0\n\nWhite: 0 + 0 = 0\n\nWhite wins by 0.");
}

TEST(Territory, RegionsGoToTheColourThatAloneBordersThem) {
    Board b = diagram({
        "..X.O",
        "XXX.O",
        "...OO",
        "OOOO.",
        ".....",
    });
    std::array<int, 2> counts;
    countTerritory(b, counts, 5);
    EXPECT_EQ(picture(b, 5), (std::vector<std::string>{
                                 "bbX=O",
                                 "XXX=O",
                                 "===OO",
                                 "OOOOw",
                                 "wwwww",
                             }));
    EXPECT_EQ(counts, (std::array<int, 2>{2, 6}));
    EXPECT_EQ(scoreText(counts, 1, 5), "Black: 2 + 5 = 7\n\nWhite: 6 + 1 = 7\n\nWhite wins by 0.");
    EXPECT_EQ(scoreText({10, 2}, 0, 3), "Black: 10 + 3 = 13\n\nWhite: 2 + 0 = 2\n\nBlack wins by 11.");
}

class ScoreDialogue : public ::testing::Test {
protected:
    ScoreDialogue() {
        display.open();
        game.boardSize = 5;
        shown = diagram({
            ".X...",
            "XOX..",
            "OOX..",
            "XX...",
            ".....",
        });
        node = tree::newnode(counter);
        tree::Property* c = tree::newProperty(tree::T_COMMENT);
        c->text() = "own comment";
        tree::pushProp(node, c);
    }
    ~ScoreDialogue() override { tree::freeTree(node); }
    std::string row(int n, int from) const {
        std::string s = screen.rowText(n, from);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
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
};

TEST_F(ScoreDialogue, DeadStonesCountTwiceAndTheResultCanBeKept) {
    game.capturedBlack = 1;
    game.capturedWhite = 2;
    Board before = shown;
    keys.type("22 ");  // the cursor down to (0, 2), a white stone: its group of three goes
    keys.type("\r");   // count
    keys.type("y\r");  // keep the result as the comment
    scoreGame(context, shown, node);
    // The three white points join black's territory: 19 points, and 2 + 3 prisoners.
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->text(),
              "Black: 19 + 5 = 24\n\nWhite: 0 + 1 = 1\n\nBlack wins by 23.");
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->next, nullptr);  // replaced, not added
    EXPECT_EQ(game.capturedBlack, 1);  // restored
    EXPECT_EQ(game.capturedWhite, 2);
    EXPECT_EQ(shown, before);  // the position from before scoring is shown again
    EXPECT_EQ(row(3, 47), "Black: 19 + 5 = 24");  // the comment window keeps the result
}

TEST_F(ScoreDialogue, QuitRestoresEverythingAndShowsTheOwnComment) {
    Board before = shown;
    keys.type("22 q");
    scoreGame(context, shown, node);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(game.capturedWhite, 0);
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->text(), "own comment");
    EXPECT_EQ(row(3, 47), "own comment");
}

TEST_F(ScoreDialogue, DecliningOrRefusingTheChangeLeavesTheTree) {
    keys.type("\rn\r");
    scoreGame(context, shown, node);
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->text(), "own comment");
    permitted = false;
    keys.type("\r\r");
    scoreGame(context, shown, node);
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->text(), "own comment");
    EXPECT_EQ(row(3, 47), "own comment");
}

TEST_F(ScoreDialogue, SpaceOnAnEmptyPointChangesNothing) {
    keys.type("66 \r");  // (2, 0) is empty
    keys.type("y\r");
    scoreGame(context, shown, node);
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->text(),
              "Black: 16 + 0 = 16\n\nWhite: 0 + 0 = 0\n\nBlack wins by 16.");
}

}  // namespace
}  // namespace quib::board
