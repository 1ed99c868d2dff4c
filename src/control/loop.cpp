#include "loop.h"

#include <cstdlib>

#include "../board/stones.h"
#include "../console/layout.h"
#include "../record/root_values.h"
#include "../tree/annotate.h"
#include "../tree/kept_values.h"
#include "../tree/modern_marks.h"
#include "../tree/traverse.h"
#include "../tree/turn.h"
#include "../ui/cursor.h"
#include "dialogues.h"
#include "file_title.h"
#include "ko_check.h"
#include "search.h"

namespace quib::control {

using namespace ui;
using tree::Node;

CommandLoop::CommandLoop(Program& program, ui::Display& display)
    : positions(program.game),
      position(program.game, display),
      history(rootNode, cutBuffer, program.counter, &program.game.boardSize),
      engineKeys(program, display),
      review(engineKeys),
      program_(program),
      display_(display) {
    // The tree holds any board that a record can name; the screen shows it whole where
    // it has the room, and its corner, read-only, where it has not.
    program_.reader.setLargestBoard(board::kMaxBoardSize);
    // GNU Go plays on boards up to 19 x 19.
    engineKeys.boardTooLarge = [this] {
        return tooLargeToEdit() || program_.game.boardSize > board::kMaxSize;
    };
    display_.setIdle([this] { return reviewSlice(); });
}

CommandLoop::~CommandLoop() {
    display_.setIdle({});
    tree::freeTree(rootNode);
}

void CommandLoop::commandLoop() {
    start();
    while (!done) turn();
}

void CommandLoop::start() {
    board::PlayState& play = program_.play;
    play.toMove = board::Colour::Black;
    done = false;
    play.cursorX = 0;
    play.cursorY = 0;
    // A loop started again (as tests start a session more than once) lets go of the
    // tree it had and of its changes.
    history.clear();
    tree::freeTree(rootNode);
    rootNode = nullptr;
    treeModified = false;
    treeEditable = true;
    // With no file named nothing is read, and the tree may be changed without asking.
    if (readInput()) treeEditable = false;
    nameGame();
    drawEmptyBoard();
    if (program_.mailMode) {
        while (currentNode->firstChild != nullptr) currentNode = tree::stepForward(currentNode);
        treeEditable = true;
    }
    showFirstScreen();
}

// A tree just read, or made anew: nothing the view kept for the tree before holds.
// Once the screen is drawn, the main line is replayed for the checkpoints that make
// later jumps along it cheap, and its end is found for the first "e".
void CommandLoop::showFirstScreen() {
    positions.forgetTree();
    shortcuts.forget();
    show(currentNode);
    // The whole first screen reaches the terminal before the replay of a long line.
    display_.refresh();
    positions.prepareLine(rootNode);
    shortcuts.endOfLine(rootNode);
}

// The tree of the opened input file, which is then closed, or one empty node when no
// file was named or it holds no game; it is shown from its root. True when a file
// was read.
bool CommandLoop::readInput() {
    const bool named = program_.inputFile != stdin && program_.inputFile != nullptr;
    bool utf16 = false;
    if (named) {
        record::RecordRead read =
            record::readRecordFile(program_.reader, program_.inputFile, program_.currentFileName,
                                   program_.game.boardSize, program_.counter);
        std::fclose(program_.inputFile);
        program_.inputFile = nullptr;
        takeGame(read.first);
        program_.diagnostics.keep(read.warnings);
        // A signal stopped the read: the program ends as it does at the key read.
        if (program_.reader.stopped()) shutdown(program_, display_);
        recordFile_ = std::move(read.file);
        utf16 = read.readAsUtf16;
        gameIndex_ = 0;
        if (recordFile_.games.empty()) notice_ = "No game found in " + recordFile_.name;
        noteFileRead();
    }
    if (rootNode == nullptr) rootNode = tree::newnode(program_.counter);
    // A record read from UTF-16 holds its texts in UTF-8.
    readThroughConversion = utf16;
    program_.charset =
        readThroughConversion ? record::utf8Charset() : record::recordCharset(rootNode);
    if (readThroughConversion) noteReadOnly();
    currentNode = rootNode;
    noteTreeRead();
    return named;
}

// A later save onto the file asks first when it has changed meanwhile; a whole copy
// that an interrupted save left beside it is named, and left alone.
void CommandLoop::noteFileRead() {
    knownFiles_.note(program_.inputIdentity);
    if (std::optional<std::string> copy = record::interruptedSaveCopy(program_.inputIdentity))
        notice_ = "An interrupted save left a whole copy in " + *copy;
}

// The tree read is shown, on the board it gives.
void CommandLoop::takeGame(const record::GameRead& read) {
    rootNode = read.root;
    program_.game.boardSize = read.boardSize;
    askedSize_ = read.askedSize;
    program_.game.wholeSize = askedSize_ <= 52 ? int16_t(askedSize_) : int16_t(0);
    gameType_ = read.gameType;
    program_.game.modern = read.modern;
}

void CommandLoop::noteTreeRead() { noteReadOnlyRecord(); }

bool CommandLoop::noteReadOnlyRecord() {
    std::string notice;
    const int size = program_.game.boardSize;
    if (askedSize_ > 0) {
        notice = "Board size " + std::to_string(askedSize_) +
                 ": too large to edit; this record is read-only.";
    } else if (tooLargeToEdit()) {
        notice = "Board size " + std::to_string(size) + ": needs a " +
                 std::to_string(console::layout::columnsFor(size)) + " x " +
                 std::to_string(console::layout::rowsFor(size)) +
                 " terminal; this record is read-only.";
    }
    if (notGo())
        notice = "Game type " + std::to_string(gameType_) +
                 ": not a Go record; this record is read-only.";
    if (notice == position.rootNotice) return false;
    position.rootNotice = std::move(notice);
    return true;
}

void CommandLoop::refuseReadOnly() {
    if (readThroughConversion) {
        noteReadOnly();
        return;
    }
    std::string text = position.rootNotice;
    display_.showText(text);
}

// The whole screen anew, with every point empty; the position is drawn after it.
void CommandLoop::drawEmptyBoard() {
    position.drawEmptyBoard();
    display_.placeCursor(program_.play.cursorX, program_.play.cursorY);
    display_.refresh();
}

void CommandLoop::turn() {
    // The side to move and the move and status lines are brought up to date before
    // each key.
    refreshMoveInfo();
    // A word from the last command stands over the move line until the next key.
    if (!notice_.empty()) {
        display_.clearMessage();
        display_.showMessage(notice_);
        notice_.clear();
    }
    CommandCode c = display_.getCommand(currentNode);
    const std::size_t changesBefore = history.undoCount() + history.redoCount();
    const Node* rootBefore = rootNode;
    if (c >= CMD_VARIATION && c <= CMD_VARIATION + 127) {
        if (Node* child = tree::nthChild(currentNode, c - CMD_VARIATION)) show(child);
    } else if (c >= 0 && c <= CMD_NONE) {
        command(c);
    } else if (c == CMD_UNDO || c == CMD_REDO) {
        undoRedo(c == CMD_UNDO);
    } else if (c == CMD_FIND || c == CMD_FIND_AGAIN) {
        find(c == CMD_FIND_AGAIN);
    } else if (c == CMD_SAVE_SHOWN) {
        saveShown();
    } else if (c == CMD_HINTS) {
        position.relabel(currentNode);  // the board hints of the node shown, at their new step
    } else if (c == CMD_HINT || c == CMD_REPLY) {
        engineCommand(c);
    } else if (c >= CMD_INFO_FIELD && c < CMD_INFO_FIELD + kInfoFieldCodes) {
        editGameInfo(c - CMD_INFO_FIELD);
    } else if (c == CMD_CLICK) {
        click(display_.clicked());
    } else if (c >= CMD_REVIEW && c <= CMD_REVIEW_WRITE) {
        reviewCommand(c);
    }
    followReview(changesBefore, rootBefore);
}

// A click on the cursor's point plays there, as the move key does; on another point
// it brings the cursor there. A node or a game clicked in a view is gone to.
void CommandLoop::click(const ui::Click& at) {
    const board::PlayState& play = program_.play;
    if (at.point) {
        if (at.point->x == play.cursorX && at.point->y == play.cursorY) {
            command(CMD_MOVE);
        } else {
            moveCursor(CMD_CLICK);
        }
    } else if (at.node != nullptr) {
        show(at.node);
    } else if (at.game >= 0 && at.game != gameIndex_ && at.game < int(recordFile_.games.size())) {
        changeGame(at.game);
    }
}

void CommandLoop::noteReadOnly() { notice_ = "UTF-16 record: read-only."; }

bool CommandLoop::askModify() {
    if (readOnly()) {
        refuseReadOnly();
        return false;
    }
    if (!treeEditable && display_.askYesNo("Modify tree", YesNo::No) == YesNo::Yes)
        treeEditable = true;
    if (treeEditable) {
        treeModified = true;
        // The change comes next: the positions kept for the node and below it go.
        positions.treeChanged(currentNode);
        shortcuts.forget();
    }
    return treeEditable;
}

bool CommandLoop::save(const char* name, bool askExisting, record::FileIdentity* written) {
    std::vector<record::FileIdentity> own = savedFiles_;
    own.push_back(program_.inputIdentity);
    record::FileIdentity file;
    const bool saved =
        saveOrReport(name, rootNode, program_.game, program_.shortFormat, display_,
                     record::surroundingsOf(recordFile_, gameIndex_, program_.shortFormat),
                     &knownFiles_, askExisting ? &own : nullptr, &file);
    if (!saved) return false;
    history.markSaved();
    // The file written is the user's own from now on, in the place of what it was.
    std::erase_if(savedFiles_,
                  [&](const record::FileIdentity& f) { return f.target == file.target; });
    savedFiles_.push_back(file);
    if (written != nullptr) *written = file;
    return true;
}

void CommandLoop::noteSaved(const std::string& name) {
    treeModified = false;
    notice_ = "Saved " + name;
}

bool CommandLoop::mayReplace(const std::string& name) {
    if (recordFile_.name.empty() || !recordFile_.games.empty() ||
        !record::sameFile(name, recordFile_.name))
        return true;
    return display_.askYesNo(recordFile_.name + " holds no game that quib can read. Overwrite",
                             YesNo::No) == YesNo::Yes;
}

bool CommandLoop::confirmLeave() {
    if (program_.mailMode) {
        // A record that may not be changed is never saved.
        // A board that the screen has no room for now is saved all the same: its
        // changes were made while it had.
        if (treeModified && !neverWritten() && display_.askYesNo("Save", YesNo::Yes) == YesNo::Yes)
            return mayReplace(program_.mailFileName) && save(program_.mailFileName);
        program_.exitStatus = 1;
        return true;
    }
    if (treeModified)
        return display_.askYesNo("Unsaved changes.  Exit without saving", YesNo::No) == YesNo::Yes;
    return true;
}

void CommandLoop::show(Node* next, ui::Arrival arrival) {
    if (arrival == Arrival::Step && next->parent != currentNode) arrival = Arrival::Jump;
    const tree::NodePosition& value = positions.at(next);
    position.show(value, arrival);
    captures = value.captures;
    currentNode = next;
    if (const std::optional<board::Point> cursor = ui::cursorAfter(value, arrival)) {
        program_.play.cursorX = cursor->x;
        program_.play.cursorY = cursor->y;
    }
    refreshMoveInfo();
}

void CommandLoop::refreshMoveInfo() {
    board::PlayState& play = program_.play;
    // What a new move takes as its colour: the record's PL, else the other side of the
    // last move on the path (see tree::sideToMove).
    if (currentNode != nullptr)
        play.toMove = tree::sideToMove(currentNode) == tree::T_BLACK ? board::Colour::Black
                                                                     : board::Colour::White;
    position.showMoveInfo(play.toMove, captures);
}

void CommandLoop::reload(bool lastGame) {
    treeModified = false;
    history.clear();
    tree::freeTree(rootNode);
    rootNode = nullptr;
    tree::resetNodeNumbers(program_.counter);
    program_.reader.resetReader();
    readInput();
    if (lastGame && recordFile_.games.size() > 1) readGame(int(recordFile_.games.size()) - 1);
    nameGame();
    showNewTree();
}

// The tree shown gives way to the game of the file at the index, read again from the
// bytes the file keeps; an empty node stands for a game that gives no tree.
void CommandLoop::readGame(int index) {
    tree::freeTree(rootNode);
    tree::resetNodeNumbers(program_.counter);
    gameIndex_ = index;
    const record::GameRead read = record::readGameOf(program_.reader, recordFile_, gameIndex_);
    takeGame(read);
    program_.diagnostics.keep(read.warnings);
    if (program_.reader.stopped()) shutdown(program_, display_);
    if (rootNode == nullptr) rootNode = tree::newnode(program_.counter);
    currentNode = rootNode;
    noteTreeRead();
}

void CommandLoop::showNewTree() {
    board::PlayState& play = program_.play;
    drawEmptyBoard();
    showFirstScreen();
    play.cursorX = 0;
    play.cursorY = 0;
}

namespace {
// Tells why a file named for reading was refused, when it was, and waits for Return.
void reportRefusal(const Program& program, ui::Display& display) {
    if (program.openRefusal.empty()) return;
    std::string text = program.openRefusal + "  Hit return.";
    if (text.size() > 77) text.resize(77);  // a long name is cut at the screen's edge
    std::string answer;
    display.prompt(text, answer, 1);
}
}  // namespace

// Moving between the files of the command line. Unsaved changes are not dropped
// without the leave check; when it says no, the file shown stays. A file that does
// not open leaves the game shown and says why; the index stays on it, so that the
// next move goes on past it. Going back, the file shows its last game.
void CommandLoop::changeFile(int16_t index, bool lastGame) {
    if (treeModified && !confirmLeave()) return;
    program_.fileIndex = index;
    const char* name = program_.fileNames[program_.fileIndex];
    openFile(program_, name);
    reportRefusal(program_, display_);
    if (program_.inputFile != nullptr) {
        reload(lastGame);
    } else if (program_.openRefusal.empty()) {
        notice_ = openFailure(name);
    }
}

// Moving between the games of the file, as between files: read again from the
// file's bytes, each game as it was read.
void CommandLoop::changeGame(int index) {
    if (treeModified && !confirmLeave()) return;
    treeModified = false;
    history.clear();
    readGame(index);
    nameGame();
    showNewTree();
}

namespace {
// The games of the file as a list names them, from their roots: those of a collection,
// whose bytes are all kept; none for a file of one game, which no list shows.
std::vector<ui::GameEntry> gameEntries(const record::RecordFile& file) {
    std::vector<ui::GameEntry> entries;
    if (file.games.size() < 2) return entries;
    entries.reserve(file.games.size());
    const std::string_view bytes = file.kept;
    for (const record::GameSpan& span : file.games) {
        if (span.end > bytes.size() || span.begin > span.end) break;
        const std::vector<std::string> v = record::rootValues(
            bytes.substr(span.begin, span.end - span.begin), {"PB", "PW", "RE", "DT", "GN"});
        entries.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
    return entries;
}
}  // namespace

// The file name row: the name by its end, with the file's place among those named
// and the game's among those of the file.
void CommandLoop::nameGame() {
    const FilePlace place{program_.fileIndex, program_.fileCount, gameIndex_,
                          int(recordFile_.games.size())};
    program_.fileTitle =
        fileTitle(program_.currentFileName, place, console::layout::kFileNameWidth);
    display_.showGames(gameEntries(recordFile_), gameIndex_);
}

// A file that does not open leaves the game shown and its name, and says why, as a
// move to such a file does.
void CommandLoop::load() {
    if (!confirmLeave()) return;
    std::string name;
    if (display_.prompt("Load file? ", name, kFileNameMaximum, Answer::FileName) == 0) return;
    const std::string shownName = program_.currentFileName;
    const record::FileIdentity shownIdentity = program_.inputIdentity;
    openFile(program_, name.c_str());
    reportRefusal(program_, display_);
    if (program_.inputFile != nullptr) {
        reload();
        return;
    }
    program_.currentFileName = shownName;
    program_.inputIdentity = shownIdentity;
    if (program_.openRefusal.empty()) notice_ = openFailure(name.c_str());
}

// The Write command. The changes stay counted when the save fails, so that Quit and
// Load still ask before they are lost. Outside mail mode a file that is there, other
// than the one shown, is replaced only after a yes, and a save that went through says
// so until the next key.
void CommandLoop::write() {
    if (readOnly()) {
        refuseReadOnly();
        return;
    }
    std::string name;
    if (display_.prompt("Save name? ", name, kFileNameMaximum, Answer::FileName) == 0 ||
        !mayReplace(name))
        return;
    if (program_.mailMode) {
        if (save(name.c_str())) treeModified = false;
    } else if (save(name.c_str(), true)) {
        noteSaved(name);
    }
}

// A record with no file of its own takes the name it is saved under: row 1 names it,
// and the next save key saves there at once. Mail mode saves the reply on leaving.
void CommandLoop::saveShown() {
    if (program_.mailMode) {
        notice_ = "Mail mode: the reply is saved on leaving.";
        return;
    }
    if (readOnly()) {
        refuseReadOnly();
        return;
    }
    std::string name = program_.currentFileName;
    const bool named = !name.empty();
    if (!named && display_.prompt("Save name? ", name, kFileNameMaximum, Answer::FileName) == 0)
        return;
    record::FileIdentity written;
    if (!mayReplace(name) || !save(name.c_str(), true, &written)) return;
    noteSaved(name);
    if (named) return;
    program_.currentFileName = name;
    program_.inputIdentity = written;
    nameGame();
    redraw();
}

// The typed text is read as a decimal number: leading blanks and a sign are taken,
// reading stops at the first character that is not a digit, and the value is kept
// to its low 32 bits, unsigned, so that every number up to 4,294,967,295 can be
// typed. Node numbers are compared on those 32 bits; a number no node has finds
// the root.
void CommandLoop::gotoNodeNumber() {
    std::string text;
    // A move number takes "m" and up to nine digits.
    if (display_.prompt("Move to node # ?", text, kNodeNumberDigits) == 0) return;
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos && (text[first] == 'm' || text[first] == 'M')) {
        gotoMoveNumber(text.substr(first + 1));
        return;
    }
    // Ten digits and a sign fit a long long, so the reading never saturates.
    long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n < 0) return;
    jumpTarget = uint32_t(n);
    display_.showMessage("Searching...");
    show(shortcuts.findByNumber(rootNode, int32_t(jumpTarget)));
    display_.clearMessage();
    if (currentNode->number != int32_t(jumpTarget))
        notice_ = "No node #" + std::to_string(jumpTarget) + ": the root is shown.";
}

