// The engine's keys: the engine's move for the side to move shown on the board, its
// move played into the record, and its dead stones for the scoring dialogue. The
// engine (engine/gtp.h) is started on the first of them, never before, from the
// command that QUIB_ENGINE gives (the environment's, else the configuration file's),
// else GNU Go's when it is installed. Each request waits with a time limit and shows
// its progress on the message line; a key typed meanwhile ends the wait and then does
// what it does. Whatever the engine does wrong is told in a message, and the game
// goes on as it was.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../board/board.h"
#include "../engine/gtp.h"
#include "../tree/node.h"
#include "../ui/display.h"
#include "program.h"

namespace quib::control {

// The command that starts the engine: QUIB_ENGINE where it is set (the environment
// wins over the configuration file), else GNU Go in GTP mode when gnugo is on the PATH
// or where Debian installs it; empty for none.
std::string engineCommand(const Config& config);

// The message for a missing engine, which points to the variable.
inline constexpr const char* kNoEngine = "No engine: set QUIB_ENGINE (see the manual)";

// The message of a wait that a key stopped.
inline constexpr const char* kWaitStopped = "Engine: the wait was stopped.";

class EngineKeys {
public:
    EngineKeys(Program& program, ui::Display& display);

    // The engine's move for the side to move at the node: the cursor goes to it. The
    // text for the message line ("Engine: Black C3, estimate W+3.5" or what failed).
    std::string hint(const tree::Node* node);

    // How the game stands after the node, as the engine says: the score lead (GNU Go's
    // estimate_score, KataGo's scoreLead) and the win rate (kata-analyze, lz-analyze),
    // both as Black has them; none of either when the engine gives no estimate.
    struct Evaluation {
        std::optional<double> lead;
        std::optional<double> win;  // 0 to 1
        // "estimate B+2.5", "estimate W+1.0, Black wins 40%", "Black wins 52%"
        std::string text() const;
        // One figure to compare positions by: the lead, else the win rate in percent.
        std::optional<double> figure() const;
    };
    // The engine's estimate of the node's position, with the node's side to move;
    // message tells a fault.
    std::optional<Evaluation> evaluate(const tree::Node* node, std::string& message);
    // How long an analysis (kata-analyze, lz-analyze) runs for one estimate.
    int analyzeMs = 1000;

    // The engine's move for the side to move, to be played as the move key plays one.
    struct Move {
        enum class Kind { None, Play, Pass } kind = Kind::None;
        board::Point point;
        std::string message;  // why there is none, or a resignation
    };
    Move reply(const tree::Node* node);
    // After a reply: whether its move was played, so that the engine's position is
    // known still (it played the move itself) or forgotten.
    void replied(const tree::Node* node, bool played);

    // The engine's dead stones of the node's position; none, with the reason in
    // message, when it could not give them.
    std::optional<std::vector<board::Point>> deadStones(const tree::Node* node,
                                                        std::string& message);

    // Sends quit to the engine and ends it; the next key starts it anew, from the
    // command as it then stands.
    void end();

    // The wait for one answer and the grace after quit; tests shorten them.
    engine::Engine::Limits limits;
    // Whether the record shown is larger than any board quib shows: the engine is not
    // told a part of it.
    std::function<bool()> boardTooLarge;

private:
    engine::Engine& engine();
    // Tells the engine the node's position, resending only what it lacks; false, with
    // the reason in message, when it could not be told.
    bool tell(const tree::Node* node, std::string& message);
    // Asks and gives the answer; on a fault, message tells it.
    std::optional<std::string> ask(const std::string& command, std::string& message);
    bool waiting(int waitedMs);
    // The estimate of the position the engine holds, with the side to move as given.
    std::optional<Evaluation> estimate(std::string& message);
    std::string colour() const;

    Program& program_;
    ui::Display& display_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace quib::control
