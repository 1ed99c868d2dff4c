/*
 * Turns a node of a record tree into what an engine needs to set up the same position, and
 * translates points to and from their written vertices. The path is walked from the root to the
 * node while each setup stone and move is tried on a private board and noted as a play command. If
 * one step cannot be told that way, the notes are dropped, the path is replayed through the tree
 * code, and the resulting stones are written as a small record. Board y counts from the top,
 * vertex rows from the bottom.
 */
#include "position.h"

#include <cctype>

#include "../board/score.h"
#include "../board/stones.h"
#include "../tree/kept_values.h"
#include "../tree/replay.h"

namespace quib::engine {

namespace {

constexpr const char* kColumns = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
constexpr int kMaxGtpSize = kLargestGtpBoard;

// A komi that is missing or cannot be read becomes 0. The value is held in tenths: 65 gives "komi
// 6.5" and 70 gives "komi 7".
std::string komiCommand(const tree::Node* root) {
    std::optional<std::string> km = tree::keptValue(root, "KM");
    std::optional<board::Komi> komi = km ? board::readKomi(*km) : std::nullopt;
    if (!komi) return "komi 0";
    const int tenths = komi->tenths;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        // Integer division turns -5 into 0 and loses the sign, so it is put back here: -0.5. From
        // -10 down the quotient carries the sign itself, as -75 gives -7.5.
        if (tenths < 0 && tenths > -10) text = "-0";
        text += "." + std::to_string((tenths < 0 ? -tenths : tenths) % 10);
    }
    return "komi " + text;
}

// The plays of the path, checked on a board of its own: false when a setup stone, or a
// stone taken off by setup, cannot be told as a play.
struct Plays {
    board::Board board{};
    int size = 19;
    board::Captures captures;
    std::vector<std::string> commands;

    bool play(int16_t colour, int x, int y, bool setup) {
        if (!board::onBoard(x, y, size)) return true;  // not on the board shown either
        const board::Colour side =
            colour == board::BLACK ? board::Colour::Black : board::Colour::White;
        // Asked before the stone is placed, against the board that the earlier plays have built.
        if (board::legalMove(board, side, x, y, size) != board::MoveCheck::Legal) return false;
        // The sum of both counters shows a capture whichever colour loses the stones.
        const int32_t before = captures.black + captures.white;
        board::placeStone(board, x, y, colour, size, captures);
        // A setup stone takes nothing off; a play that did would tell another position.
        if (setup && captures.black + captures.white != before) return false;
        commands.push_back(std::string("play ") + (colour == board::BLACK ? "B " : "W ") +
                           vertex(x, y, size));
        return true;
    }

    // Properties are taken in the order they are held, since each stone is checked against those
    // before it. After false, the board and the commands are half done and must not be used.
    bool node(const tree::Node* n) {
        tree::Property held;
        for (const tree::Property* p = tree::firstProperty(n, held); p != nullptr; p = p->next) {
            const bool move = p->type == tree::T_BLACK || p->type == tree::T_WHITE;
            const bool setup = p->type == tree::T_ADDBLACK || p->type == tree::T_ADDWHITE;
            if (p->type == tree::T_ADDEMPTY && !p->noPoints()) return false;
            if (!move && !setup) continue;
            const int16_t colour = (p->type == tree::T_BLACK || p->type == tree::T_ADDBLACK)
                                       ? board::BLACK
                                       : board::WHITE;
            // A move without points is a pass: it changes no stone, so it skips play() but still
            // needs its command.
            if (move && p->noPoints()) {
                commands.push_back(std::string("play ") + (colour == board::BLACK ? "B" : "W") +
                                   " pass");
                continue;
            }
            bool told = true;
            // The lambda cannot break out of the walk, so told short-circuits: after the first
            // refused point play() is not called again.
            p->forEachPoint([&](int x, int y) { told = told && play(colour, x, y, setup); });
            if (!told) return false;
        }
        return true;
    }
};

char sgfCoordinate(int v) { return board::pointLetter(v); }

// The record of the position of the board shown: its stones and the side to move.
std::string recordOf(const board::Board& board, int size, const std::string& komi,
                     board::Colour toMove) {
    std::string black, white;
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const int16_t v = board::boardGet(board, x, y);
            // Column first, then row, with y not flipped as it is in vertex().
            std::string point = {'[', sgfCoordinate(x), sgfCoordinate(y), ']'};
            if (v == board::BLACK) black += point;
            if (v == board::WHITE) white += point;
        }
    }
    // komi is a whole command, so its first five characters are cut: "komi 6.5" gives KM[6.5].
    std::string text = "(;FF[4]GM[1]SZ[" + std::to_string(size) + "]KM[" + komi.substr(5) + "]";
    if (!black.empty()) text += "AB" + black;
    if (!white.empty()) text += "AW" + white;
    text += toMove == board::Colour::Black ? "PL[B])\n" : "PL[W])\n";
    return text;
}

}  // namespace

// Only x is checked, because it indexes kColumns. On size 19, x 3 and y 15 give D4.
std::string vertex(int x, int y, int size) {
    if (x < 0 || x >= kMaxGtpSize) return "";
    return std::string(1, kColumns[x]) + std::to_string(size - y);
}

// The reverse of vertex(): "d4" on size 19 gives x 3 and y 15. The point is written only on
// success.
bool readVertex(const std::string& text, int size, board::Point& point) {
    // A letter and one or two digits reach every row up to 25; "pass" has four characters and
    // fails here.
    if (text.size() < 2 || text.size() > 3) return false;
    const char letter = char(std::toupper(static_cast<unsigned char>(text[0])));
    int x = -1;
    for (int i = 0; i < size && i < kMaxGtpSize; ++i)
        if (kColumns[i] == letter) x = i;
    int row = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        row = row * 10 + (text[i] - '0');
    }
    if (x < 0 || row < 1 || row > size) return false;
    point = board::Point{int16_t(x), int16_t(size - row)};
    return true;
}

GtpPosition positionOf(const tree::Node* node, int boardSize, board::Colour toMove) {
    GtpPosition position;
    std::vector<const tree::Node*> path;
    // Gathered from the node upwards, so the root comes last: the komi is read from it, and the
    // loop below runs backwards to play from the root. The node must not be null, or the path
    // would be empty.
    for (const tree::Node* n = node; n != nullptr; n = n->parent) path.push_back(n);
    const std::string komi = komiCommand(path.back());
    Plays plays;
    plays.size = boardSize;
    bool told = true;
    for (auto n = path.rbegin(); n != path.rend() && told; ++n) told = plays.node(*n);
    if (told) {
        // The plays were checked on an empty board of this size, so both commands must come before
        // the first play.
        position.commands = {"boardsize " + std::to_string(boardSize), "clear_board", komi};
        for (std::string& c : plays.commands) position.commands.push_back(std::move(c));
        return position;
    }
    // Replayed as quib replays it, for the stones of the record.
    board::Board shown{};
    board::Captures captures;
    tree::MoveLine line;
    tree::Replay replay{shown, boardSize, captures, line, std::nullopt, {}};
    std::vector<const tree::Node*> scratch;
    tree::applyPath(node, replay, scratch);
    position.record = recordOf(shown, boardSize, komi, toMove);
    position.commands = {komi};
    return position;
}

}  // namespace quib::engine