// "m" and a number at the jump prompt: that move of the line through the node shown.
void CommandLoop::gotoMoveNumber(const std::string& digits) {
    const long long n = std::strtoll(digits.c_str(), nullptr, 10);
    if (n < 0) return;
    Node* found = findMove(currentNode, n);
    if (found == nullptr) {
        notice_ = "No move #" + std::to_string(n) + " on this line.";
        return;
    }
    show(found);
}

// The next node, in the order of the comment keys, whose comment or name holds the
// text asked for, or the text of the last search again; the walk wraps past the end.
void CommandLoop::find(bool again) {
    if (!again || lastSearch_.empty()) {
        std::string text;
        if (display_.prompt("Find: ", text, kSearchMaximum, Answer::RecordText) == 0) return;
        lastSearch_ = text;
    }
    const std::u32string key = searchKey(lastSearch_, program_.charset);
    const record::Charset& charset = program_.charset;
    const std::optional<Found> found =
        findInOrder(currentNode, true, [&](const Node* n) { return holdsText(n, key, charset); });
    if (!found) {
        notice_ = (holdsText(currentNode, key, charset) ? "No other node holds: " : "Not found: ") +
                  lastSearch_;
        return;
    }
    if (found->wrapped) notice_ = "Found past the end, from the start: " + lastSearch_;
    show(found->node);
}

