// The positions the view keeps for jumps are never shown for a tree they no longer
// fit: after each change to the tree, and after moving to another file, the screen
// after "e" is the one a rebuild from the root gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/session_fixture.h"
#include "board/board.h"
#include "tree/traverse.h"

namespace quib::control {
namespace {

namespace fs = std::filesystem;

// A line of moves over the whole board, which fills it again and again: captures.
std::string longLine(int moves, int shift) {
    std::string record = "(;SZ[19]";
    for (int i = 1; i <= moves; ++i) {
        const int p = i + shift;
        record +=
            std::string(i % 2 ? ";B[" : ";W[") + char('a' + p % 19) + char('a' + p / 19 % 19) + "]";
    }
    return record + ")";
}

class PositionSession : public quib::testing::SessionTest {
protected:
    void TearDown() override {
        for (const std::string& p : paths_) fs::remove(p);
    }
    std::string file(const std::string& name, const std::string& record) {
        const std::string path = ::testing::TempDir() + "position-session-" + name;
        std::ofstream(path) << record;
        paths_.push_back(path);
        return path;
    }
    struct Snapshot {
        std::string screen;
        int column, row;
        int32_t black, white, moves;
        int16_t cursorX, cursorY;
        board::Colour toMove;
        int16_t lastMoveX, lastMoveY;
        board::Board board;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        const auto& s = loop.position.state;
        return Snapshot{screen.dump(),        screen.cursorColumn(), screen.cursorRow(),
                        loop.captures.black,  loop.captures.white,   s.moveCount,
                        program.play.cursorX, program.play.cursorY,  program.play.toMove,
                        s.lastMoveX,          s.lastMoveY,           loop.position.shown};
    }
    // The node shown is rebuilt from the root with nothing kept: nothing may change.
    void expectWhatARebuildShows() {
        const Snapshot shownNow = snapshot();
        loop.positions.forgetTree();
        loop.show(loop.currentNode);
        const Snapshot rebuilt = snapshot();
        EXPECT_EQ(shownNow.screen, rebuilt.screen);
        EXPECT_EQ(shownNow.board, rebuilt.board);
        EXPECT_TRUE(shownNow == rebuilt);
    }

private:
    std::vector<std::string> paths_;
};

TEST_F(PositionSession, ChangesToTheTreeShowAtTheEndOfTheLine) {
    startWith({file("line.sgf", longLine(3000, 0))});
    type("e");
    expectWhatARebuildShows();
    EXPECT_GT(loop.captures.black, 0);
    struct Edit {
        const char* what;
        const char* keys;
        int moves;  // at the end of the line afterwards
    };
    const Edit edits[] = {
        {"a setup stone half way", "g1500\rzy\r", 3000},
        {"a pass put in above a node's children", "g2000\rp", 3001},
        {"a node deleted", "g2500\rd", 3000},
        {"a move put in at the root", "b20", 3001},
        {"a subtree cut and pasted higher up", "g1000\r!g500\r^", 3001},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        type(e.keys);
        type("e");
        expectWhatARebuildShows();
        EXPECT_EQ(loop.position.state.moveCount, e.moves);
        type("<");
        expectWhatARebuildShows();
        // The node numbers are found where a search of the changed tree finds them.
        for (int32_t number : {0, 1, 999, 1500, 2000, 2999, 3000, 3001}) {
            type("g" + std::to_string(number) + "\r");
            EXPECT_EQ(loop.currentNode, tree::findNodeByNumber(loop.rootNode, number)) << number;
        }
    }
}

TEST_F(PositionSession, AnotherFileShowsItsOwnPositions) {
    startWith({file("first.sgf", longLine(2500, 0)), file("second.sgf", longLine(2400, 7))});
    type("e");
    expectWhatARebuildShows();
    type("fe");
    EXPECT_EQ(loop.position.state.moveCount, 2400);
    expectWhatARebuildShows();
    type("g1200\rre");
    EXPECT_EQ(loop.position.state.moveCount, 2500);
    expectWhatARebuildShows();
}

}  // namespace
}  // namespace quib::control
