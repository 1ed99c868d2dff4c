#include "position.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "../tree/turn.h"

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

// The two boards agree on the size x size corner, the part a position uses.
bool sameCorner(const Board& a, const Board& b, int size) {
    for (int x = 0; x < size; ++x)
        if (std::memcmp(&a.cells[x * board::kMaxSize], &b.cells[x * board::kMaxSize],
                        size_t(size) * sizeof a.cells[0]) != 0)
            return false;
    return true;
}

}  // namespace

void Position::gotoNode(Node* node, Board& shown) {
    reach(node);
    showKept(node, shown);
}

void Position::backToNode(Node* node, Board& shown) { gotoNode(node, shown); }

void Position::stepToNode(Node* node, Board& shown) {
    display_.clearText();
    work_ = {};
    // The step is kept when it goes on from the position kept, as it stands on screen.
    const bool kept = valid_ && known_ != nullptr && node->parent == known_ &&
                      game_.capturedBlack == counters_.capturedBlack &&
                      game_.capturedWhite == counters_.capturedWhite &&
                      state.moveCount == counters_.moveCount &&
                      sameCorner(shown, board_, game_.boardSize);
    if (kept) {
        const std::optional<Point> placed = advance(node, true);
        trimSteps();
        game_.capturedBlack = counters_.capturedBlack;
        game_.capturedWhite = counters_.capturedWhite;
        state.moveCount = counters_.moveCount;
        tree::Replay replay = replayOn(board_);
        replay.lastPlaced = placed;  // the cursor moves only when the node set a point
        replay.marks = tree::marksOf(node);
        noteNode(node, replay);
        takeReplay(replay);
        finishShowing(node, shown, board_);
        return;
    }
    // The screen shows something else than the position kept: the node is applied to
    // what it shows, and no position is known any more.
    valid_ = false;
    dropSteps();
    Board work;
    board::boardCopy(shown, work, game_.boardSize);
    tree::Replay replay = replayOn(work);
    tree::applyNode(node, replay);
    ++work_.applied;
    noteNode(node, replay);
    takeReplay(replay);
    finishShowing(node, shown, work);
}

void Position::showKept(Node* node, Board& shown) {
    // As a rebuild from the root leaves it: the counters and the move count of the
    // path, the move line of the node's own move, its comment, marks and letters.
    display_.clearText();
    game_.capturedBlack = counters_.capturedBlack;
    game_.capturedWhite = counters_.capturedWhite;
    state.reset();
    state.moveCount = counters_.moveCount;
    tree::Replay replay = replayOn(board_);
    replay.lastPlaced = counters_.cursor;
    replay.marks = tree::marksOf(node);
    noteNode(node, replay);
    takeReplay(replay);
    finishShowing(node, shown, board_);
}

void Position::finishShowing(Node* node, Board& shown, const Board& next) {
    shownNode_ = node;
    refreshBoard(shown, next);
    display_.showNodeInfo(node);
    display_.refresh();
    refreshMoveInfo();
}