namespace {
bool hasComment(const Node* n) { return tree::findProp(n, tree::T_COMMENT) != nullptr; }
}  // namespace

// The next comment in the order of the whole tree, wrapping past its end; the message
// line says when the walk wrapped, or found no other comment.
void CommandLoop::nextComment() {
    const std::optional<Found> found = findInOrder(currentNode, true, hasComment);
    if (!found) {
        notice_ = "No more comments.";
        return;
    }
    if (found->wrapped) notice_ = "No more comments: back to the first.";
    show(found->node, Arrival::Step);
}

// The previous comment, wrapping before the root; with no other comment the position
// shown is rebuilt where it stands.
void CommandLoop::prevComment() {
    const std::optional<Found> found = findInOrder(currentNode, false, hasComment);
    if (!found) {
        notice_ = "No more comments.";
        show(currentNode);
        return;
    }
    if (found->wrapped) notice_ = "No earlier comments: back to the last.";
    show(found->node);
}

void CommandLoop::nextBranch() {
    if (currentNode->firstChild == nullptr) return;
    Node* n = currentNode;
    bool oneStep = true;
    while (n->firstChild != nullptr) {
        n = tree::stepForward(n);
        if (tree::countChildren(n) > 1) break;
        oneStep = false;
    }
    show(n, oneStep ? Arrival::Step : Arrival::Jump);
}

