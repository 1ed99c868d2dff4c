// The engine's keys with GNU Go, the default engine: a hint where the move is forced,
// a reply played and saved, and the dead stones of a finished game with the count
// that follows, and a review that finds the blunder. Skipped, in one line, where GNU Go is not
// installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../record/record_testing.h"
#include "../support/session_fixture.h"
#include "control/engine_keys.h"

namespace quib::control {
namespace {

using record::testing::fileBytes;
using record::testing::TempFolder;

class GnuGoSessionTest : public quib::testing::SessionTest {
protected:
    void SetUp() override {
        unsetenv("QUIB_ENGINE");
        if (engineCommand(Config{}).empty()) GTEST_SKIP() << "GNU Go is not installed";
    }
    void open(const std::string& record) {
        const std::string path = folder.file("game.sgf");
        record::testing::writeFile(path, record);
        startWith({path});
    }
    std::string message() {
        std::string seen;
        answer(24, seen, "~");
        return seen.substr(seen.find_first_not_of(' '));
    }
    TempFolder folder;
};

// Black's E1-E8, between White's walls on D and F, have one liberty, E9; White's
// F1-F8, between them and Black's wall on G, have one too, F9: Black's F9 takes the
// eight and saves its own, White's E9 would take Black's first.
//     D E F G
//  9  O . . X
//  8  O X O X
//  .  . . . .
//  1  O X O X
const char* kForced =
    "(;GM[1]SZ[9]KM[6.5]AB[eb][ec][ed][ee][ef][eg][eh][ei][ga][gb][gc][gd][ge][gf][gg][gh][gi]"
    "AW[fb][fc][fd][fe][ff][fg][fh][fi][da][db][dc][dd][de][df][dg][dh][di])";

TEST_F(GnuGoSessionTest, HintFindsTheCaptureThatSavesTheGroup) {
    open(kForced);
    type("h");
    const std::string shown = message();
    EXPECT_EQ(shown.rfind("Engine: Black F9, estimate ", 0), 0u) << shown;
    EXPECT_EQ(program.play.cursorX, 5);
    EXPECT_EQ(program.play.cursorY, 0);
    EXPECT_EQ(at(5, 0), board::EMPTY);  // shown, not played
    EXPECT_EQ(loop.rootNode->firstChild, nullptr);
}

TEST_F(GnuGoSessionTest, ReplyIsPlayedAndSaved) {
    open(kForced);
    type("ty\r");
    EXPECT_EQ(at(5, 0), board::BLACK);
    EXPECT_EQ(at(5, 4), board::EMPTY);  // White's F column taken
    EXPECT_EQ(loop.captures.white, 8);
    const std::string saved = folder.file("saved.sgf");
    type("w" + saved + "\r");
    EXPECT_NE(fileBytes(saved).find(";\nBlack[fa]\n)"), std::string::npos) << fileBytes(saved);
}

// Walls on columns D and F, a white stone dead at B8 in Black's side and a black one
// at H2 in White's: GNU Go names both, and the count takes them as prisoners.
TEST_F(GnuGoSessionTest, DeadStonesOfAFinishedGameAndTheCount) {
    open(
        "(;GM[1]SZ[9]KM[6.5]AB[da][db][dc][dd][de][df][dg][dh][di][hh]"
        "AW[fa][fb][fc][fd][fe][ff][fg][fh][fi][bb])");
    std::string black, white;
    keys.type("sh\r");
    keys.then([&] {
        black = screen.rowText(3, 47).substr(0, 20);
        white = screen.rowText(5, 47).substr(0, 28);
    });
    type("n\rn\r");
    EXPECT_EQ(black, "Black: 27 + 1 = 28  ");
    EXPECT_EQ(white, "White: 27 + 1 + 6.5 = 34.5  ");
}

// The review of a short game: Black's group at the foot of the board has two eyes,
// A1 and C1, and White walls it in; at its third move Black fills C1, and the group
// is dead. The move after which the estimate changed most is that one.
TEST_F(GnuGoSessionTest, ReviewReachesTheMoveThatBlundered) {
    open(
        "(;GM[1]SZ[9]KM[6.5]AB[ah][bh][ch][dh][eh][bi][di][ei]"
        "AW[ag][bg][cg][dg][eg][fg][gg][gh][gi][ee][cc][gc]PL[B]"
        ";B[hc];W[hd];B[ci];W[fh];B[ia])");
    type("%");
    while (loop.reviewSlice()) {}
    EXPECT_NE(row(24).find("Review done: 6 nodes."), std::string::npos) << row(24);
    type("=");
    const std::string shown = message();
    EXPECT_EQ(shown.rfind("Change ", 0), 0u) << shown;
    EXPECT_NE(shown.find("after this move; Engine: estimate W+"), std::string::npos) << shown;
    EXPECT_EQ(loop.currentNode, loop.rootNode->firstChild->firstChild->firstChild);  // B C1
    EXPECT_EQ(at(2, 8), board::BLACK);
}

}  // namespace
}  // namespace quib::control
