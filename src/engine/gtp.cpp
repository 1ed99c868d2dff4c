#include "gtp.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

namespace quib::engine {

namespace {

// The text of an answer's first line after "=" or "?" and the number that may follow.
std::string firstLineText(const std::string& line) {
    std::size_t i = 1;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && line[i] == ' ') ++i;
    return line.substr(i);
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text;
}

int millisecondsSince(std::chrono::steady_clock::time_point began) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - began)
                   .count());
}

}  // namespace

void AnswerReader::feed(std::string_view bytes) {
    for (char c : bytes) {
        if (garbage_) return;
        if (c == '\r') continue;
        if (c != '\n') {
            pending_ += c == '\t' ? ' ' : c;
            if (++answerBytes_ > kMaxAnswer) garbage_ = true;
            continue;
        }
        std::string line = std::move(pending_);
        pending_.clear();
        if (lines_.empty()) {
            if (line.empty()) continue;
            if (line[0] != '=' && line[0] != '?') {
                garbage_ = true;
                return;
            }
            lines_.push_back(std::move(line));
            continue;
        }
        if (!line.empty()) {
            lines_.push_back(std::move(line));
            continue;
        }
        Answer answer;
        answer.status = lines_[0][0] == '=' ? Answer::Status::Success : Answer::Status::Failure;
        answer.text = firstLineText(lines_[0]);
        for (std::size_t i = 1; i < lines_.size(); ++i) answer.text += "\n" + lines_[i];
        answer.text = trimmed(std::move(answer.text));
        ready_.push_back(std::move(answer));
        lines_.clear();
        answerBytes_ = 0;
    }
}

std::optional<Answer> AnswerReader::next() {
    if (ready_.empty()) return std::nullopt;
    Answer a = std::move(ready_.front());
    ready_.erase(ready_.begin());
    return a;
}

void AnswerReader::clear() { *this = AnswerReader(); }

Engine::Engine(std::string command, Diagnostics diagnostics, Limits limits)
    : command_(std::move(command)), diagnostics_(std::move(diagnostics)), limits_(limits) {}

void Engine::end() {
    if (process_.running()) process_.end(limits_.graceMs);
    passOnErrors(true);
    reader_.clear();
    told.clear();
    unanswered_ = 0;
}

void Engine::passOnErrors(bool all) {
    std::size_t start = 0, nl;
    while ((nl = errors_.find('\n', start)) != std::string::npos) {
        if (diagnostics_) diagnostics_("Engine: " + errors_.substr(start, nl - start));
        start = nl + 1;
    }
    errors_.erase(0, start);
    if (all && !errors_.empty()) {
        if (diagnostics_) diagnostics_("Engine: " + errors_);
        errors_.clear();
    }
}

Answer Engine::fault(Answer::Status status, std::string text) {
    end();
    return Answer{status, std::move(text)};
}

Answer Engine::start(const Waiting& waiting) {
    if (command_.empty()) return Answer{Answer::Status::NoEngine, {}};
    std::string error;
    if (!process_.start(command_, "quit\n", error))
        return Answer{Answer::Status::NoEngine, std::move(error)};
    commands_.clear();
    name_.clear();
    Answer list = exchange("list_commands", waiting);
    if (!list.ok()) {
        // An engine that cannot list its commands is of no use; a stopped wait leaves
        // an engine half started, which is ended too.
        if (process_.running()) end();
        return list.status == Answer::Status::Failure ? Answer{Answer::Status::Garbage, list.text}
                                                      : list;
    }
    std::size_t start = 0;
    while (start <= list.text.size()) {
        std::size_t nl = list.text.find('\n', start);
        if (nl == std::string::npos) nl = list.text.size();
        commands_.insert(list.text.substr(start, nl - start));
        start = nl + 1;
    }
    if (commands_.count("name") != 0) {
        Answer name = exchange("name", waiting);
        if (name.ok()) name_ = name.text;
        if (!process_.running()) return name;
    }
    return Answer{};
}

Answer Engine::exchange(const std::string& command, const Waiting& waiting) {
    if (!process_.write(command + "\n")) return fault(Answer::Status::Died, {});
    const auto began = std::chrono::steady_clock::now();
    std::string out;
    for (;;) {
        // Time on the clock: an engine that writes on and on without answering hangs too.
        const int waited = millisecondsSince(began);
        while (std::optional<Answer> a = reader_.next()) {
            if (unanswered_ > 0) {
                --unanswered_;
                continue;
            }
            return *a;
        }
        if (reader_.garbage()) return fault(Answer::Status::Garbage, {});
        if (waited >= limits_.answerMs) return fault(Answer::Status::Hung, {});
        if (waiting && !waiting(waited)) {
            ++unanswered_;
            told.clear();
            return Answer{Answer::Status::Stopped, {}};
        }
        const int slice = std::min(kSliceMs, limits_.answerMs - waited);
        out.clear();
        ChildProcess::Read r = process_.read(slice, out, errors_);
        passOnErrors(false);
        if (r == ChildProcess::Read::Closed) return fault(Answer::Status::Died, {});
        reader_.feed(out);
    }
}

Answer Engine::running(const Waiting& waiting) {
    return process_.running() ? Answer{} : start(waiting);
}

Answer Engine::ask(const std::string& command, const Waiting& waiting) {
    if (Answer started = running(waiting); !started.ok()) return started;
    return exchange(command, waiting);
}

Answer Engine::analyze(const std::string& command, int runMs, const Waiting& waiting) {
    if (Answer started = running(waiting); !started.ok()) return started;
    if (!process_.write(command + "\n")) return fault(Answer::Status::Died, {});
    const auto began = std::chrono::steady_clock::now();
    std::string out;
    for (;;) {
        const int waited = millisecondsSince(began);
        if (waited >= runMs || reader_.garbage() || (waiting && !waiting(waited))) break;
        out.clear();
        ChildProcess::Read r = process_.read(std::min(kSliceMs, runMs - waited), out, errors_);
        passOnErrors(false);
        if (r == ChildProcess::Read::Closed) return fault(Answer::Status::Died, {});
        reader_.feed(out);
    }
    // Any command ends the stream; the first answer read is the stream's, and the one
    // to the command that ended it comes after and is passed over.
    Answer a = exchange("protocol_version", waiting);
    if (process_.running()) ++unanswered_;
    return a;
}

bool Engine::offers(const std::string& command, const Waiting& waiting) {
    if (!running(waiting).ok()) return false;
    return commands_.count(command) != 0;
}

}  // namespace quib::engine
