// The positions of a tree's nodes as values, and the cache that finds them. The
// position of a node is the path from the root replayed (replay.h); the cache gives
// the same value as that replay, whatever path led to the node, at a cost bounded
// by what it keeps.
//
// A replay from the root costs a move per move of the path, so the cache keeps what
// it has computed: the position last reached with the steps that led to it (what each
// step changed, so that it can be undone), and checkpoints, the positions of nodes at
// every kCheckpointSpacing-th depth of the lines it has replayed. A node is reached
// from the nearest of these that lies on its path: stepping forward from the position
// last reached when the node lies below it, undoing steps when it lies above, and
// otherwise from a checkpoint or the root. The cache draws nothing and knows no
// cursor: it only answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "../board/board.h"
#include "../board/stone_bits.h"
#include "node.h"
#include "replay.h"

namespace quib::tree {

// The position of a node: what a replay of its path from the root gives.
struct NodePosition {
    const Node* node = nullptr;
    board::Board board;
    // The prisoners taken on the path.
    board::Captures captures;
    // The move line of the node's own move, with the number of moves on the path; no
    // move is noted (and the point is -1) when the node has none.
    MoveLine line;
    // The last point a stone was set on or taken from on the path, none while no
    // point was set; and the last the node itself set, none when it set none.
    std::optional<board::Point> lastPlaced;
    std::optional<board::Point> placedHere;
    // The node's marks, letters and markup.
    NodeMarks marks;
    bool operator==(const NodePosition&) const;
};

class PositionCache {
public:
    // The board size is read from the game state at each call.
    // At most checkpointsAtMost checkpoints are kept (a smaller number for the tests).
    explicit PositionCache(const board::GameState& game, int checkpointsAtMost = kCheckpointsAtMost)
        : checkpointsAtMost_(checkpointsAtMost), game_(game) {}
    PositionCache(const PositionCache&) = delete;
    PositionCache& operator=(const PositionCache&) = delete;

    // The position of the node, found from the nearest position kept on its path. The
    // value is the cache's own, unchanged until the cache is next asked or told of a
    // change: a caller that keeps it copies it.
    const NodePosition& at(const Node* node);

    // The tree has changed at the node (its properties, or the nodes below it, or
    // whether it is in the tree at all): every position kept for it and for any node
    // as deep or deeper is forgotten; the positions of the nodes above it stay. To be
    // called before or after each change, before the next position is asked for.
    void treeChanged(const Node* node);
    // The tree is given up (freed, or another read in its place): nothing kept holds.
    void forgetTree();
    // Replays the main line below the root once, keeping its checkpoints, so that the
    // first jump along it replays no more than a later one.
    void prepareLine(const Node* root);

    // A rebuild keeps this many of the last nodes of its path as steps, so that Back
    // from a node reached by a jump undoes steps too; past them Back rebuilds.
    static constexpr int kStepsKeptByRebuild = 300;
    // Forward adds a step each time; past this many the oldest are let go, down to
    // kStepsKeptByRebuild.
    static constexpr int kStepsKeptAtMost = 2 * kStepsKeptByRebuild;
    // The depths at which positions are kept: every this many nodes from the root.
    // A jump replays at most kStepsKeptByRebuild + kCheckpointSpacing nodes, which
    // costs about what showing a 300-move game from its root costs; the checkpoints
    // of a line take about 3 bytes a node.
    static constexpr int kCheckpointSpacing = 256;
    // The most checkpoints kept (each the size x size corner of a board and its
    // counters, under 800 bytes on a 19 x 19 board, so at most about 50 MB there).
    // A line that would need more (over 16 million moves) thins them instead: every
    // other one goes and the spacing doubles, so a jump along a line of any length
    // still starts from a checkpoint near its target.
    static constexpr int kCheckpointsAtMost = 65536;
    // The spacing of the checkpoints now: kCheckpointSpacing, doubled at each thinning.
    int64_t checkpointSpacing() const { return spacing_; }

    // The number of steps kept that Back can undo.
    int stepsKept() const { return int(steps_.size()); }
    int checkpointsKept() const { return int(checkpoints_.size()); }
    // What the last call of at did to find its position.
    struct Work {
        int64_t applied = 0;  // nodes applied
        int64_t undone = 0;   // steps undone
    };
    Work lastWork() const { return work_; }

private:
    // What a replay counts along the path: the prisoners, the moves, and the last
    // point set (none while no point was set).
    struct Counters {
        board::Captures captures;
        int32_t moveCount = 0;
        std::optional<board::Point> cursor;
        bool operator==(const Counters&) const = default;
    };
    // A point a step changed, as a cell of the board, with its value before.
    struct Change {
        int16_t cell, before;
    };
    struct Step {
        const Node* node;
        size_t changesBegin;
        Counters before;
    };
    // A position kept at a depth; its board is the checkpoint's run of
    // cellBlocks_, the size x size corner column by column.
    struct Checkpoint {
        const Node* node;
        int64_t depth;
        Counters counters;
    };

