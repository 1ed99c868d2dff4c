// The display port: what the layers above the rules, the tree and the records ask of
// a screen and a keyboard. It draws the board, its points, marks and markup, the
// comment window, the node line and the move line, reads commands and answers, and
// says what each command key means as a command code. The console implements it
// (console/console_display.h); tests drive the same implementation on the in-memory
// screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../board/board.h"
#include "../tree/hints.h"
#include "../tree/markup.h"
#include "../tree/node.h"

namespace quib::ui {

// Command codes returned by getCommand: a command of the key table (its place in the
// table), CMD_NONE when there is nothing to do, CMD_VARIATION + n to go to
// variation n, CMD_UNBOUND for a key bound to nothing.
using CommandCode = int16_t;
enum : CommandCode {
    CMD_UNBOUND = -1,
    CMD_QUIT = 0,
    CMD_FORWARD,
    CMD_BACKWARD,
    CMD_NEXT_NODE,
    CMD_PREV_NODE,
    CMD_END_OF_VARIATION,
    CMD_BEGINNING,
    CMD_NEXT_COMMENT,
    CMD_PREV_COMMENT,
    CMD_NEXT_BRANCH,
    CMD_LAST_BRANCH,  // 10
    CMD_GOTO_NODE,
    CMD_COMMENT_DOWN,
    CMD_COMMENT_UP,
    CMD_TREE_DOWN,
    CMD_TREE_UP,
    CMD_WRITE,
    CMD_SET_BLACK,
    CMD_SET_WHITE,
    CMD_MAKE_VARIATION,
    CMD_CUT,  // 20
    CMD_ADD_LETTER,
    CMD_ADD_MARK,
    CMD_LOAD,
    CMD_PASTE,
    CMD_EDIT_COMMENT,
    CMD_DELETE_NODE,
    CMD_NAME_NODE,
    CMD_SCORE,
    CMD_CHANGE_VIDEO,
    CMD_PASS,  // 30
    CMD_PREV_FILE,
    CMD_NEXT_FILE,
    CMD_DOWN_LEFT,
    CMD_DOWN,
    CMD_DOWN_RIGHT,
    CMD_LEFT,
    CMD_RIGHT,
    CMD_UP_LEFT,
    CMD_UP,
    CMD_UP_RIGHT,  // 40
    CMD_MOVE,
    CMD_REDRAW,
    CMD_NONE,       // 43
    CMD_VARIATION,  // 44 + n
};
// Undo and redo, on keys of their own outside the key table, past the variations;
// the text search and its repetition; then the engine's keys: its move shown (in the
// scoring dialogue, its dead stones taken) and its move played.
enum : CommandCode {
    CMD_UNDO = CMD_VARIATION + 128,
    CMD_REDO,
    CMD_FIND,
    CMD_FIND_AGAIN,
    CMD_HINT,
    CMD_REPLY,
    // A field of the game information to edit: CMD_INFO_FIELD + the field's number.
    CMD_INFO_FIELD,
};
constexpr int kInfoFieldCodes = 32;
// A click of the mouse on something that the display names by clicked().
enum : CommandCode { CMD_CLICK = CMD_INFO_FIELD + kInfoFieldCodes };
// The engine's review of the line shown: started (or stopped), the move after which
// the evaluation changed most (then the next), and its figures written into the
// comments.
enum : CommandCode { CMD_REVIEW = CMD_CLICK + 1, CMD_REVIEW_NEXT, CMD_REVIEW_WRITE };

// What the last click that gave CMD_CLICK reached: a point of the board, a node of
// the tree shown (in a view of the tree), or a game of the file shown (in a list of
// its games); nothing when none of these.
struct Click {
    std::optional<board::Point> point;
    tree::Node* node = nullptr;
    int game = -1;
};
// Saving the record shown to its own file, and a change of the board hints (the
// display has taken the next step of them), on keys of their own too.
enum : CommandCode { CMD_SAVE_SHOWN = CMD_REVIEW_WRITE + 1, CMD_HINTS };

// What the answer to a prompt is: a word of ASCII (a number, a yes or no), a text of
// the record (a node name), or a file name. The two last take typed characters
// beyond ASCII where the terminal shows them.
enum class Answer : uint8_t { Ascii, RecordText, FileName };

// What the move line and the status line show: the last move at (x, y), x -1 when
// there is no move to show and tree::PASS_POINT for a pass; the side to move and the
// prisoners.
struct MoveInfo {
    int x = -1, y = -1;
    int32_t moveNumber = 0;
    board::Colour mover = board::Colour::Black;
    board::Colour toMove = board::Colour::Black;
    board::Captures captures;
};

// A game of the file shown, as the game list names it: the players, the result, the
// date and the game name of its root, as the record writes them (escapes undone).
struct GameEntry {
    std::string black, white, result, date, name;
    bool operator==(const GameEntry&) const = default;
};

// The answer to a yes/no question.
enum class YesNo : uint8_t { No, Yes };

constexpr int kCommandCount = 43;
constexpr int kGlyphCount = 13;

// The longest file name that the prompts for one take (Save, Load, the screen
// capture), in bytes: the longest path that the system opens, less its NUL.
constexpr int kFileNameMaximum = 4095;

class Display {
public:
    virtual ~Display() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void refresh() = 0;
    virtual void drawPoint(const board::Board& board, int x, int y) = 0;
    // Word-wraps the text into the comment window; soft line breaks in the text
    // become spaces, so the caller's text changes.
    virtual void showText(std::string& text) = 0;
    // Shows the text as showText does, leaving the text as it is; a display that
    // wraps in place wraps a copy.
    virtual void showUnchanged(const std::string& text) {
        std::string copy = text;
        showText(copy);
    }
    virtual void clearText() = 0;
    // Draws the empty board and its surroundings; every point of the board becomes EMPTY.
    virtual void drawBoard(board::Board& board) = 0;
    virtual void clearScreen() = 0;
    virtual CommandCode getCommand(tree::Node* current) = 0;
    // What the click that getCommand or getScoreCommand last gave as CMD_CLICK reached.
    virtual Click clicked() const { return {}; }
    virtual void showNodeInfo(tree::Node* node) = 0;
    // The move line and the status line.
    virtual void showMoveInfo(const MoveInfo& info) = 0;
    // Reads one option at pos in the QUIB value; may advance pos past its keyword.
    virtual void parseOption(const char*& pos) = 0;
    virtual void showMessage(const std::string& text) = 0;
    virtual void clearMessage() = 0;
    // Asks on the message line; returns the number of characters typed (0..maximum),
    // which answer then holds. ESC and Ctrl-C leave it as an empty line does. The kind
    // of answer says what may be typed: ASCII; a text of the record, in its charset;
    // a file name, in the terminal's.
    virtual int prompt(const std::string& question, std::string& answer, int maximum,
                       Answer kind = Answer::Ascii) = 0;
    // Asks as prompt does, with the answer begun as the text given, to be edited; none
    // when ESC or Ctrl-C left it, so that a cancel is no emptied answer. A display
    // that cannot begin an answer asks afresh.
    virtual std::optional<std::string> editAnswer(const std::string& question,
                                                  const std::string& given, int maximum,
                                                  Answer kind) {
        (void)given;
        std::string answer;
        prompt(question, answer, maximum, kind);
        return answer;
    }
    // The game information of the current node's record, with the field given marked
    // (none: as the view opens); CMD_INFO_FIELD + n when Enter chose field n to edit,
    // else CMD_NONE once another key left it.
    virtual CommandCode showGameInfo(tree::Node* current, int marked) {
        (void)current;
        (void)marked;
        return CMD_NONE;
    }
    virtual void placeCursor(int x, int y) = 0;
    // The size of the board's top-left corner that the display shows of a board of
    // the size: the whole board where it has the room, else the 19 x 19 corner. The
    // points beyond it are not drawn, and the cursor stays on it.
    virtual int shownSize(int size) const { return std::min(size, int(board::kMaxSize)); }
    virtual void highlightPoint(const board::Board& board, int x, int y) = 0;
    virtual void drawLabel(int x, int y, char c) = 0;
    // A command while dead stones are chosen: CMD_NONE to take the group under the
    // cursor off, a cursor command, CMD_CLICK on a point, CMD_SCORE, CMD_QUIT or
    // CMD_REDRAW; other keys are passed over.
    virtual CommandCode getScoreCommand() = 0;
    // Runs the comment editor on text (none for no comment); text then holds the
    // result, which is none only when it was none and the editor was left with ^X.
    virtual void editComment(std::optional<std::string>& text) = 0;
    // Asks a yes/no question with a default answer, which an empty line gives.
    virtual YesNo askYesNo(const std::string& question, YesNo defaultAnswer) = 0;

