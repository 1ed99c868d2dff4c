#include "position.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quib::ui {

using board::Board;
using board::Point;
using board::PointList;
using tree::Node;
using tree::Property;

namespace {

// Calls f(point, index) for each entry of the list before its end mark that lies on
// the board; the index is the entry's place in the whole list.
template <typename F>
void forEachOnBoard(const PointList& list, int size, F f) {
    for (int i = 0; i < PointList::kCapacity && list.points[i].x != -1; ++i) {
        const Point p = list.points[i];
        if (board::onBoard(p.x, p.y, size)) f(p, i);
    }
}

}  // namespace

void Position::gotoNode(Node* node, Board& shown) {
    Board work;
    buildPosition(node, work);
    refreshBoard(shown, work);
    display_.showNodeInfo(node);
    display_.refresh();
    refreshMoveInfo();
    noteShown(node, shown);
}

void Position::stepToNode(Node* node, Board& shown) {
    display_.clearText();
    Board work;
    board::boardCopy(shown, work, game_.boardSize);
    // The step is kept when it goes on from the position that the view made last.
    const bool kept = base_ != nullptr && node->parent == shownNode_ &&
                      node->parent == (steps_.empty() ? base_ : steps_.back().node) &&
                      shown == shownBoard_ && game_.capturedBlack == shownBlack_ &&
                      game_.capturedWhite == shownWhite_ && state.moveCount == shownMoves_;
    Step step{node,
              changes_.size(),
              game_.capturedBlack,
              game_.capturedWhite,
              state.moveCount,
              steps_.empty() ? baseCursor_ : steps_.back().cursor};
    tree::Replay replay = replayOn(work);
    tree::applyNode(node, replay);
    noteNode(node, replay);
    takeReplay(replay);
    if (kept) {
        if (replay.lastPlaced) step.cursor = replay.lastPlaced;
        noteChanges(shown, work);
        steps_.push_back(step);
    } else {
        steps_.clear();
        changes_.clear();
        base_ = nullptr;
    }
    refreshBoard(shown, work);
    display_.showNodeInfo(node);
    display_.refresh();
    refreshMoveInfo();
    noteShown(node, shown);
}

bool Position::canUndoStep(const Node* node, const Board& shown) const {
    return base_ != nullptr && !steps_.empty() && steps_.back().node == shownNode_ &&
           shownNode_->parent == node && shown == shownBoard_ &&
           game_.capturedBlack == shownBlack_ && game_.capturedWhite == shownWhite_ &&
           state.moveCount == shownMoves_;
}

void Position::backToNode(Node* node, Board& shown) {
    if (!canUndoStep(node, shown)) {
        gotoNode(node, shown);
        return;
    }
    const Step step = steps_.back();
    steps_.pop_back();
    Board work;
    board::boardCopy(shown, work, game_.boardSize);
    for (size_t i = step.changesBegin; i < changes_.size(); ++i)
        board::boardSet(work, changes_[i].x, changes_[i].y, changes_[i].before);
    changes_.resize(step.changesBegin);
    // As buildPosition leaves it: the counters and the move count of the path, the
    // move line of the node's own move, its comment, marks and letters.
    game_.capturedBlack = step.capturedBlack;
    game_.capturedWhite = step.capturedWhite;
    display_.clearText();
    state.reset();
    state.moveCount = step.moveCount;
    tree::Replay replay = replayOn(work);
    replay.marks = tree::marksOf(node);
    replay.lastPlaced = steps_.empty() ? baseCursor_ : steps_.back().cursor;
    noteNode(node, replay);
    takeReplay(replay);
    refreshBoard(shown, work);
    display_.showNodeInfo(node);
    display_.refresh();
    refreshMoveInfo();
    noteShown(node, shown);
}

void Position::noteShown(const Node* node, const Board& shown) {
    shownNode_ = node;
    shownBoard_ = shown;
    shownBlack_ = game_.capturedBlack;
    shownWhite_ = game_.capturedWhite;
    shownMoves_ = state.moveCount;
}

