// A Go engine spoken to over the Go Text Protocol (version 2): one command a line,
// each answered by "=" (success) or "?" (failure), an optional number, the text, and
// an empty line. The engine is outside input: its answers are read in slices of a
// wait with a time limit, a caller's callback may stop the wait (a key pressed),
// and an engine that dies, hangs or writes what is no answer is ended, to be
// started anew on the next request. Nothing here talks to the user: the caller is
// given what happened, and the engine's error stream goes to the stream named.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace quib::engine {

// What a request came to.
struct Answer {
    enum class Status {
        Success,   // "=": text holds the answer
        Failure,   // "?": text holds the engine's reason
        NoEngine,  // no command to start, or it could not be started
        Died,      // the engine ended
        Hung,      // no answer within the time limit: the engine was ended
        Garbage,   // a line that is no answer: the engine was ended
        Stopped,   // the caller stopped the wait; the engine goes on
    };
    Status status = Status::Success;
    std::string text;
    bool ok() const { return status == Status::Success; }
};

// Splits an engine's output into answers. Carriage returns are dropped and tabs read
// as blanks; empty lines before an answer are passed over; any other line that does
// not begin with "=" or "?" there is garbage, as is an answer past kMaxAnswer bytes.
class AnswerReader {
public:
    void feed(std::string_view bytes);
    // The next whole answer, or none yet; garbage ends the reading for good.
    std::optional<Answer> next();
    bool garbage() const { return garbage_; }
    void clear();

    static constexpr std::size_t kMaxAnswer = 1 << 20;

private:
    std::string pending_;             // bytes of a line not yet ended
    std::vector<std::string> lines_;  // the lines of the answer being read
    std::vector<Answer> ready_;
    bool garbage_ = false;
    std::size_t answerBytes_ = 0;
};

class Engine {
public:
    struct Limits {
        int answerMs = 30000;  // the longest wait for one answer
        int graceMs = ChildProcess::kGraceMs;
    };
    // Called about every kSliceMs of a wait with the milliseconds waited; false stops it.
    using Waiting = std::function<bool(int waitedMs)>;
    static constexpr int kSliceMs = 100;

    // Takes a line of the engine's error stream, "Engine: " before it, without its line
    // end: the caller keeps it with its own diagnostics.
    using Diagnostics = std::function<void(const std::string& line)>;
    // The command is run by /bin/sh -c on the first request; an empty one is no engine.
    Engine(std::string command, Diagnostics diagnostics, Limits limits);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Sends one command and waits for its answer; starts the engine first when none runs.
    Answer ask(const std::string& command, const Waiting& waiting = {});
    // Sends a command whose answer streams on (kata-analyze, lz-analyze), lets it run
    // for runMs, then ends it with the next command and gives what it streamed.
    Answer analyze(const std::string& command, int runMs, const Waiting& waiting = {});
    // Whether the engine lists the command (list_commands); starts it when none runs.
    bool offers(const std::string& command, const Waiting& waiting = {});
    bool running() const { return process_.running(); }
    // The engine's name, once it has been asked.
    const std::string& name() const { return name_; }
    // Sends quit and ends it after the grace.
    void end();

    // The commands that made the engine's position, as the caller sent them; cleared
    // whenever the engine's position is no longer known (a new engine, a wait stopped).
    std::vector<std::string> told;

private:
    Answer start(const Waiting& waiting);
    // Success when the engine runs, else what starting it gave.
    Answer running(const Waiting& waiting);
    Answer exchange(const std::string& command, const Waiting& waiting);
    // Writes what came on the engine's error stream to the diagnostics, line by line.
    void passOnErrors(bool all);
    Answer fault(Answer::Status status, std::string text);

    std::string command_;
    Diagnostics diagnostics_;
    Limits limits_;
    ChildProcess process_;
    AnswerReader reader_;
    std::string errors_;
    std::set<std::string> commands_;
    std::string name_;
    // Answers still to come for requests whose wait was stopped: passed over.
    int unanswered_ = 0;
};

}  // namespace quib::engine
