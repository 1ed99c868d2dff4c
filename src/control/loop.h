// The command loop: owns the game shown (the tree, the current node, the board on
// screen, the cursor and the side to move) and turns each command from the display
// into operations on the tree, the board, the records and the screen. The position
// of each node it shows comes as a value from the cache of positions; the view draws
// it, and the loop takes the cursor, the side to move and the prisoners from it.
#pragma once

#include <string>
#include <vector>

#include "../board/board.h"
#include "../console/info_fields.h"
#include "../record/collection.h"
#include "../record/save_file.h"
#include "../tree/edit.h"
#include "../tree/history.h"
#include "../tree/node.h"
#include "../tree/positions.h"
#include "../tree/shortcuts.h"
#include "../ui/display.h"
#include "../ui/position.h"
#include "engine_keys.h"
#include "program.h"
#include "review.h"

namespace quib::control {

class CommandLoop {
public:
    CommandLoop(Program& program, ui::Display& display);
    ~CommandLoop();
    CommandLoop(const CommandLoop&) = delete;
    CommandLoop& operator=(const CommandLoop&) = delete;

    // Runs the loop until Quit is confirmed.
    void commandLoop();
    // The start of the loop: reads the first tree and shows it.
    void start();
    // One turn: one command read and carried out.
    void turn();

    // Shows the node, whatever the way to it: its position, found by the cache, is
    // drawn by the view. The cursor goes to the last point set on the node's path, or
    // after a step (when next is a child of the node shown) to the last point the node
    // itself set, when it set one; shown again, the node leaves the cursor where it
    // is. The side to move follows the move line shown.
    void show(tree::Node* next, ui::Arrival arrival = ui::Arrival::Jump);
    // Sets the side to move from the last move shown, when one is shown, and shows the
    // move and status lines.
    void refreshMoveInfo();

    // Asks, when need be, for permission to change the tree; true when allowed.
    bool askModify();
    // True when the tree may be given up; in mail mode it saves or sets exitStatus.
    bool confirmLeave();