void CommandLoop::lastBranch() {
    Node* n = currentNode;
    while (n->parent != nullptr) {
        n = n->parent;
        if (tree::countChildren(n) > 1) break;
    }
    show(n);
}

void CommandLoop::setStone(board::Colour colour) {
    const board::PlayState& play = program_.play;
    int x = play.cursorX, y = play.cursorY;
    history.noteProperties(currentNode);
    if (board::boardGet(position.shown, x, y) == board::stoneOf(colour)) {
        tree::addStone(currentNode, tree::T_ADDEMPTY, x, y);
        position.setPoint(x, y, board::EMPTY);
    } else {
        tree::addStone(currentNode, tree::setupType(colour), x, y);
        position.setPoint(x, y, board::stoneOf(colour));
    }
    // The point has left the node's marks and letters: drawing the letters shown
    // before would put one over the new stone and give the later letters their old
    // names, so the node's own lists are drawn instead. No captures are made.
    position.relabel(currentNode);
}

// The cursor stays where the player put it.
void CommandLoop::cut() {
    Node* parent = currentNode->parent;
    // A cut of the root leaves a new empty root, numbered from 0 again.
    history.cutTree(currentNode);
    show(parent != nullptr ? parent : rootNode, Arrival::Again);
}

// The cursor stays on the point, as it does for a setup stone, so that several
// letters or marks go on neighbouring points in a row.
void CommandLoop::mark(tree::PropType type) {
    board::PlayState& play = program_.play;
    const int16_t x = play.cursorX, y = play.cursorY;
    history.noteProperties(currentNode);
    // An FF[4] record labels (LB) and crosses (MA) its points.
    const tree::MarkChange change =
        program_.game.modern
            ? tree::toggleModernMark(
                  currentNode,
                  type == tree::T_LETTER ? tree::MarkupKind::Label : tree::MarkupKind::Cross, x, y)
            : tree::markStone(currentNode, type, x, y);
    if (change == tree::MarkChange::None) {
        notice_ = type == tree::T_LETTER ? "Twelve letters on this node: no more."
                                         : "Twelve marks on this node: no more.";
        return;
    }
    if (change == tree::MarkChange::Removed) display_.drawPoint(position.shown, x, y);
    show(currentNode, Arrival::Again);
}