void Position::reach(const Node* target) {
    work_ = {};
    if (valid_ && target == known_) return;
    // Back and Forward by one node.
    if (valid_ && !steps_.empty() && known_->parent == target) {
        undo();
        return;
    }
    if (valid_ && known_ != nullptr && target->parent == known_) {
        advance(target, true);
        trimSteps();
        return;
    }
    // Up from the target to the first node whose position is kept: the position kept
    // itself, the node its steps start from, or a checkpoint deep enough above the
    // target that a replay from it leaves a full set of steps; else the root.
    enum class From { Known, Base, Checkpoint, Empty };
    From from = From::Empty;
    const Checkpoint* start = nullptr;
    int64_t fromDepth = -1;
    int64_t depth = -1;  // the target's, once a checkpoint has told it
    path_.clear();
    for (const Node* n = target;; n = n->parent) {
        if (valid_ && n == known_) {
            from = From::Known;
            fromDepth = knownDepth_;
            break;
        }
        if (valid_ && n == base_) {
            from = From::Base;
            fromDepth = baseDepth();
            break;
        }
        if (!checkpoints_.empty()) {
            // Once the depth is known only the depths of checkpoints are looked up.
            const int64_t here = depth - int64_t(path_.size());
            const bool candidate = depth < 0 || (here % kCheckpointSpacing == 0 &&
                                                 here <= depth - kStepsKeptByRebuild);
            if (const Checkpoint* c = candidate ? findCheckpoint(n) : nullptr) {
                if (depth < 0) depth = c->depth + int64_t(path_.size());
                if (c->depth <= depth - kStepsKeptByRebuild) {
                    from = From::Checkpoint;
                    start = c;
                    fromDepth = c->depth;
                    break;
                }
            }
        }
        path_.push_back(n);
        if (n->parent == nullptr) break;
    }
    const int64_t targetDepth = fromDepth + int64_t(path_.size());
    if (from == From::Known) {
        replayPath(path_.size());
        return;
    }
    // The deepest node that the steps kept and the target's path share, when the
    // node found lies on the steps: undoing down to it may cost less than a replay.
    int64_t common = -2;
    if (valid_ && (from == From::Base || from == From::Checkpoint)) {
        const Node* fromNode = from == From::Base ? base_ : start->node;
        auto stepAt = [&](int64_t d) {
            return d == baseDepth() ? base_ : steps_[size_t(d - baseDepth() - 1)].node;
        };
        auto pathAt = [&](int64_t d) {
            return d == fromDepth ? fromNode : path_[size_t(targetDepth - d)];
        };
        const int64_t low = std::max(fromDepth, baseDepth());
        const int64_t high = std::min(targetDepth, knownDepth_);
        if (low <= high && stepAt(low) == pathAt(low)) {
            common = low;
            while (common < high && stepAt(common + 1) == pathAt(common + 1)) ++common;
        }
    }
    if (common >= -1) {
        // An undo costs about a quarter of a replay.
        const int64_t byUndo = (knownDepth_ - common) / 4 + (targetDepth - common);
        if (from == From::Base || byUndo < targetDepth - fromDepth) {
            while (knownDepth_ > common) undo();
            replayPath(size_t(targetDepth - common));
            return;
        }
    }
    if (from == From::Checkpoint) {
        startAt(*start);
    } else {
        startEmpty();
    }
    replayPath(path_.size());
}

void Position::replayPath(size_t count) {
    const size_t kept = std::min(count, size_t(kStepsKeptByRebuild));
    // A long replay keeps only its own last nodes as steps.
    if (count > kept) dropSteps();
    for (size_t i = count; i-- > 0;) {
        const Node* node = path_[i];
        advance(node, i < kept && node->parent != nullptr);
    }
    trimSteps();
}

std::optional<Point> Position::advance(const Node* node, bool keep) {
    board::GameState game = game_;
    game.capturedBlack = counters_.capturedBlack;
    game.capturedWhite = counters_.capturedWhite;
    tree::MoveLine line;
    line.moveCount = counters_.moveCount;
    tree::Replay replay{board_, game, line, {}, {}};
    if (keep) {
        if (!notedValid_) {
            noted_ = board_;
            notedValid_ = true;
        }
        steps_.push_back(Step{node, changes_.size(), counters_});
    } else {
        notedValid_ = false;
    }
    tree::applyNode(node, replay);
    ++work_.applied;
    counters_.capturedBlack = game.capturedBlack;
    counters_.capturedWhite = game.capturedWhite;
    counters_.moveCount = line.moveCount;
    if (replay.lastPlaced) counters_.cursor = replay.lastPlaced;
    known_ = node;
    ++knownDepth_;
    if (keep) {
        noteChanges();
    } else {
        base_ = node;  // no steps are kept while a replay runs without them
    }
    if (knownDepth_ > 0 && knownDepth_ % kCheckpointSpacing == 0 && findCheckpoint(node) == nullptr)
        keepCheckpoint(node, knownDepth_, board_, counters_);
    return replay.lastPlaced;
}

