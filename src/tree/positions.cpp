/*
 * Keeps one position of a game tree up to date and moves it from node to node, so that asking for
 * a node seldom means replaying its whole path. A request first makes the kept board and counters
 * those of the node, then derives the rest of the value from the node itself. The move is made by
 * undoing recorded steps, applying nodes forward, or loading a checkpoint and replaying from it.
 * Board, comparison copy, bit sets, steps and counters describe the same position between calls,
 * so code that changes one must update or invalidate the others.
 */
#include "positions.h"

#include <algorithm>
#include <cstring>

#include "properties.h"

namespace quib::tree {

using board::Board;
using board::Point;

// The node is compared by address, so the same stones reached at two different nodes are unequal.
bool NodePosition::operator==(const NodePosition& other) const {
    return node == other.node && board == other.board && captures == other.captures &&
           line.moveCount == other.line.moveCount && line.lastMoveX == other.line.lastMoveX &&
           line.lastMoveY == other.line.lastMoveY && line.lastMover == other.line.lastMover &&
           line.moveNoted == other.line.moveNoted && lastPlaced == other.lastPlaced &&
           placedHere == other.placedHere && marks.marks == other.marks.marks &&
           marks.letters == other.marks.letters && marks.markup == other.marks.markup;
}

const NodePosition& PositionCache::at(const Node* node) {
    // Comes first because it moves counters_ and the board inside value_; the fields below are
    // read from the result.
    reach(node);
    NodePosition& value = value_;
    value.node = node;
    value.captures = counters_.captures;
    value.line = MoveLine{};
    value.line.reset();
    value.line.moveCount = counters_.moveCount;
    // An undo restores only the board and the counters, so the move line, like placedHere and the
    // marks below, is worked out from the node at each request.
    noteMove(node, game_.boardSize, value.line);
    value.lastPlaced = counters_.cursor;
    value.placedHere = lastPointSet(node, game_.boardSize);
    value.marks = marksOf(node);
    return value;
}

// Tries the cheap single steps first, then climbs from the target collecting in path_ the nodes
// still to be applied, and last chooses between undoing, a checkpoint and an empty start.
void PositionCache::reach(const Node* target) {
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
        // The target's depth is unknown until the climb meets a checkpoint. For a target at depth
        // 1000 the one at 768 is met after 232 nodes, which gives 768 + 232 = 1000. It lies above
        // 700 and is too near to leave 300 steps, so the climb goes on to 512 and 488 nodes are
        // replayed.
        if (!checkpoints_.empty()) {
            // Once the depth is known only the depths of checkpoints are looked up.
            const int64_t here = depth - int64_t(path_.size());
            const bool candidate =
                depth < 0 || (here % spacing_ == 0 && here <= depth - kStepsKeptByRebuild);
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
    // path_ holds the nodes strictly below the start, so its length is the distance to the target.
    // From an empty start at depth -1, ten nodes put the target at depth 9.
    const int64_t targetDepth = fromDepth + int64_t(path_.size());
    if (from == From::Known) {
        replayPath(path_.size());
        return;
    }
    // The deepest node that the steps kept and the target's path share, when the
    // node found lies on the steps: undoing down to it may cost less than a replay.
    int64_t common = -2;
    // A known position found on the path needs no undo, and an empty start means no kept node was
    // met, so only the other two cases can share steps with the path.
    if (valid_ && (from == From::Base || from == From::Checkpoint)) {
        const Node* fromNode = from == From::Base ? base_ : start->node;
        auto stepAt = [&](int64_t d) {
            return d == baseDepth() ? base_ : steps_[size_t(d - baseDepth() - 1)].node;
        };
        auto pathAt = [&](int64_t d) {
            return d == fromDepth ? fromNode : path_[size_t(targetDepth - d)];
        };
        // Both sequences can be indexed by depth only where they overlap. If they hold the same
        // node at the shallowest shared depth, they agree from there down to the first fork, so
        // the scan may stop at the first difference.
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
        // A start from base_ has no stored board to load, so undoing is its only way. For a
        // checkpoint the costs are compared: with the kept position at 1000, the target at 1100,
        // the fork at 990 and the checkpoint at 768, undoing costs 10 / 4 + 110 = 112 against 332,
        // and wins.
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

// Needs the kept position to be that of the parent of path_[count - 1], or the empty board when
// that node is the root. A count of 0 applies nothing, as when undoing alone has reached the
// target.
void PositionCache::replayPath(size_t count) {
    const size_t kept = std::min(count, size_t(kStepsKeptByRebuild));
    // A long replay keeps only its own last nodes as steps.
    if (count > kept) dropSteps();
    // Runs backwards because the node nearest the root is last. With a count of 488, indexes 487
    // to 300 are applied without steps and 299 to 0 with them. The root never gets a step, so
    // undoing stops at the root's position and not at the board before it.
    for (size_t i = count; i-- > 0;) {
        const Node* node = path_[i];
        advance(node, i < kept && node->parent != nullptr);
    }
    trimSteps();
}

// Without keep, steps_ must be empty on entry: base_ becomes this node, and older steps would no
// longer lead down from it.
void PositionCache::advance(const Node* node, bool keep) {
    MoveLine line;
    line.moveCount = counters_.moveCount;
    Replay replay{board_, game_.boardSize, counters_.captures, line, {}, {}, holdBits()};
    const board::Captures before = counters_.captures;
    if (keep) {
        // The full copy is made only at the first kept step after a start or an unrecorded one;
        // later steps bring noted_ up to date cell by cell.
        if (!notedValid_) {
            noted_ = board_;
            notedValid_ = true;
        }
        // Recorded before the node is applied, since the step must hold the counters to return to
        // and the place where its own changes begin.
        steps_.push_back(Step{node, changes_.size(), counters_});
    } else {
        notedValid_ = false;
    }
    applyNode(node, replay);
    ++work_.applied;
    counters_.moveCount = line.moveCount;
    // A node that sets no point leaves the cursor of the path above it in force.
    if (replay.lastPlaced) counters_.cursor = replay.lastPlaced;
    known_ = node;
    ++knownDepth_;
    // Equal prisoner counts mean no stones were taken elsewhere, so looking at the node's own
    // points is enough; otherwise the whole corner is compared.
    if (keep && counters_.captures == before) {
        noteChangesOf(node);
    } else if (keep) {
        noteChanges();
    } else {
        base_ = node;  // no steps are kept while a replay runs without them
    }
    // The lookup keeps a node from being stored twice when its line is replayed again.
    if (knownDepth_ > 0 && knownDepth_ % spacing_ == 0 && findCheckpoint(node) == nullptr)
        keepCheckpoint(node, knownDepth_, board_, counters_);
}

// Needs at least one step. Each cell occurs at most once in a step's changes, so the order of
// restoring them does not matter.
void PositionCache::undo() {
    const Step step = steps_.back();
    steps_.pop_back();
    for (size_t i = step.changesBegin; i < changes_.size(); ++i) {
        board_.cells[changes_[i].cell] = changes_[i].before;
        if (bits_ == Bits::Held)
            stoneBits_.note(changes_[i].cell / Board::kStride, changes_[i].cell % Board::kStride,
                            changes_[i].before);
        // The comparison copy and the bit sets follow the board back; if they lagged, the next
        // step would record false changes or work from the wrong stones.
        if (notedValid_) noted_.cells[changes_[i].cell] = changes_[i].before;
    }
    changes_.resize(step.changesBegin);
    counters_ = step.before;
    known_ = steps_.empty() ? base_ : steps_.back().node;
    --knownDepth_;
    ++work_.undone;
}

void PositionCache::startEmpty() {
    valid_ = true;
    board_ = Board{};
    counters_ = {};
    known_ = nullptr;
    knownDepth_ = -1;
    // Comes after known_ is set, because dropSteps makes base_ equal to it.
    dropSteps();
    notedValid_ = false;
    bits_ = Bits::Stale;
}

// The argument refers into checkpoints_, so everything is copied out here, before a replay can add
// or thin checkpoints and move it.
void PositionCache::startAt(const Checkpoint& checkpoint) {
    valid_ = true;
    loadCheckpoint(checkpoint, board_);
    counters_ = checkpoint.counters;
    known_ = checkpoint.node;
    knownDepth_ = checkpoint.depth;
    dropSteps();
    notedValid_ = false;
    bits_ = Bits::Stale;
}

// A failed load is remembered as Unusable and not tried again until a new start marks the bits
// stale. A changed board size makes held bits stale as well.
board::StoneBits* PositionCache::holdBits() {
    if (bits_ == Bits::Held && stoneBits_.size() != game_.boardSize) bits_ = Bits::Stale;
    if (bits_ == Bits::Stale)
        bits_ = stoneBits_.load(board_, game_.boardSize) ? Bits::Held : Bits::Unusable;
    return bits_ == Bits::Held ? &stoneBits_ : nullptr;
}

void PositionCache::dropSteps() {
    steps_.clear();
    changes_.clear();
    base_ = known_;
}

// Cutting to 300 only once 600 is passed spreads the cost of the erase: at 601 steps the oldest
// 301 go, and the next cut comes 301 steps later.
void PositionCache::trimSteps() {
    if (steps_.size() <= size_t(kStepsKeptAtMost)) return;
    const size_t drop = steps_.size() - size_t(kStepsKeptByRebuild);
    base_ = steps_[drop - 1].node;
    // The changes of the dropped steps are the front part of changes_, so each remaining step's
    // start moves down by that length.
    const size_t offset = steps_[drop].changesBegin;
    changes_.erase(changes_.begin(), changes_.begin() + std::ptrdiff_t(offset));
    steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(drop));
    for (Step& step : steps_) step.changesBegin -= offset;
}

void PositionCache::noteChanges() {
    // In blocks of the corner's span (cells outside the corner never change): a step
    // changes a few points, so most blocks are passed over by one comparison.
    const int size = game_.boardSize;
    const size_t span = size_t(board::cellOf(size - 1, size - 1)) + 1;
    constexpr size_t kBlock = 64;
    for (size_t i = 0; i < span; i += kBlock) {
        const size_t end = std::min(i + kBlock, span);
        if (std::memcmp(&noted_.cells[i], &board_.cells[i], (end - i) * sizeof board_.cells[0]) ==
            0)
            continue;
        for (size_t j = i; j < end; ++j) noteChange(j);
    }
}

void PositionCache::noteChangesOf(const Node* node) {
    const int size = game_.boardSize;
    Property held;
    for (const Property* p = firstProperty(node, held); p != nullptr; p = p->next) {
        const PropertyName* entry = propertyOf(p->type);
        if (entry == nullptr ||
            (entry->effect != BoardEffect::Move && entry->effect != BoardEffect::Setup))
            continue;
        p->forEachPoint([&](int x, int y) {
            if (board::onBoard(x, y, size)) noteChange(size_t(board::cellOf(x, y)));
        });
    }
}

// Bringing noted_ level with the board at once makes a second call for the same cell do nothing,
// so a point listed twice by a node is recorded once, with its value from before the step.
void PositionCache::noteChange(size_t cell) {
    if (noted_.cells[cell] == board_.cells[cell]) return;
    changes_.push_back(Change{int16_t(cell), noted_.cells[cell]});
    noted_.cells[cell] = board_.cells[cell];
}

namespace {
// Node addresses are aligned and share their low bits, and the low bits of the product would be
// alike too; the slot is therefore taken from the upper half.
size_t slotOf(const Node* node, size_t mask) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x9e3779b97f4a7c15ull) >> 32) &
           mask;
}
}  // namespace