void CommandLoop::move() {
    board::PlayState& play = program_.play;
    int x = play.cursorX, y = play.cursorY;
    board::MoveCheck check =
        board::legalMove(position.shown, play.toMove, x, y, program_.game.boardSize);
    if (check == board::MoveCheck::Legal)
        check = checkRepetition(currentNode, board::stoneOf(play.toMove), x, y, program_.game,
                                positions);
    if (check != board::MoveCheck::Legal) {
        showRefusal(display_, check);
        return;
    }
    if (history.makeMove(currentNode, play.toMove, x, y) == tree::MovePlace::InNode)
        show(currentNode);
    play.toMove = board::opponent(play.toMove);
    forward();
}

// The cursor stays where the player put it. A screen that has lost the room for the
// board says that the record is read-only now; one that has it again, nothing.
void CommandLoop::redraw() {
    if (noteReadOnlyRecord() && !position.rootNotice.empty()) notice_ = position.rootNotice;
    position.drawEmptyBoard();
    display_.refresh();
    show(currentNode, Arrival::Again);
}

namespace {
// The commands that change the tree; each asks for permission first.
bool changesTree(CommandCode c) {
    switch (c) {
        case CMD_SET_BLACK:
        case CMD_SET_WHITE:
        case CMD_MAKE_VARIATION:
        case CMD_CUT:
        case CMD_ADD_LETTER:
        case CMD_ADD_MARK:
        case CMD_PASTE:
        case CMD_EDIT_COMMENT:
        case CMD_DELETE_NODE:
        case CMD_NAME_NODE:
        case CMD_MOVE:
        case CMD_PASS: return true;
        default: return false;
    }
}
}  // namespace