    // Makes the position kept that of the node.
    void reach(const Node* node);
    // Replays the first count nodes of path_ (the nearest to the root last) on the
    // position kept, keeping the last of them as steps.
    void replayPath(size_t count);
    // Applies the node to the position kept, which goes one node deeper, keeping a
    // step for it when asked.
    void advance(const Node* node, bool keep);
    void undo();
    // Starts the position kept afresh: from the empty board before the root, or from
    // a checkpoint.
    void startEmpty();
    void startAt(const Checkpoint& checkpoint);
    // The bit sets of the position kept, for its replay; none when its board holds
    // other values than stones.
    board::StoneBits* holdBits();
    // Lets the steps go; the position stays.
    void dropSteps();
    void trimSteps();
    // Keeps what the last step changed, found by comparison with noted_: of the
    // whole corner, or when the step took no prisoners of the points its node sets
    // alone, the only ones it can have changed.
    void noteChanges();
    void noteChangesOf(const Node* node);
    void noteChange(size_t cell);

    const Checkpoint* findCheckpoint(const Node* node) const;
    // The checkpoint's board into the board, whose corner it becomes.
    void loadCheckpoint(const Checkpoint& checkpoint, board::Board& board) const;
    // Lets go every checkpoint at the depth or deeper (all of them at depth 0).
    void dropCheckpoints(int64_t depth);
    // Lets go every other checkpoint, doubling the spacing.
    void thinCheckpoints();
    // Keeps the checkpoints for which keep(checkpoint) holds, in their order.
    template <class Keep>
    void keepCheckpointsWhere(Keep keep);
    void keepCheckpoint(const Node* node, int64_t depth, const board::Board& board,
                        const Counters& counters);
    void indexCheckpoints();

    // The position kept: that of known_, at knownDepth_ nodes below the root; none
    // while valid_ is false. After startEmpty it is the empty board above the root,
    // with known_ none and depth -1.
    bool valid_ = false;
    const Node* known_ = nullptr;
    int64_t knownDepth_ = -1;
    // The value that at gives, whose board is the board kept: a position is given
    // without a copy of its board.
    NodePosition value_;
    board::Board& board_ = value_.board;
    Counters counters_;
    // The steps from base_ (none above the root) down to known_, and what they changed.
    const Node* base_ = nullptr;
    std::vector<Step> steps_;
    std::vector<Change> changes_;
    // board_ before the step being made; valid while notedValid_.
    board::Board noted_;
    bool notedValid_ = false;
    int64_t baseDepth() const { return knownDepth_ - int64_t(steps_.size()); }
    // The stones of board_ as bit sets, which find the captures of a replay: held
    // while every change to board_ is made or told to them, stale after a start.
    board::StoneBits stoneBits_;
    enum class Bits { Stale, Held, Unusable } bits_ = Bits::Stale;

    std::vector<Checkpoint> checkpoints_;
    const int checkpointsAtMost_;
    int64_t spacing_ = kCheckpointSpacing;
    // The boards of the checkpoints, cornerCells_ values each, in the same order, in
    // blocks of kCheckpointsPerBlock: kept boards are never moved as more come, and a
    // block is small enough to come from the heap (in huge pages while a large record
    // is open) rather than from a mapping of its own touched a page at a time.
    static constexpr size_t kCheckpointsPerBlock = 64;
    std::vector<std::unique_ptr<int16_t[]>> cellBlocks_;
    size_t cornerCells_ = 0;
    // The board of the checkpoint at the index.
    int16_t* cellsOf(size_t index) const {
        return cellBlocks_[index / kCheckpointsPerBlock].get() +
               index % kCheckpointsPerBlock * cornerCells_;
    }
    int cornerSize_ = 0;
    // An open-addressing index of checkpoints_ by node: index + 1, 0 for a free entry.
    std::vector<uint32_t> slots_;

    Work work_;
    // A path being reached, the node itself first; kept to spare an allocation per call.
    std::vector<const Node*> path_;

    const board::GameState& game_;
};

}  // namespace quib::tree