void Position::undo() {
    const Step step = steps_.back();
    steps_.pop_back();
    for (size_t i = step.changesBegin; i < changes_.size(); ++i) {
        board_.cells[changes_[i].cell] = changes_[i].before;
        if (notedValid_) noted_.cells[changes_[i].cell] = changes_[i].before;
    }
    changes_.resize(step.changesBegin);
    counters_ = step.before;
    known_ = steps_.empty() ? base_ : steps_.back().node;
    --knownDepth_;
    ++work_.undone;
}

void Position::startEmpty() {
    valid_ = true;
    board_ = Board{};
    counters_ = {};
    known_ = nullptr;
    knownDepth_ = -1;
    dropSteps();
    notedValid_ = false;
}

void Position::startAt(const Checkpoint& checkpoint) {
    valid_ = true;
    board_ = checkpoint.board;
    counters_ = checkpoint.counters;
    known_ = checkpoint.node;
    knownDepth_ = checkpoint.depth;
    dropSteps();
    notedValid_ = false;
}

void Position::dropSteps() {
    steps_.clear();
    changes_.clear();
    base_ = known_;
}

void Position::trimSteps() {
    if (steps_.size() <= size_t(kStepsKeptAtMost)) return;
    const size_t drop = steps_.size() - size_t(kStepsKeptByRebuild);
    base_ = steps_[drop - 1].node;
    const size_t offset = steps_[drop].changesBegin;
    changes_.erase(changes_.begin(), changes_.begin() + std::ptrdiff_t(offset));
    steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(drop));
    for (Step& step : steps_) step.changesBegin -= offset;
}

void Position::noteChanges() {
    // A block at a time: a step changes a few points of the board.
    constexpr size_t kCells = board::kMaxSize * board::kMaxSize;
    constexpr size_t kBlock = 32;
    for (size_t i = 0; i < kCells; i += kBlock) {
        const size_t end = std::min(i + kBlock, kCells);
        if (std::memcmp(&noted_.cells[i], &board_.cells[i], (end - i) * sizeof board_.cells[0]) ==
            0)
            continue;
        for (size_t j = i; j < end; ++j) {
            if (noted_.cells[j] == board_.cells[j]) continue;
            changes_.push_back(Change{int16_t(j), noted_.cells[j]});
            noted_.cells[j] = board_.cells[j];
        }
    }
}

namespace {
size_t slotOf(const Node* node, size_t mask) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x9e3779b97f4a7c15ull) >> 32) &
           mask;
}
}  // namespace

const Position::Checkpoint* Position::findCheckpoint(const Node* node) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(node, mask);; i = (i + 1) & mask) {
        const uint32_t slot = slots_[i];
        if (slot == 0) return nullptr;
        if (checkpoints_[slot - 1].node == node) return &checkpoints_[slot - 1];
    }
}

void Position::keepCheckpoint(const Node* node, int64_t depth, const Board& board,
                              const Counters& counters) {
    if (checkpoints_.size() >= size_t(kCheckpointsAtMost)) {
        checkpoints_.clear();
        slots_.clear();
    }
    checkpoints_.push_back(Checkpoint{node, depth, board, counters});
    if (checkpoints_.size() * 2 > slots_.size()) {
        indexCheckpoints();
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t i = slotOf(node, mask);
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = uint32_t(checkpoints_.size());
}

void Position::indexCheckpoints() {
    slots_.clear();
    if (checkpoints_.empty()) return;
    size_t capacity = 16;
    while (capacity < checkpoints_.size() * 4) capacity *= 2;
    slots_.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t k = 0; k < checkpoints_.size(); ++k) {
        size_t i = slotOf(checkpoints_[k].node, mask);
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = uint32_t(k + 1);
    }
}

void Position::treeChanged(const Node* node) {
    int64_t depth = 0;
    if (valid_ && node == known_) {
        depth = knownDepth_;
    } else {
        for (const Node* n = node; n->parent != nullptr; n = n->parent) ++depth;
    }
    valid_ = false;
    dropSteps();
    notedValid_ = false;
    std::erase_if(checkpoints_, [&](const Checkpoint& c) { return c.depth >= depth; });
    indexCheckpoints();
}

