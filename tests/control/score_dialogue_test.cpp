// The scoring dialogue driven by keys on the in-memory console.
#include <gtest/gtest.h>

#include "../board/fixtures.h"
#include "../support/scripted_keys.h"
#include "../support/tree_fixtures.h"
#include "console/console_display.h"
#include "control/dialogues.h"
#include "ui/cursor.h"
#include "ui/position.h"

namespace quib::control {
namespace {

using board::Board;
using board::GameState;
using board::PlayState;
using fixture::fromDiagram;
using fixture::rows;
using ui::Position;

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
    Position position{game, display};
    bool permitted = true;
    // The cursor steps as the command loop steps it.
    ScoreContext context{position,
                         game,
                         play,
                         {},
                         display,
                         [this] { return permitted; },
                         [this](ui::CommandCode c) {
                             ui::stepCursor(play, c, game.boardSize);
                             display.placeCursor(play.cursorX, play.cursorY);
                         }};
    tree::NodeCounter counter;
    tree::Node* node;
    // The board that the view shows.
    Board& shown = position.shown;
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
    scoreGame(context, node);
    EXPECT_EQ(message, "");
    EXPECT_EQ(window, "Press return to score|space to remove dead stones|q to abort");
}

TEST_F(ScoreDialogue, DeadStonesCountTwiceAndTheResultCanBeKept) {
    context.captures.black = 1;
    context.captures.white = 2;
    Board before = shown;
    std::string beforeDrawn = drawn();
    std::string removed;
    keys.type("22 ");  // the cursor down to (0, 2), a white stone: its group of three goes
    keys.then([&] { removed = drawn(); });
    keys.type("\r");  // count
    noteScreen();
    keys.type("y\r");  // keep the result as the comment
    std::string question;
    keys.then([&] { question = row(24); });
    keys.type("y\r");  // and write it into the record
    const std::optional<std::string> result = scoreGame(context, node);
    EXPECT_EQ(question, " Set the result to B+23 (y/N)?");
    EXPECT_EQ(result, "B+23");
    EXPECT_EQ(removed, rows({"+X+++", "X+X++", "++X++", "XX+.+", "+++++"}));
    // The three white points join black's territory: 19 points, and 2 + 3 prisoners.
    EXPECT_EQ(board, rows({".X...", "X.X..", "..X..", "XX...", "....."}));
    EXPECT_EQ(message, " Keep comment (Y/n)?");
    EXPECT_EQ(comment(), "Black: 19 + 5 = 24\n\nWhite: 0 + 1 = 1\n\nBlack wins by 23.");
    EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->next, nullptr);  // replaced, not added
    EXPECT_EQ(context.captures.black, 1);                             // restored
    EXPECT_EQ(context.captures.white, 2);
    EXPECT_EQ(shown, before);  // the position from before scoring is shown again
    EXPECT_EQ(drawn(), beforeDrawn);
    // The comment window keeps the result.
    EXPECT_EQ(row(3, 47) + "|" + row(5, 47) + "|" + row(7, 47),
              "Black: 19 + 5 = 24|White: 0 + 1 = 1|Black wins by 23.");
}

TEST_F(ScoreDialogue, ANodeWithoutACommentGetsTheResult) {
    tree::freeTree(node);
    node = tree::newnode(counter);
    keys.type("\r\r\r");  // count, keep, and no result for the record
    EXPECT_EQ(scoreGame(context, node), std::nullopt);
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
        {"the result declined", "22 \rn\r\r", true, "own comment"},
        {"the change refused", "22 \r\r\r", false, "own comment"},
        {"Ctrl-L", "22 \x0c", true, "Press return to score"},
    };
    for (const Case& c : cases) {
        play = PlayState{};
        context.captures.black = 3;
        context.captures.white = 4;
        Board before = shown;
        std::string beforeDrawn = drawn();
        permitted = c.permitted;
        keys.type(c.keys);
        scoreGame(context, node);
        EXPECT_TRUE(keys.empty()) << c.name;
        EXPECT_EQ(comment(), "own\ncomment") << c.name;
        EXPECT_EQ(tree::findProp(node, tree::T_COMMENT)->next, nullptr) << c.name;
        EXPECT_EQ(context.captures.black, 3) << c.name;
        EXPECT_EQ(context.captures.white, 4) << c.name;
        EXPECT_EQ(shown, before) << c.name;
        EXPECT_EQ(drawn(), beforeDrawn) << c.name;
        EXPECT_EQ(row(3, 47), c.window) << c.name;
    }
}

TEST_F(ScoreDialogue, SpaceOnAnEmptyPointChangesNothing) {
    keys.type("66 \r");  // (2, 0) is empty
    noteScreen();
    keys.type("y\r\r");
    scoreGame(context, node);
    // The white group is shut in by black: every empty point is black's.
    EXPECT_EQ(board, rows({".X...", "XOX..", "OOX..", "XX...", "....."}));
    EXPECT_EQ(comment(), "Black: 16 + 0 = 16\n\nWhite: 0 + 0 = 0\n\nBlack wins by 16.");
}

}  // namespace
}  // namespace quib::control