    tree::Node* rootNode = nullptr;
    tree::Node* currentNode = nullptr;
    bool treeEditable = true;
    bool treeModified = false;
    // A record read through conversion (UTF-16) is shown, never changed or written:
    // written back it would no longer be in its own encoding.
    bool readThroughConversion = false;
    // The node number last typed at the jump prompt, which takes this many digits.
    static constexpr int kNodeNumberDigits = 10;
    uint32_t jumpTarget = 0;
    bool done = false;
    tree::CutBuffer cutBuffer;
    // The positions of the tree's nodes, and the view that draws them.
    tree::PositionCache positions;
    ui::Position position;
    // The prisoners of the position shown, as its value gave them.
    board::Captures captures;
    // Every change to the tree since it was read, for undo and redo.
    tree::History history;
    // What the walks to the end of a line and to a node number found; forgotten
    // whenever the tree changes.
    tree::Shortcuts shortcuts;
    // The engine's keys; the engine starts on the first of them.
    EngineKeys engineKeys;
    // The engine's review of the line shown, done a slice at a time between keys.
    Review review;
    // One slice of the review while no key waits; true while it has more to do.
    bool reviewSlice();

private:
    void command(ui::CommandCode c);
    void change(ui::CommandCode c);
    void moveCursor(ui::CommandCode c);
    // Steps the cursor and places it on the screen, for a cursor command, or puts it
    // on the point clicked, for CMD_CLICK.
    void stepCursor(ui::CommandCode c);
    void click(const ui::Click& at);
    bool moveAbout(ui::CommandCode c);
    bool fileCommand(ui::CommandCode c);
    void gameCommand(ui::CommandCode c);
    void forward();
    void score();
    // The engine's move shown, or played as the move key plays one.
    void engineCommand(ui::CommandCode c);
    // The review started or stopped, its next biggest change gone to, its figures written.
    void reviewCommand(ui::CommandCode c);
    // The line shown: from the root through the node shown to the end of its line.
    std::vector<tree::Node*> lineShown() const;
    // Stops the review after an edit or when the node shown has left its line.
    void followReview(std::size_t changesBefore, const tree::Node* rootBefore);
    void pass();
    // The game information edited from its view, the field given first
    // (info_edit.cpp); an edit, and the game beside the tree brought in line with the
    // root after an edit, an undo or a redo.
    void editGameInfo(int field);
    void editInfoField(console::InfoField field);
    void gameInfoChanged(int16_t sizeBefore);
    int largestShownBoard() const;
    // Takes back the last change (back) or makes the last one undone again.
    void undoRedo(bool back);
    // Where the player stands, as the history keeps it with a change.
    tree::Place place() const;
    // Reads the file just opened and shows its first game, or its last.
    void reload(bool lastGame = false);
    // Shows the tree just read from its root, on a board drawn anew.
    void showNewTree();
    void showFirstScreen();
    void changeGame(int index);
    void readGame(int index);
    // The file name shown, with the game shown when the file holds several.
    void nameGame();
    bool readInput();
    void drawEmptyBoard();
    void changeFile(int16_t index, bool lastGame = false);
    void gotoNodeNumber();
    void gotoMoveNumber(const std::string& digits);
    // The text search; again repeats the last one (and asks when there was none).
    void find(bool again);
    void nextComment();
    void prevComment();
    void nextBranch();
    void lastBranch();
    void setStone(board::Colour colour);
    void cut();
    void mark(tree::PropType type);
    void move();
    void redraw();
    void write();
    // False when the file named is the one read, in which no game was found, and the
    // player does not want it replaced.
    bool mayReplace(const std::string& name);
    // A record on a board larger than a record can name, or larger than the screen has
    // the room for (its top-left corner shown), may not be changed nor saved; the
    // second only until the screen grows.
    bool tooLargeToEdit() const {
        return askedSize_ > 0 ||
               display_.shownSize(program_.game.boardSize) < program_.game.boardSize;
    }
    // A record of another game than Go (GM other than 1) is shown read-only.
    bool notGo() const { return gameType_ > 1 || gameType_ < 0; }
    bool readOnly() const { return readThroughConversion || tooLargeToEdit() || notGo(); }
    // A record that is never written back, whatever the screen's size.
    bool neverWritten() const { return readThroughConversion || askedSize_ > 0 || notGo(); }
    // The root notice of a record read-only for its board, its game or its size, as
    // the screen's size now makes it; true when it changed.
    bool noteReadOnlyRecord();
    // Tells why a read-only record is not changed or written.
    void refuseReadOnly();
    // The tree just read and the board it gives.
    void takeGame(const record::GameRead& read);
    // What the position shows with the root of the tree just read.
    void noteTreeRead();
    void load();
    // True when the tree was saved; a failure has been told. Asked, a save onto a file
    // that is there asks first, unless it is the file shown or one saved in this
    // session; written then gets the file as saved.
    bool save(const char* name, bool askExisting = false, record::FileIdentity* written = nullptr);
    // The save key: the record shown to its own file at once, or, when it has none,
    // to the name asked for, which then becomes its own.
    void saveShown();
    // Saved: the changes are no longer counted, and the message line says so.
    void noteSaved(const std::string& name);
    // What the file just read is, for the saves that follow.
    void noteFileRead();

    // Says on the message line that the record is read-only.
    void noteReadOnly();

    Program& program_;
    ui::Display& display_;
    // The file that the tree shown was read from, with the rest of what it holds.
    record::RecordFile recordFile_;
    int gameIndex_ = 0;
    // The board size that the game shown asks for when quib cannot show it whole; else 0.
    int32_t askedSize_ = 0;
    int32_t gameType_ = 0;
    // A message for the message line, shown once the next turn has drawn the move line.
    std::string notice_;
    // The text of the last search, as typed; the longest one that the prompt takes.
    std::string lastSearch_;
    static constexpr int kSearchMaximum = 40;
    // The files read and saved, as quib left them: a save onto one that has changed
    // since asks first.
    record::KnownFiles knownFiles_;
    // The files saved in this session, as written: replaced again without a question.
    std::vector<record::FileIdentity> savedFiles_;
};

}  // namespace quib::control