void Position::forgetTree() {
    valid_ = false;
    known_ = nullptr;
    shownNode_ = nullptr;
    dropSteps();
    notedValid_ = false;
    checkpoints_.clear();
    slots_.clear();
}

void Position::prepareLine(const Node* root) {
    // The nodes since the last position known, applied when the next checkpoint is
    // not kept yet.
    Board board;
    Counters counters;
    board::GameState game = game_;
    path_.clear();
    int64_t depth = -1;
    for (const Node* n = root; n != nullptr; n = n->firstChild) {
        ++depth;
        path_.push_back(n);
        if (depth == 0 || depth % kCheckpointSpacing != 0) continue;
        if (const Checkpoint* c = findCheckpoint(n)) {
            board = c->board;
            counters = c->counters;
        } else {
            game.capturedBlack = counters.capturedBlack;
            game.capturedWhite = counters.capturedWhite;
            tree::MoveLine line;
            line.moveCount = counters.moveCount;
            tree::Replay replay{board, game, line, counters.cursor, {}};
            for (const Node* p : path_) tree::applyNode(p, replay);
            counters =
                Counters{game.capturedBlack, game.capturedWhite, line.moveCount, replay.lastPlaced};
            keepCheckpoint(n, depth, board, counters);
        }
        path_.clear();
    }
    path_.clear();
}

void Position::takeReplay(const tree::Replay& replay) {
    state.pendingMarks = replay.marks.marks;
    state.pendingLetters = replay.marks.letters;
    state.pendingMarkup = replay.marks.markup;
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
    for (const tree::MarkupPoint& m : state.shownMarkup)
        if (board::onBoard(m.x, m.y, size)) display_.drawPoint(next, m.x, m.y);
    state.shownMarks = state.pendingMarks != nullptr ? *state.pendingMarks : PointList{};
    state.shownLetters = state.pendingLetters != nullptr ? *state.pendingLetters : PointList{};
    state.shownMarkup.clear();
    if (state.pendingMarkup != nullptr) takeMarkup(tree::markupOf(state.pendingMarkup, size));
    state.pendingMarks = nullptr;
    state.pendingLetters = nullptr;
    state.pendingMarkup = nullptr;
    for (int x = size - 1; x >= 0; --x)
        for (int y = size - 1; y >= 0; --y)
            if (board::boardGet(next, x, y) != board::boardGet(shown, x, y))
                setPoint(shown, x, y, board::boardGet(next, x, y));
    for (const tree::MarkupPoint& m : state.shownMarkup)
        display_.drawMarkup(next, m.x, m.y, m.kind, m.label);
    forEachOnBoard(state.shownMarks, size,
                   [&](Point p, int) { display_.highlightPoint(next, p.x, p.y); });
    forEachOnBoard(state.shownLetters, size,
                   [&](Point p, int i) { display_.drawLabel(p.x, p.y, char('a' + i)); });
}

void Position::takeMarkup(tree::Markup markup) {
    const int size = game_.boardSize;
    auto taken = [&](const tree::MarkupPoint& m) {
        bool found = false;
        auto same = [&](Point p, int) { found = found || (p.x == m.x && p.y == m.y); };
        forEachOnBoard(state.shownMarks, size, same);
        forEachOnBoard(state.shownLetters, size, same);
        return found;
    };
    std::erase_if(markup, taken);
    state.shownMarkup = std::move(markup);
}

void Position::relabel(const Node* node, Board& shown) {
    const tree::NodeMarks marks = tree::marksOf(node);
    state.pendingMarks = marks.marks;
    state.pendingLetters = marks.letters;
    state.pendingMarkup = marks.markup;
    refreshBoard(shown, shown);
}

void Position::setPoint(Board& board, int x, int y, int16_t value) {
    board::boardSet(board, x, y, value);
    display_.drawPoint(board, x, y);
}

void Position::refreshMoveInfo() {
    if (shownNode_ != nullptr) play_.toMove = tree::sideToMove(shownNode_) == tree::T_BLACK ? 1 : 0;
    display_.showMoveInfo(state.lastMoveX, state.lastMoveY, state.moveCount, state.lastMover);
}

}  // namespace quib::ui