void Position::buildPosition(Node* node, Board& board) {
    game_.capturedBlack = 0;
    game_.capturedWhite = 0;
    board::boardClear(board, game_.boardSize);
    display_.clearText();
    state.reset();
    steps_.clear();
    changes_.clear();
    base_ = nullptr;
    tree::Replay replay = replayOn(board);
    if (node != nullptr) {
        // The path as tree::applyPath replays it, with the last nodes applied as
        // steps that Back can undo.
        path_.clear();
        for (const Node* n = node; n != nullptr; n = n->parent) path_.push_back(n);
        const size_t kept = std::min(path_.size() - 1, size_t(kStepsKeptByRebuild));
        for (size_t i = path_.size(); i-- > kept;) tree::applyNode(path_[i], replay);
        base_ = path_[kept];
        baseCursor_ = replay.lastPlaced;
        for (size_t i = kept; i-- > 0;) {
            Step step{path_[i],
                      changes_.size(),
                      game_.capturedBlack,
                      game_.capturedWhite,
                      state.moveCount,
                      {}};
            const Board before = board;
            tree::applyNode(path_[i], replay);
            noteChanges(before, board);
            step.cursor = replay.lastPlaced;
            steps_.push_back(step);
        }
        noteNode(node, replay);
    }
    takeReplay(replay);
}

void Position::noteChanges(const Board& before, const Board& after) {
    // Four points at a time: a step changes a few points of the board.
    constexpr size_t kCells = board::kMaxSize * board::kMaxSize;
    auto note = [&](size_t j) {
        if (before.cells[j] != after.cells[j])
            changes_.push_back(Change{int16_t(j / board::kMaxSize), int16_t(j % board::kMaxSize),
                                      before.cells[j]});
    };
    size_t i = 0;
    for (; i + 4 <= kCells; i += 4) {
        uint64_t a, b;
        std::memcpy(&a, &before.cells[i], sizeof a);
        std::memcpy(&b, &after.cells[i], sizeof b);
        if (a == b) continue;
        for (size_t j = i; j < i + 4; ++j) note(j);
    }
    for (; i < kCells; ++i) note(i);
}

void Position::takeReplay(const tree::Replay& replay) {
    state.pendingMarks = replay.marks.marks;
    state.pendingLetters = replay.marks.letters;
    if (replay.lastPlaced) {
        play_.cursorX = replay.lastPlaced->x;
        play_.cursorY = replay.lastPlaced->y;
    }
}

void Position::noteNode(const Node* node, tree::Replay& replay) {
    const std::string* text = nullptr;
    if (const Property* comment = tree::findProp(node, tree::T_COMMENT)) text = comment->textIf();
    if (node->parent == nullptr && !rootNotice.empty()) {
        showComment(display_, text != nullptr ? rootNotice + "\n\n" + *text : rootNotice);
    } else if (text != nullptr) {
        showComment(display_, *text);
    }
    tree::noteMove(node, replay);
}

void Position::refreshBoard(Board& shown, const Board& next) {
    const int size = game_.boardSize;
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.drawPoint(next, p.x, p.y); });
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int) { display_.drawPoint(next, p.x, p.y); });
    state.shownMarks = state.pendingMarks != nullptr ? *state.pendingMarks : PointList{};
    state.shownLetters = state.pendingLetters != nullptr ? *state.pendingLetters : PointList{};
    state.pendingMarks = nullptr;
    state.pendingLetters = nullptr;
    for (int x = size - 1; x >= 0; --x)
        for (int y = size - 1; y >= 0; --y)
            if (board::boardGet(next, x, y) != board::boardGet(shown, x, y))
                setPoint(shown, x, y, board::boardGet(next, x, y));
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.highlightPoint(next, p.x, p.y); });
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int i) { display_.drawLabel(p.x, p.y, char('a' + i)); });
}

void Position::relabel(const Node* node, Board& shown) {
    const tree::NodeMarks marks = tree::marksOf(node);
    state.pendingMarks = marks.marks;
    state.pendingLetters = marks.letters;
    refreshBoard(shown, shown);
}

void Position::setPoint(Board& board, int x, int y, int16_t value) {
    board::boardSet(board, x, y, value);
    display_.drawPoint(board, x, y);
}

void Position::refreshMoveInfo() {
    if (state.moveNoted && state.moveCount > 0 && state.lastMover != tree::PASS_MARKER)
        play_.toMove = state.lastMover != 0 ? 1 : 0;
    const int mover = state.lastMover == tree::PASS_MARKER ? state.pathMover : state.lastMover;
    display_.showMoveInfo(state.lastMoveX, state.lastMoveY, state.moveCount, mover);
}

}  // namespace quib::ui