const PositionCache::Checkpoint* PositionCache::findCheckpoint(const Node* node) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    // Probing ends only at a match or a free entry, so the index must never be full. Insertion
    // keeps it at most half full, and removals rebuild it, so no gap cuts a run of probes short.
    for (size_t i = slotOf(node, mask);; i = (i + 1) & mask) {
        const uint32_t slot = slots_[i];
        if (slot == 0) return nullptr;
        if (checkpoints_[slot - 1].node == node) return &checkpoints_[slot - 1];
    }
}

void PositionCache::loadCheckpoint(const Checkpoint& checkpoint, Board& board) const {
    // Only the corner is ever set, so the rest of a board stays empty.
    board = Board{};
    // The index comes from the address, so the argument must be an element of checkpoints_ itself
    // and not a copy.
    const int16_t* from = cellsOf(size_t(&checkpoint - checkpoints_.data()));
    for (int x = 0; x < cornerSize_; ++x, from += cornerSize_)
        std::copy(from, from + cornerSize_, &board.cells[size_t(board::cellOf(x, 0))]);
}

void PositionCache::keepCheckpoint(const Node* node, int64_t depth, const Board& board,
                                   const Counters& counters) {
    // Boards of another size cannot share the blocks, whose stride is cornerCells_; all
    // checkpoints go before the size is changed.
    if (cornerSize_ != game_.boardSize) dropCheckpoints(0);
    // With a limit of 4 and checkpoints at 256, 512, 768 and 1024, the arrival of 1280 doubles the
    // spacing to 512 and leaves 512 and 1024. 1280 is then not kept, and 1536 is the next that is.
    if (checkpoints_.size() >= size_t(checkpointsAtMost_)) {
        thinCheckpoints();
        // Between the depths that the spacing keeps now.
        if (depth % spacing_ != 0) return;
    }
    if (checkpoints_.empty() && cornerSize_ != game_.boardSize) {
        // The blocks hold boards of the size they were made for.
        cellBlocks_.clear();
        cornerSize_ = game_.boardSize;
        cornerCells_ = size_t(cornerSize_) * size_t(cornerSize_);
    }
    const size_t index = checkpoints_.size();
    if (index / kCheckpointsPerBlock == cellBlocks_.size())
        cellBlocks_.push_back(
            std::make_unique_for_overwrite<int16_t[]>(kCheckpointsPerBlock * cornerCells_));
    checkpoints_.push_back(Checkpoint{node, depth, counters});
    int16_t* to = cellsOf(index);
    for (int x = 0; x < cornerSize_; ++x, to += cornerSize_) {
        const int16_t* column = &board.cells[size_t(board::cellOf(x, 0))];
        std::copy(column, column + cornerSize_, to);
    }
    // The ninth checkpoint makes 18 > 16 and rebuilds the index, which includes the new entry; the
    // capacity doubles from 16 until it is at least 36, giving 64.
    if (checkpoints_.size() * 2 > slots_.size()) {
        indexCheckpoints();
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t i = slotOf(node, mask);
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = uint32_t(checkpoints_.size());
}

void PositionCache::indexCheckpoints() {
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

// The depth is found by climbing the parent links, so these must lead to the root when this is
// called. With valid_ false the next request starts from a checkpoint or the empty board.
void PositionCache::treeChanged(const Node* node) {
    int64_t depth = 0;
    if (valid_ && node == known_) {
        depth = knownDepth_;
    } else {
        for (const Node* n = node; n->parent != nullptr; n = n->parent) ++depth;
    }
    valid_ = false;
    dropSteps();
    notedValid_ = false;
    dropCheckpoints(depth);
}

void PositionCache::dropCheckpoints(int64_t depth) {
    // Depth alone decides, so checkpoints on other branches go too: a change at depth 600 keeps
    // those at 256 and 512 and drops one at 768 on any line.
    keepCheckpointsWhere([depth](const Checkpoint& c) { return c.depth < depth; });
    // With none left the lines are checkpointed afresh, as closely as at first.
    if (checkpoints_.empty()) spacing_ = kCheckpointSpacing;
}

void PositionCache::thinCheckpoints() {
    spacing_ *= 2;
    const int64_t spacing = spacing_;
    keepCheckpointsWhere([spacing](const Checkpoint& c) { return c.depth % spacing == 0; });
}

template <class Keep>
void PositionCache::keepCheckpointsWhere(Keep keep) {
    // Compacts in place. The write index never passes the read index, so no board is overwritten
    // before it has been read; boards move with their entries because an entry's index locates its
    // board.
    size_t kept = 0;
    for (size_t k = 0; k < checkpoints_.size(); ++k) {
        if (!keep(checkpoints_[k])) continue;
        if (kept != k) {
            checkpoints_[kept] = checkpoints_[k];
            std::copy_n(cellsOf(k), cornerCells_, cellsOf(kept));
        }
        ++kept;
    }
    checkpoints_.resize(kept);
    // The blocks past those in use stay for the checkpoints to come.
    indexCheckpoints();
}

void PositionCache::forgetTree() {
    valid_ = false;
    // The nodes may be freed, so the pointer is cleared before dropSteps copies it into base_.
    known_ = nullptr;
    dropSteps();
    notedValid_ = false;
    dropCheckpoints(0);
}

// Works on its own board, counters and bits, so the position last reached and its steps are
// untouched. On a line down to depth 999 it applies the nodes to 768 at most; those below the last
// checkpoint are left to a later request.
void PositionCache::prepareLine(const Node* root) {
    // The nodes from pending down are applied when the next checkpoint is not kept
    // yet: walked again from there, as they were just read, rather than noted.
    Board board;
    Counters counters;
    board::StoneBits bits;
    bits.clear(game_.boardSize);
    bool bitsHeld = true;
    const Node* pending = root;
    int64_t depth = -1;
    for (const Node* n = root; n != nullptr; n = n->firstChild) {
        ++depth;
        // spacing_ is read afresh at each node because keeping a checkpoint may double it.
        if (depth == 0 || depth % spacing_ != 0) continue;
        if (const Checkpoint* c = findCheckpoint(n)) {
            loadCheckpoint(*c, board);
            counters = c->counters;
            // Loading also gives the bits a new chance after a board that they could not hold.
            bitsHeld = bits.load(board, game_.boardSize);
        } else {
            MoveLine line;
            line.moveCount = counters.moveCount;
            Replay replay{
                board, game_.boardSize,           counters.captures, line, counters.cursor,
                {},    bitsHeld ? &bits : nullptr};
            for (const Node* p = pending;; p = p->firstChild) {
                applyNode(p, replay);
                if (p == n) break;
            }
            counters.moveCount = line.moveCount;
            // The replay was started with the earlier cursor, so lastPlaced already covers the
            // whole path and is copied without a test.
            counters.cursor = replay.lastPlaced;
            keepCheckpoint(n, depth, board, counters);
        }
        // The board now stands at n whether or not a checkpoint was stored for it, so the next
        // replay begins with its child.
        pending = n->firstChild;
    }
}

}  // namespace quib::tree
