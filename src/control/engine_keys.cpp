/*
 * Turns the engine keys into GTP requests, and the answers into moves, estimates, message texts or
 * dead stones. hint, reply, evaluate and deadStones first call tell, which brings the engine to
 * the node's position, and then send their own request; when tell fails, its reason is what the
 * caller gets. The state they share is the engine's told list, the commands whose effect the
 * engine holds, from which tell works out what is still to be sent. The side to move is read from
 * program_.play, not from the node. A reply that gave a move must be followed by replied, which
 * settles told.
 */
#include "engine_keys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "../console/terminal.h"
#include "../engine/position.h"
#include "../tree/turn.h"

namespace quib::control {

namespace {

// The regular-file test matters because a folder usually passes X_OK too: a folder named gnugo on
// the PATH is no engine.
bool executable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Where gnugo lies: on the PATH, or in /usr/games, where Debian puts it and which a
// root shell's PATH often lacks.
std::string gnugoPath() {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    // The bound includes the size itself so that the last folder, which no colon follows, is
    // tried: for "/bin:/usr/bin" start goes 0, 5, then 14, past the size of 13. Empty entries are
    // passed over.
    while (start <= folders.size()) {
        std::size_t colon = folders.find(':', start);
        if (colon == std::string::npos) colon = folders.size();
        const std::string folder = folders.substr(start, colon - start);
        if (!folder.empty() && executable(folder + "/gnugo")) return "gnugo";
        start = colon + 1;
    }
    return executable("/usr/games/gnugo") ? "/usr/games/gnugo" : "";
}

// The first line of a text, cut to what the message line holds.
std::string shortened(std::string text) {
    text = text.substr(0, text.find('\n'));
    constexpr std::size_t kWidth = 77;
    if (text.size() > kWidth) text.resize(kWidth);
    return text;
}

// Gives the message line's text for a failed answer, and an empty one for success. A refused
// command is named by its first word alone, so "loadsgf /tmp/..." shows as "loadsgf" and leaves
// room for the engine's reason.
std::string faultText(const engine::Answer& answer, const std::string& command, int limitMs) {
    using Status = engine::Answer::Status;
    switch (answer.status) {
        case Status::Success: return {};
        case Status::Failure:
            return shortened("The engine refused " + command.substr(0, command.find(' ')) + ": " +
                             answer.text);
        case Status::NoEngine:
            return answer.text.empty() ? kNoEngine
                                       : shortened("The engine did not start: " + answer.text);
        case Status::Died: return "The engine ended; it starts again on the next engine key.";
        case Status::Hung:
            return "The engine gave no answer in " + std::to_string(limitMs / 1000) +
                   " s and was ended.";
        case Status::Garbage: return "The engine's answer was no GTP answer; it was ended.";
        case Status::Stopped: return kWaitStopped;
    }
    return {};
}

// "B+2.5", "W+0.5" or "0": the lead as Black has it.
std::optional<double> leadOf(const std::string& score) {
    if (score == "0") return 0.0;
    // Checked before strtod, which would also take a bare number; the letter is needed for the
    // sign: "W+0.5" gives -0.5. Text after the number is ignored.
    if (score.size() < 3 || (score[0] != 'B' && score[0] != 'W') || score[1] != '+')
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(score.c_str() + 2, &end);
    if (end == score.c_str() + 2) return std::nullopt;
    return score[0] == 'B' ? v : -v;
}

// The value after the word in the engine's best line (the first entry of the last
// "info" line an analysis streamed), or none.
std::optional<double> analysisValue(const std::string& text, const std::string& word) {
    std::size_t last = text.rfind("\ninfo ");
    // Leaves last on the "i" of the last info line. A text whose only info line is its first has
    // no newline before it, hence the second search, which looks at position 0 alone.
    last = last == std::string::npos ? (text.rfind("info ", 0) == 0 ? 0 : last) : last + 1;
    if (last == std::string::npos) return std::nullopt;
    std::istringstream words(text.substr(last + 5, text.find('\n', last) - last - 5));
    std::string w;
    // One line lists several candidate moves, each opened by the word "info". Stopping at the next
    // one keeps to the first: "info move D4 winrate 0.55 info move Q16 winrate 0.50" gives 0.55.
    while (words >> w && w != "info") {
        if (w != word) continue;
        std::string v;
        if (!(words >> v)) return std::nullopt;
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        if (end == v.c_str()) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

// Leads that would round to 0.0 are written "0", so no side is named for an even game; -3.52 gives
// "W+3.5".
std::string points(double lead) {
    if (lead > -0.05 && lead < 0.05) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c+%.1f", lead > 0 ? 'B' : 'W', lead > 0 ? lead : -lead);
    return buf;
}

}  // namespace

std::string EngineKeys::Evaluation::text() const {
    std::string t;
    if (lead) t = "estimate " + points(*lead);
    if (win) {
        if (!t.empty()) t += ", ";
        // Adding 0.5 before the cut to int rounds to the nearest percent: 0.524 gives 52.9 and so
        // 52%.
        t += "Black wins " + std::to_string(int(*win * 100 + 0.5)) + "%";
    }
    return t;
}

std::optional<double> EngineKeys::Evaluation::figure() const {
    if (lead) return lead;
    if (win) return *win * 100;
    return std::nullopt;
}

// Tries kata-analyze, then lz-analyze, then estimate_score. An engine that offers none of them
// gives an Evaluation with neither figure; nullopt is kept for a fault, whose reason is then in
// message.
std::optional<EngineKeys::Evaluation> EngineKeys::estimate(std::string& message) {
    engine::Engine& e = engine();
    const bool black = program_.play.toMove == board::Colour::Black;
    Evaluation result;
    const bool kata = e.offers("kata-analyze");
    if (kata || e.offers("lz-analyze")) {
        // Both give their figures for the side to move.
        engine::Answer a = e.analyze((kata ? "kata-analyze " : "lz-analyze ") + colour() + " 50",
                                     analyzeMs, [this](int ms) { return waiting(ms); });
        if (!a.ok()) {
            message = faultText(a, kata ? "kata-analyze" : "lz-analyze", limits.answerMs);
            return std::nullopt;
        }
        if (std::optional<double> w = analysisValue(a.text, "winrate")) {
            // kata-analyze gives a fraction, lz-analyze ten-thousandths: 5500 becomes 0.55. With
            // White to move that is White's chance, so Black's is 0.45.
            const double mine = kata ? *w : *w / 10000;
            result.win = black ? mine : 1 - mine;
        }
        if (kata)
            if (std::optional<double> l = analysisValue(a.text, "scoreLead"))
                result.lead = black ? *l : -*l;
        return result;
    }
    if (!e.offers("estimate_score")) return result;
    std::optional<std::string> score = ask("estimate_score", message);
    if (!score) return std::nullopt;
    result.lead = leadOf(score->substr(0, score->find(' ')));
    return result;
}

std::optional<EngineKeys::Evaluation> EngineKeys::evaluate(const tree::Node* node,
                                                           std::string& message) {
    // Told with the node's own side to move, which need not be the node shown's.
    board::Colour& toMove = program_.play.toMove;
    // tell and colour both read play.toMove, so the node's side is put there for the two calls and
    // the shown one put back afterwards, also when the engine failed.
    const board::Colour shown = toMove;
    toMove = tree::sideToMove(node) == tree::T_BLACK ? board::Colour::Black : board::Colour::White;
    std::optional<Evaluation> result;
    if (tell(node, message)) result = estimate(message);
    toMove = shown;
    return result;
}

std::string engineCommand(const Config& config) {
    if (std::optional<std::string> set = config.setting("QUIB_ENGINE")) return *set;
    const std::string gnugo = gnugoPath();
    return gnugo.empty() ? "" : gnugo + " --mode gtp";
}

EngineKeys::EngineKeys(Program& program, ui::Display& display)
    : program_(program), display_(display) {}

// Makes the engine object on first use. The command is worked out here alone, so a changed setting
// has no effect until end has dropped the object.
engine::Engine& EngineKeys::engine() {
    if (!engine_)
        engine_ = std::make_unique<engine::Engine>(
            engineCommand(program_.config),
            [this](const std::string& line) { program_.diagnostics.keep(line); }, limits);
    return *engine_;
}

void EngineKeys::end() {
    if (engine_) engine_->end();
    engine_.reset();
}

// The wait shows how long it has taken, once it takes long enough to be seen; a key
// typed, or a signal that asks the program to end, stops it.
bool EngineKeys::waiting(int waitedMs) {
    if (console::interruptRequested || display_.keyWaiting()) return false;
    // The remainder is below one slice just after each full second, so the message is renewed
    // about once a second and not at every call: at 2000 ms it says 2 s.
    if (waitedMs >= 500 && waitedMs % 1000 < engine::Engine::kSliceMs) {
        display_.showMessage("Engine thinking... " + std::to_string(waitedMs / 1000) +
                             " s (a key stops the wait)");
        display_.refresh();
    }
    return true;
}

// Leaves message untouched on success, so a caller may pass one that already holds text.
std::optional<std::string> EngineKeys::ask(const std::string& command, std::string& message) {
    engine::Answer a = engine().ask(command, [this](int ms) { return waiting(ms); });
    if (a.ok()) return a.text;
    message = faultText(a, command, limits.answerMs);
    return std::nullopt;
}

std::string EngineKeys::colour() const {
    return program_.play.toMove == board::Colour::Black ? "black" : "white";
}

bool EngineKeys::tell(const tree::Node* node, std::string& message) {
    if (boardTooLarge && boardTooLarge()) {
        message = "This engine cannot be told this position: the board is too large.";
        return false;
    }
    engine::Engine& e = engine();
    // Started first, so that what it offers is known.
    if (!e.running() && !ask("protocol_version", message)) return false;
    const engine::GtpPosition position =
        engine::positionOf(node, program_.game.boardSize, program_.play.toMove);
    if (!position.record.empty()) {
        // Told through a record of the position, which only an engine that loads one takes.
        const std::vector<std::string> key = {"loadsgf", position.record};
        if (e.told == key) return true;
        if (!e.offers("loadsgf")) {
            message = "This engine cannot be told this position (setup that removes stones).";
            return false;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string name =
            std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/quib-position-XXXXXX";
        const int fd = mkstemp(name.data());
        // A short write counts as a failure, as the engine would otherwise load a cut record.
        // mkstemp has by now put the real file name into name.
        if (fd < 0 || write(fd, position.record.data(), position.record.size()) !=
                          ssize_t(position.record.size())) {
            if (fd >= 0) close(fd);
            if (fd >= 0) unlink(name.c_str());
            message = "The position could not be written for the engine.";
            return false;
        }
        close(fd);
        // Forgotten before the load: if it fails or is stopped, what the engine holds is unknown.
        // The file is removed once ask returns, whatever the outcome.
        e.told.clear();
        const bool loaded = ask("loadsgf " + name, message).has_value();
        unlink(name.c_str());
        if (!loaded || !ask(position.commands[0], message)) return false;
        e.told = key;
        return true;
    }
    // Only what the engine lacks is sent: the plays since the position it holds.
    std::size_t from = 0;
    // What was told must be the exact beginning of the new list. With 5 commands told and the same
    // 5 plus one wanted, only index 5 is sent; after a step back the told list is the longer one,
    // so everything is sent again.
    if (e.running() && !e.told.empty() && e.told.size() <= position.commands.size() &&
        std::equal(e.told.begin(), e.told.end(), position.commands.begin()))
        from = e.told.size();
    else
        e.told.clear();
    for (std::size_t i = from; i < position.commands.size(); ++i) {
        if (!ask(position.commands[i], message)) {
            e.told.clear();
            return false;
        }
        e.told.push_back(position.commands[i]);
    }
    return true;
}

std::string EngineKeys::hint(const tree::Node* node) {
    std::string message;
    if (!tell(node, message)) return message;
    engine::Engine& e = engine();
    // reg_genmove leaves the position as it was; genmove plays, and is taken back.
    const bool reg = e.offers("reg_genmove");
    std::optional<std::string> move = ask((reg ? "reg_genmove " : "genmove ") + colour(), message);
    if (!move) return message;
    if (!reg) {
        // Without a successful undo the engine is one move ahead, so told is emptied and the next
        // tell sends the whole position. The move itself was given, so the undo's fault is not
        // shown.
        if (!e.offers("undo") || !ask("undo", message)) e.told.clear();
        message.clear();
    }
    const std::string side = program_.play.toMove == board::Colour::Black ? "Black" : "White";
    board::Point point;
    std::string text;
    if (engine::readVertex(*move, program_.game.boardSize, point)) {
        program_.play.cursorX = point.x;
        program_.play.cursorY = point.y;
        display_.placeCursor(point.x, point.y);
        text = "Engine: " + side + " " + engine::vertex(point.x, point.y, program_.game.boardSize);
    } else if (*move == "pass" || *move == "PASS") {
        text = "Engine: " + side + " passes";
    } else if (*move == "resign") {
        text = "Engine: " + side + " resigns";
    } else {
        return shortened("The engine's move is no point: " + *move);
    }
    // A failed estimate does not spoil the hint: its reason is dropped and the move is shown
    // alone.
    std::string ignored;
    if (std::optional<Evaluation> estimate = this->estimate(ignored))
        if (!estimate->text().empty()) text += ", " + estimate->text();
    return shortened(text);
}

// genmove also plays the move on the engine's own board, which is then ahead of the record until
// the caller plays it too and calls replied. A resignation keeps Kind::None and is told in
// message.
EngineKeys::Move EngineKeys::reply(const tree::Node* node) {
    Move result;
    if (!tell(node, result.message)) return result;
    std::optional<std::string> move = ask("genmove " + colour(), result.message);
    if (!move) return result;
    if (engine::readVertex(*move, program_.game.boardSize, result.point)) {
        result.kind = Move::Kind::Play;
    } else if (*move == "pass" || *move == "PASS") {
        result.kind = Move::Kind::Pass;
    } else if (*move == "resign") {
        result.message = std::string("Engine: ") +
                         (program_.play.toMove == board::Colour::Black ? "Black" : "White") +
                         " resigns";
    } else {
        result.message = shortened("The engine's move is no point: " + *move);
    }
    // Until the move is played the engine's position is not the record's.
    if (result.kind == Move::Kind::None) engine().told.clear();
    return result;
}

// Uses engine_ directly, so that no engine is made just to be told this. When played is true, node
// must be the one that holds the new move; a position that needs a record is forgotten and loaded
// anew by the next tell.
void EngineKeys::replied(const tree::Node* node, bool played) {
    if (!engine_) return;
    // The engine played its move itself: the record's position is the one it holds
    // once the move is there, and what it was told stands.
    if (played) {
        engine::GtpPosition position =
            engine::positionOf(node, program_.game.boardSize, program_.play.toMove);
        if (position.record.empty()) {
            engine_->told = position.commands;
            return;
        }
    }
    engine_->told.clear();
}

// An empty answer gives an empty list, meaning no dead stones, while nullopt means a fault. One
// unreadable word rejects the whole answer, so a partial list is never scored.
std::optional<std::vector<board::Point>> EngineKeys::deadStones(const tree::Node* node,
                                                                std::string& message) {
    if (!tell(node, message)) return std::nullopt;
    std::optional<std::string> list = ask("final_status_list dead", message);
    if (!list) return std::nullopt;
    std::vector<board::Point> points;
    std::istringstream words(*list);
    std::string word;
    while (words >> word) {
        board::Point p;
        if (!engine::readVertex(word, program_.game.boardSize, p)) {
            message = shortened("The engine's dead stones are no points: " + word);
            return std::nullopt;
        }
        points.push_back(p);
    }
    return points;
}

}  // namespace quib::control