void CommandLoop::command(CommandCode c) {
    if (changesTree(c)) {
        if (!askModify()) return;
        history.begin(place());
        change(c);
        history.commit(place());
    } else if (c >= CMD_DOWN_LEFT && c <= CMD_UP_RIGHT) {
        moveCursor(c);
    } else if (!moveAbout(c) && !fileCommand(c)) {
        gameCommand(c);
    }
}

void CommandLoop::moveCursor(CommandCode c) {
    stepCursor(c);
    display_.refresh();
}

void CommandLoop::stepCursor(CommandCode c) {
    board::PlayState& play = program_.play;
    const std::optional<board::Point> clicked = display_.clicked().point;
    if (c == CMD_CLICK && clicked) {
        play.cursorX = clicked->x;
        play.cursorY = clicked->y;
    } else {
        ui::stepCursor(play, c, display_.shownSize(program_.game.boardSize));
    }
    display_.placeCursor(play.cursorX, play.cursorY);
}

// A change to the tree, once permitted.
void CommandLoop::change(CommandCode c) {
    switch (c) {
        case CMD_SET_BLACK: setStone(board::Colour::Black); return;
        case CMD_SET_WHITE: setStone(board::Colour::White); return;
        case CMD_CUT: cut(); return;
        case CMD_ADD_LETTER: mark(tree::T_LETTER); return;
        case CMD_ADD_MARK: mark(tree::T_MARK); return;
        case CMD_MOVE: move(); return;
        case CMD_PASS: pass(); return;
        case CMD_MAKE_VARIATION: history.makeVariation(currentNode); break;
        case CMD_PASTE: history.pasteTree(currentNode); break;
        case CMD_EDIT_COMMENT:
            history.noteProperties(currentNode);
            editNodeComment(currentNode, display_);
            break;
        case CMD_NAME_NODE:
            history.noteProperties(currentNode);
            nameNode(currentNode, display_);
            break;
        // A deleted root leaves the root to the node that takes its place.
        case CMD_DELETE_NODE: history.deleteNode(currentNode); break;
        default: return;
    }
    // The node shown, or what it shows, has changed.
    show(currentNode);
}

