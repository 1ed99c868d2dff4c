// The engine's keys as the player meets them, with an engine of our own
// (tests/engine/fake_engine.sh): the hint, the reply played into the record, the
// dead stones of the scoring dialogue, and every way the engine fails, after which
// quib goes on with nothing lost and no engine process left.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "../record/record_testing.h"
#include "../support/session_fixture.h"
#include "control/engine_keys.h"

namespace quib::control {
namespace {

using record::testing::describe;
using record::testing::fileBytes;
using record::testing::TempFolder;

const std::string kFake = std::string(QUIB_SOURCE_DIR) + "/tests/engine/fake_engine.sh";

// Whether any process has the group of the engine that wrote its id to the file.
bool groupAlive(const std::string& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    in >> pid;
    return pid > 0 && kill(-pid, 0) == 0;
}

class EngineSessionTest : public quib::testing::SessionTest {
protected:
    void TearDown() override {
        unsetenv("QUIB_ENGINE");
        unsetenv("FAKE_LOG");
        unsetenv("FAKE_MOVES");
        unsetenv("FAKE_SCORES");
    }
    // The fake engine in the mode, noting its process group and the commands it reads.
    void useFake(const std::string& mode) {
        const std::string command = "echo $$ > " + pidFile + "; exec " + kFake + " " + mode;
        setenv("QUIB_ENGINE", command.c_str(), 1);
        setenv("FAKE_LOG", log.c_str(), 1);
        loop.engineKeys.limits = {1500, 300};
    }
    void open(const std::string& record) {
        const std::string path = folder.file("game.sgf");
        record::testing::writeFile(path, record);
        startWith({path});
    }
    // The message line as the next turn shows it: read when the key after them is, an
    // unbound key that does nothing.
    std::string message() {
        std::string seen;
        answer(24, seen, "~");
        return seen.substr(seen.find_first_not_of(' '));
    }
    std::string commandsRead() { return fileBytes(log); }

