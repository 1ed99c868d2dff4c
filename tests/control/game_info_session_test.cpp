// The game information key in the running program, on the project's FF[4] record:
// the root's information from any node, the key that ends the view doing nothing
// else, and nothing of the game changed by looking.
#include <gtest/gtest.h>

#include <string>

#include "../support/session_fixture.h"
#include "console/screen.h"

namespace quib::control {
namespace {

const std::string kRecord = std::string(QUIB_SOURCE_DIR) + "/tests/support/game_info.sgf";

class GameInfoSessionTest : public quib::testing::SessionTest {
protected:
    console::CellGrid cells() const {
        console::CellGrid c;
        screen.saveScreen(c);
        return c;
    }
    std::string window(int n) const {
        std::string s = screen.shownText(n, 47, 79);
        return s.erase(s.find_last_not_of(' ') + 1);
    }
};

TEST_F(GameInfoSessionTest, TheRootsInformationThenTheNodeAsItWas) {
    startWith({kRecord});
    type(">>");
    ASSERT_EQ(shown(), 2);
    ASSERT_EQ(row(3).substr(46), "White's first move.");
    const console::CellGrid before = cells();
    const std::string moveLineBefore = moveLine();
    std::string black, white, status;
    keys.type("a");
    keys.then([&] {
        black = window(3);
        white = window(4);
        status = moveLine();
    });
    type(">");  // ends the view only
    EXPECT_EQ(black, "Black: 本因坊秀策 (4d)");
    EXPECT_EQ(white, "White: Inoue Gennan Inseki (8d)");
    EXPECT_EQ(status, moveLineBefore);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(cells() == before);
    type(">");
    EXPECT_EQ(shown(), 3);
    // Looking changed nothing: Quit asks only its own question.
    EXPECT_FALSE(loop.treeModified);
    type("qy\r");
    EXPECT_TRUE(loop.done);
    EXPECT_EQ(program.exitStatus, 0);
}

}  // namespace
}  // namespace quib::control