void CommandLoop::forward() {
    Node* next = tree::stepForward(currentNode);
    if (next != currentNode) show(next, Arrival::Step);
}

// The comment that scoring keeps is a change of the node's properties.
void CommandLoop::score() {
    auto permit = [this] {
        if (!askModify()) return false;
        history.noteProperties(currentNode);
        return true;
    };
    auto deadStones = [this] {
        std::string message;
        std::optional<std::vector<board::Point>> dead = engineKeys.deadStones(currentNode, message);
        if (!dead) display_.showMessage(message);
        return dead;
    };
    ScoreContext context{position,
                         program_.game,
                         program_.play,
                         captures,
                         display_,
                         permit,
                         [this](CommandCode c) { stepCursor(c); },
                         deadStones};
    history.begin(place());
    const std::optional<std::string> result = scoreGame(context, currentNode);
    history.commit(place());
    // The result in the root is a change of its own, undone by itself.
    if (!result || !askModify()) return;
    history.begin(place());
    history.noteProperties(rootNode);
    tree::setKeptValue(rootNode, "RE", *result);
    history.commit(place());
}

void CommandLoop::engineCommand(CommandCode c) {
    if (c == CMD_HINT) {
        notice_ = engineKeys.hint(currentNode);
        return;
    }
    const EngineKeys::Move reply = engineKeys.reply(currentNode);
    notice_ = reply.message;
    if (reply.kind == EngineKeys::Move::Kind::None) return;
    const Node* before = currentNode;
    if (reply.kind == EngineKeys::Move::Kind::Play) {
        program_.play.cursorX = reply.point.x;
        program_.play.cursorY = reply.point.y;
    }
    command(reply.kind == EngineKeys::Move::Kind::Play ? CMD_MOVE : CMD_PASS);
    engineKeys.replied(currentNode, currentNode != before);
}

