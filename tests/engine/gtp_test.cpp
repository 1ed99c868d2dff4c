// The GTP client against an engine of our own (fake_engine.sh): answers read from the
// pipes, and every way an engine fails, each ending with no process left.
#include "engine/gtp.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace quib::engine {
namespace {

using Status = Answer::Status;

TEST(AnswerReader, SplitsAnswersAndTellsGarbage) {
    struct Case {
        const char* bytes;
        Status status;
        const char* text;
    };
    const Case cases[] = {
        {"= D4\n\n", Status::Success, "D4"},
        {"=12 pass\r\n\r\n", Status::Success, "pass"},  // a number, CR LF
        {"\n\n? illegal move\n\n", Status::Failure, "illegal move"},
        {"= a\nb\tc\n\n", Status::Success, "a\nb c"},  // lines, a tab read as a blank
        {"=\n\n", Status::Success, ""},
    };
    for (const Case& c : cases) {
        AnswerReader reader;
        // Fed a byte at a time, as a pipe may give them.
        for (const char* b = c.bytes; *b != '\0'; ++b) reader.feed(std::string_view(b, 1));
        std::optional<Answer> a = reader.next();
        ASSERT_TRUE(a) << c.bytes;
        EXPECT_EQ(a->status, c.status) << c.bytes;
        EXPECT_EQ(a->text, c.text) << c.bytes;
        EXPECT_FALSE(reader.next());
    }
    AnswerReader two;
    two.feed("= 1\n\n= 2\n");
    EXPECT_EQ(two.next()->text, "1");
    EXPECT_FALSE(two.next());  // the second is not ended yet
    two.feed("\n");
    EXPECT_EQ(two.next()->text, "2");

    AnswerReader garbage;
    garbage.feed("GNU Go is thinking\n= D4\n\n");
    EXPECT_TRUE(garbage.garbage());
    EXPECT_FALSE(garbage.next());
    AnswerReader endless;
    endless.feed("= " + std::string(AnswerReader::kMaxAnswer + 1, 'x'));
    EXPECT_TRUE(endless.garbage());
}

std::string fakeEngine(const std::string& mode) {
    return std::string(QUIB_SOURCE_DIR) + "/tests/engine/fake_engine.sh " + mode;
}

// The process ids of the fake engine's group are found through its log: the shell
// writes its own id first.
struct Diagnostics {
    std::string text;
    Engine::Diagnostics stream = [this](const std::string& line) { text += line + "\n"; };
    std::string read() const { return text; }
};

// Whether any process still has the group of the engine that wrote its id to the file.
bool groupAlive(const std::string& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    in >> pid;
    return pid > 0 && kill(-pid, 0) == 0;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        pidFile = ::testing::TempDir() + "quib-fake-" + std::to_string(getpid()) + ".pid";
        std::remove(pidFile.c_str());
    }
    void TearDown() override { std::remove(pidFile.c_str()); }
    // The engine's command, which notes the id of its process group first.
    std::string command(const std::string& mode) {
        return "echo $$ > " + pidFile + "; exec " + fakeEngine(mode);
    }
    std::string pidFile;
    Diagnostics diagnostics;
    Engine::Limits limits{1500, 300};
};

TEST_F(EngineTest, AnswersAndEndsWithQuit) {
    Engine engine(command("ok"), diagnostics.stream, limits);
    Answer a = engine.ask("genmove b");
    EXPECT_EQ(a.status, Status::Success);
    EXPECT_EQ(a.text, "C3");
    EXPECT_EQ(engine.name(), "Fake");
    EXPECT_TRUE(engine.offers("loadsgf"));
    EXPECT_FALSE(engine.offers("kata-analyze"));
    EXPECT_TRUE(groupAlive(pidFile));
    engine.end();
    EXPECT_FALSE(engine.running());
    EXPECT_FALSE(groupAlive(pidFile));
    // Its error stream went to the diagnostics, never to the terminal.
    EXPECT_NE(diagnostics.read().find("Engine: fake engine starting in mode ok\n"),
              std::string::npos);
}

TEST_F(EngineTest, EveryFaultIsToldAndLeavesNoProcess) {
    struct Case {
        const char* mode;
        Status status;
        bool stillRunning;  // a refusal is an answer: the engine goes on
    };
    const Case cases[] = {
        {"refuse", Status::Failure, true},
        {"die", Status::Died, false},
        {"hang", Status::Hung, false},
        {"garbage", Status::Garbage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine engine(command(c.mode), diagnostics.stream, limits);
        ASSERT_TRUE(engine.ask("boardsize 9").ok());
        engine.told = {"boardsize 9"};
        Answer a = engine.ask("genmove b");
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(engine.running(), c.stillRunning);
        EXPECT_EQ(groupAlive(pidFile), c.stillRunning);
        // What the engine was told is forgotten with the engine.
        EXPECT_EQ(engine.told.empty(), !c.stillRunning);
        engine.end();
        EXPECT_FALSE(groupAlive(pidFile));
    }
}

TEST_F(EngineTest, AnEngineThatCannotStartIsNoEngine) {
    Engine none("", diagnostics.stream, limits);
    EXPECT_EQ(none.ask("name").status, Status::NoEngine);
    // The shell runs, but the engine ends before its first answer.
    Engine silent(command("silent"), diagnostics.stream, limits);
    EXPECT_EQ(silent.ask("name").status, Status::Died);
    EXPECT_FALSE(silent.running());
    Engine missing("/nonexistent/engine --mode gtp", diagnostics.stream, limits);
    EXPECT_EQ(missing.ask("name").status, Status::Died);
    EXPECT_NE(diagnostics.read().find("/nonexistent/engine"), std::string::npos);
}

// A wait stopped by a key leaves the engine running; its late answer is passed over,
// so the next request reads its own.
TEST_F(EngineTest, AStoppedWaitPassesOverTheLateAnswer) {
    Engine engine(command("ok"), diagnostics.stream, limits);
    ASSERT_TRUE(engine.ask("name").ok());
    engine.told = {"boardsize 9", "clear_board"};
    int calls = 0;
    Answer a = engine.ask("genmove b", [&](int) { return ++calls < 1; });
    EXPECT_EQ(a.status, Status::Stopped);
    EXPECT_TRUE(engine.told.empty());  // the engine may have played the move
    EXPECT_TRUE(engine.running());
    Answer b = engine.ask("estimate_score");
    EXPECT_EQ(b.text, "B+2.5 (upper bound: 3.5, lower: 1.5)");
}

// Every child still running is ended at once, as the ways out of the program do.
TEST_F(EngineTest, EndAllChildrenEndsEveryEngine) {
    Engine engine(command("ok"), diagnostics.stream, limits);
    ASSERT_TRUE(engine.ask("name").ok());
    endAllChildren();
    EXPECT_FALSE(engine.running());
    EXPECT_FALSE(groupAlive(pidFile));
}

}  // namespace
}  // namespace quib::engine