    // Draws a point's FF[4] markup over what the board holds
    // there. A label shows the first character of its text (in the record's charset),
    // dimming shows the point's own glyph dimmed, any other kind its glyph.
    virtual void drawMarkup(const board::Board& board, int x, int y, tree::MarkupKind kind,
                            std::string_view label) = 0;
    // Takes the markup drawn at the point away again: the point as the board holds it,
    // and any cell beside it that the markup took.
    virtual void eraseMarkup(const board::Board& board, const tree::MarkupPoint& markup) {
        drawPoint(board, markup.x, markup.y);
    }
    // How much the board hints show (tree/hints.h); the display keeps it, as an option
    // and a key set it.
    virtual tree::HintLevel hintLevel() const { return tree::HintLevel::Off; }
    // True when a key has been typed and waits to be read: a wait for outside input
    // (an engine's answer) ends for it. A display without a keyboard never has one.
    virtual bool keyWaiting() { return false; }
    // Background work done between key reads while no key waits (see KeySource::idle);
    // a display without a keyboard never does it.
    virtual void setIdle(std::function<bool()> work) { (void)work; }

    // The games of the file and the one shown (0 the first), for a display that lists
    // them; given whenever the file or the game shown changes.
    virtual void showGames(const std::vector<GameEntry>& games, int shown) {
        (void)games;
        (void)shown;
    }
};

// Shows a comment of the tree without changing it, so that looking at a record never
// alters what is saved.
inline void showComment(Display& display, const std::string& text) { display.showUnchanged(text); }

}  // namespace quib::ui