// A pass of the side to move is recorded as a move is, and the other side is to move.
void CommandLoop::pass() {
    board::PlayState& play = program_.play;
    if (history.makePass(currentNode, play.toMove) == tree::MovePlace::InNode) show(currentNode);
    play.toMove = board::opponent(play.toMove);
    forward();
}

tree::Place CommandLoop::place() const {
    const board::PlayState& play = program_.play;
    return tree::Place{currentNode, play.cursorX, play.cursorY, play.toMove};
}

// The tree as it was before the change, or after it, shown from where the player
// stood then; back at the tree last read or saved, nothing is left unsaved. With
// nothing to take back or to redo, the message line says so.
void CommandLoop::undoRedo(bool back) {
    // The view forgets what it kept at the node changed and below it, found while the
    // tree is as it was before the change: before a redo, after an undo.
    if (!back && history.redoCount() > 0) positions.treeChanged(history.redoSite());
    shortcuts.forget();
    const int16_t size = program_.game.boardSize;
    std::optional<tree::Place> at = back ? history.undo() : history.redo();
    if (!at) {
        notice_ = back ? "Nothing to undo." : "Nothing to redo.";
        return;
    }
    if (back) positions.treeChanged(at->node);
    gameInfoChanged(size);
    board::PlayState& play = program_.play;
    show(at->node);
    play.cursorX = at->cursorX;
    play.cursorY = at->cursorY;
    play.toMove = at->toMove;
    treeModified = !history.atSaved();
}

// Moving about the tree; false for a command of another kind.
bool CommandLoop::moveAbout(CommandCode c) {
    switch (c) {
        case CMD_FORWARD: forward(); return true;
        case CMD_BACKWARD: show(tree::stepBack(currentNode)); return true;
        case CMD_NEXT_NODE: show(tree::nextInOrder(currentNode), Arrival::Step); return true;
        case CMD_PREV_NODE: show(tree::prevInOrder(currentNode)); return true;
        case CMD_END_OF_VARIATION: show(shortcuts.endOfLine(currentNode)); return true;
        case CMD_BEGINNING: show(rootNode); return true;
        case CMD_NEXT_COMMENT: nextComment(); return true;
        case CMD_PREV_COMMENT: prevComment(); return true;
        case CMD_NEXT_BRANCH: nextBranch(); return true;
        case CMD_LAST_BRANCH: lastBranch(); return true;
        case CMD_GOTO_NODE: gotoNodeNumber(); return true;
        default: return false;
    }
}

// Leaving, saving, loading and moving between the files; false for a command of
// another kind.
bool CommandLoop::fileCommand(CommandCode c) {
    switch (c) {
        case CMD_QUIT:
            if (confirmLeave()) done = true;
            return true;
        case CMD_WRITE: write(); return true;
        case CMD_LOAD: load(); return true;
        case CMD_PREV_FILE:
            if (gameIndex_ > 0) {
                changeGame(gameIndex_ - 1);
            } else if (program_.fileIndex > 0) {
                changeFile(int16_t(program_.fileIndex - 1), true);
            } else {
                notice_ = "First game.";
            }
            return true;
        case CMD_NEXT_FILE:
            if (gameIndex_ + 1 < int(recordFile_.games.size())) {
                changeGame(gameIndex_ + 1);
            } else if (program_.fileIndex + 1 < program_.fileCount) {
                changeFile(int16_t(program_.fileIndex + 1));
            } else {
                notice_ = "Last game.";
            }
            return true;
        default: return false;
    }
}

// Scoring and redrawing. Scrolling and the video mode are done inside getCommand,
// which then gives CMD_NONE or CMD_REDRAW.
void CommandLoop::gameCommand(CommandCode c) {
    switch (c) {
        case CMD_SCORE: score(); break;
        case CMD_REDRAW: redraw(); break;
        default: break;
    }
}

}  // namespace quib::control