    TempFolder folder;
    std::string pidFile = folder.file("engine.pid");
    std::string log = folder.file("engine.log");
};

// Black to move after B C7 and W G3 on 9 x 9.
const char* kGame = "(;GM[1]SZ[9]KM[6.5];B[cc];W[gg])";

TEST_F(EngineSessionTest, HintShowsTheMoveAndChangesNothing) {
    useFake("ok");
    open(kGame);
    type("e");
    // Started on the first engine key, never at start-up.
    EXPECT_FALSE(std::ifstream(log).good());
    const std::string before = describe(loop.rootNode);
    type("h");
    EXPECT_EQ(message(), "Engine: Black C3, estimate B+2.5");
    EXPECT_EQ(program.play.cursorX, 2);
    EXPECT_EQ(program.play.cursorY, 6);
    EXPECT_EQ(describe(loop.rootNode), before);
    EXPECT_NE(commandsRead().find(
                  "boardsize 9\nclear_board\nkomi 6.5\nplay B C7\nplay W G3\nreg_genmove black\n"),
              std::string::npos);
}

// Engines that analyse give their figures for the side to move, turned to Black's;
// the analysis is ended by the next command, whose answer is passed over.
// Engines that analyse give their figures for the side to move, turned to Black's;
// the analysis is ended by the next command, whose answer is passed over.
TEST_F(EngineSessionTest, HintTakesTheEstimateOfAnAnalysingEngine) {
    struct Case {
        const char* mode;
        const char* black;  // at the end of kGame
        const char* white;  // a move back
    } cases[] = {
        {"kata", "Engine: Black C3, estimate W+3.5, Black wins 25%",
         "Engine: White C3, estimate B+3.5, Black wins 75%"},
        {"lz", "Engine: Black C3, Black wins 60%", "Engine: White C3, Black wins 40%"},
    };
    open(kGame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The next key starts the engine anew from the command as it then stands.
        loop.engineKeys.end();
        useFake(c.mode);
        loop.engineKeys.analyzeMs = 200;
        type("eh");
        EXPECT_EQ(message(), c.black);
        type("<h");
        EXPECT_EQ(message(), c.white);
        EXPECT_NE(
            commandsRead().find(std::string(c.mode) + "-analyze white 50\nprotocol_version\n"),
            std::string::npos)
            << commandsRead();
    }
}

// The reply is played as the move key plays a move, and saved; the engine, which
// played it itself, is then told only what it lacks.
TEST_F(EngineSessionTest, ReplyIsPlayedSavedAndUndone) {
    useFake("ok");
    setenv("FAKE_MOVES", "C3 D4", 1);
    open(kGame);
    type("ety\r");  // y: the record read may be changed
    EXPECT_EQ(at(2, 6), board::BLACK);
    const std::string saved = folder.file("saved.sgf");
    type("w" + saved + "\r");
    EXPECT_NE(fileBytes(saved).find("White[gg]\n;\nBlack[cg]\n)"), std::string::npos)
        << fileBytes(saved);
    type("t");
    EXPECT_EQ(at(3, 5), board::WHITE);
    const std::string read = commandsRead();
    EXPECT_EQ(read.find("clear_board"), read.rfind("clear_board")) << read;
    EXPECT_NE(read.find("genmove black\ngenmove white\n"), std::string::npos) << read;
    type("\x1a");  // undo takes the reply back
    EXPECT_EQ(at(3, 5), board::EMPTY);
}

TEST_F(EngineSessionTest, EveryFaultIsToldAndTheGameGoesOn) {
    struct Case {
        const char* mode;
        const char* message;
        bool engineLeft;
    };
    const Case cases[] = {
        {"refuse", "The engine refused reg_genmove: cannot do that", true},
        {"die", "The engine ended; it starts again on the next engine key.", false},
        {"hang", "The engine gave no answer in 1 s and was ended.", false},
        {"garbage", "The engine's answer was no GTP answer; it was ended.", false},
        {"silent", "The engine ended; it starts again on the next engine key.", false},
    };
    open(kGame);
    const std::string before = describe(loop.rootNode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        loop.engineKeys.end();
        useFake(c.mode);
        type("h");
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(groupAlive(pidFile), c.engineLeft);
        type("t");  // the reply fails as the hint did, and plays nothing
        EXPECT_EQ(describe(loop.rootNode), before);
        type(">");  // the keys go on working
        EXPECT_EQ(shown(), 1);
        type("b");
    }
    loop.engineKeys.end();
    EXPECT_FALSE(groupAlive(pidFile));
    // The engine's error stream went to the diagnostics, written once the display closes.
    EXPECT_NE(program.diagnostics.text().find("Engine: fake engine starting in mode hang"),
              std::string::npos);
}

TEST_F(EngineSessionTest, NoEngineSaysHowToSetOne) {
    setenv("QUIB_ENGINE", "", 1);
    open(kGame);
    type("h");
    EXPECT_EQ(message(), kNoEngine);
}

// The configuration file's QUIB_ENGINE, unless the environment sets one.
TEST_F(EngineSessionTest, TheEnvironmentWinsOverTheFile) {
    Config config = readConfigText("QUIB_ENGINE=file-engine --gtp\n", "config");
    unsetenv("QUIB_ENGINE");
    EXPECT_EQ(engineCommand(config), "file-engine --gtp");
    setenv("QUIB_ENGINE", "env-engine", 1);
    EXPECT_EQ(engineCommand(config), "env-engine");
}

// Setup that takes stones off is told through a record of the position, to an engine
// that loads one; another engine cannot be told it.
TEST_F(EngineSessionTest, SetupThatRemovesStonesGoesThroughLoadsgf) {
    const char* record = "(;GM[1]SZ[9]AB[cc][dd];AE[cc]PL[B])";
    useFake("ok");
    open(record);
    type(">h");
    EXPECT_EQ(message(), "Engine: Black C3, estimate B+2.5");
    EXPECT_NE(commandsRead().find("loadsgf "), std::string::npos);
    loop.engineKeys.end();
    useFake("noload");
    type("h");
    EXPECT_EQ(message(), "This engine cannot be told this position (setup that removes stones).");
}

// The scoring dialogue's engine key takes the engine's dead stones off; the player may
// still take more, and the count follows.
TEST_F(EngineSessionTest, DeadStonesInTheScoringDialogue) {
    // White's stone at B2 (dead) in black's corner.
    useFake("ok");
    setenv("FAKE_DEAD", "B2", 1);
    open("(;GM[1]SZ[5]AB[ca][cb][cc][cd][ce]AW[da][db][dc][dd][de][bd])");
    std::string count;
    keys.type("sh\r");
    keys.then([&] { count = screen.rowText(3, 47).substr(0, 18); });
    type("n\rn\r");  // neither the comment kept nor the result set
    unsetenv("FAKE_DEAD");
    EXPECT_EQ(count, "Black: 10 + 1 = 11");
}

namespace review {

// Five nodes whose estimates the fake gives in turn: the third move (B G7) loses 11.
// A variation of one move, B D6, at the fourth node.
const char* kGame = "(;GM[1]SZ[9]KM[6.5]C[Start];B[cc];W[gg](;B[cg];W[gc])(;B[dd]))";
const char* kScores = "0 B+1.0 B+2.0 W+9.0 W+8.0";

class EngineReviewTest : public EngineSessionTest {
protected:
    void SetUp() override {
        useFake("ok");
        setenv("FAKE_SCORES", kScores, 1);
        open(kGame);
    }
    // One slice of the review, as the key read does it while no key waits.
    bool slice() { return loop.reviewSlice(); }
    std::string line24() const {
        const std::string r = row(24);
        return r.substr(r.find_first_not_of(' '));
    }
    const std::string undo = std::string(1, char(console::keycode::kCtrlZ));
};

// Progress shows after each slice; a key typed between slices does what it does and
// the review goes on; then "=" goes to the biggest change, and on to the next.
TEST_F(EngineReviewTest, ProgressKeysMeanwhileAndTheBiggestChange) {
    type("=");
    EXPECT_EQ(message(), "No review yet: % reviews the line shown.");
    type("%");
    ASSERT_TRUE(slice());
    EXPECT_EQ(line24().rfind("Review: 1 of 5 nodes", 0), 0u) << line24();
    type(">>");
    EXPECT_EQ(at(6, 6), board::WHITE);
    EXPECT_TRUE(loop.review.running());
    while (slice()) {}
    EXPECT_EQ(line24(), "Review done: 5 nodes.");
    type("=");
    EXPECT_EQ(message(), "Change 11.0 after this move; Engine: estimate W+9.0");
    EXPECT_EQ(at(2, 6), board::BLACK);
    EXPECT_EQ(at(6, 2), board::EMPTY);  // the node of the third move is shown
    type("=");
    EXPECT_EQ(message(), "Change 1.0 after this move; Engine: estimate B+1.0");
    // Each position was told once, a play at a time.
    const std::string read = commandsRead();
    EXPECT_EQ(read.find("clear_board"), read.rfind("clear_board")) << read;
}

// The figures go into the comments only on "$", as one change that one undo takes
// back whole.
TEST_F(EngineReviewTest, FiguresWrittenAsOneUndoableChange) {
    const std::string before = describe(loop.rootNode);
    type("%");
    while (slice()) {}
    EXPECT_EQ(describe(loop.rootNode), before);
    type("$y\r");
    const std::string written = describe(loop.rootNode);
    EXPECT_NE(written.find("Start\nEngine: estimate 0"), std::string::npos) << written;
    for (const char* figures : {"Engine: estimate B+1.0", "Engine: estimate B+2.0",
                                "Engine: estimate W+9.0", "Engine: estimate W+8.0"})
        EXPECT_NE(written.find(figures), std::string::npos) << figures;
    type(undo);
    EXPECT_EQ(describe(loop.rootNode), before);
    type(std::string(1, char(console::keycode::kCtrlY)));
    EXPECT_EQ(describe(loop.rootNode), written);
}

// An edit or a step off the line stops the review; the figures of the nodes still
// on the line are kept, and the jump uses them; a review started again asks only
// for the nodes without figures.
TEST_F(EngineReviewTest, EditOrLeavingTheLineStopsIt) {
    struct Case {
        const char* keys;
        const char* jump;  // the biggest change of the figures kept
    } cases[] = {
        // A step into the variation: the root and the first move are known.
        {"e<<B", "Change 1.0 after this move; Engine: estimate B+1.0"},
        // The last move deleted: two more nodes were evaluated on the main line.
        {"edy\r", "Change 11.0 after this move; Engine: estimate W+9.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type("b%");
        ASSERT_TRUE(loop.review.running());
        slice();
        slice();
        type(c.keys);
        EXPECT_FALSE(loop.review.running());
        EXPECT_FALSE(slice());
        type("=");
        EXPECT_EQ(message(), c.jump);
    }
}

}  // namespace review

}  // namespace
}  // namespace quib::control
