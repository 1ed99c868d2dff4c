// The position shown and its redraw: gotoNode shows a node's position as a replay of
// the path from the root gives it, stepToNode applies one node on top of the position
// shown (both through the tree's replay); then only the points that differ from the
// board that mirrors the screen are drawn, with the node's marks, letters, comment,
// node line, move line and status line, and the board cursor goes to the last point
// the replay set.
//
// A replay from the root costs a move per move of the path, so the view keeps what it
// has computed: the position last reached with the steps that led to it (what each
// step changed, so that it can be undone), and checkpoints, the positions of nodes at
// every kCheckpointSpacing-th depth of the lines it has replayed. A node is reached
// from the nearest of these that lies on its path: stepping forward from the position
// last reached when the node lies below it, undoing steps when it lies above, and
// otherwise from a checkpoint or the root. The screen and the state are the same
// whichever way the position was found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../board/board.h"
#include "../tree/markup.h"
#include "../tree/node.h"
#include "../tree/replay.h"
#include "display.h"

namespace quib::ui {

// What the view keeps between redraws: the move line, and the marks, letters and
// FF[4] markup.
struct PositionState : tree::MoveLine {
    const board::PointList* pendingMarks = nullptr;  // the lists of the last node applied
    const board::PointList* pendingLetters = nullptr;
    const tree::Node* pendingMarkup = nullptr;  // that node, when it has markup
    board::PointList shownMarks;                // copies: they outlive the node's own lists
    board::PointList shownLetters;
    // The markup drawn, one entry a point; a point that the node's marks or letters
    // take shows those and is not here.
    tree::Markup shownMarkup;
};

class Position {
public:
    Position(board::GameState& game, board::PlayState& play, Display& display)
        : game_(game), play_(play), display_(display) {}

    // Shows the node's position, found from the nearest position kept on its path, and
    // redraws what differs, as a rebuild from the root would: the capture counters,
    // the move count, the move line of the node's own move and the cursor on the last
    // point set on the path.
    void gotoNode(tree::Node* node, board::Board& shown);
    // Applies the node's own properties to the shown position and redraws what
    // differs; right only when the shown position is that of the node's parent.
    void stepToNode(tree::Node* node, board::Board& shown);
    // Shows the node, the parent of the node shown: gotoNode, which undoes the last
    // step when the position last reached is the node's child.
    void backToNode(tree::Node* node, board::Board& shown);

    // The tree has changed at the node (its properties, or the nodes below it, or
    // whether it is in the tree at all): every position kept for it and for any node
    // as deep or deeper is forgotten; the positions of the nodes above it stay. To be
    // called before or after each change, before the next node is shown.
    void treeChanged(const tree::Node* node);
    // The tree is given up (freed, or another read in its place): nothing kept holds.
    void forgetTree();
    // Replays the main line below the root once, keeping its checkpoints, so that the
    // first jump along it replays no more than a later one. Nothing is drawn.
    void prepareLine(const tree::Node* root);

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
    // The most checkpoints kept (each a board and its counters, under 800 bytes, so
    // at most about 50 MB, for lines of 16 million moves); past them every
    // checkpoint is let go and they are made anew as lines are replayed.
    static constexpr int kCheckpointsAtMost = 65536;

    // The number of steps kept that Back can undo.
    int stepsKept() const { return int(steps_.size()); }
    int checkpointsKept() const { return int(checkpoints_.size()); }
    // What the last gotoNode, stepToNode or backToNode did to find its position.
    struct Work {
        int64_t applied = 0;  // nodes applied
        int64_t undone = 0;   // steps undone
    };
    Work lastWork() const { return work_; }

    // Makes the shown board and the screen equal to next: wipes the marks, letters and
    // markup shown before, redraws the points that differ, then draws the markup, the
    // marks and the letters of the node applied last (none when no node was applied
    // since).
    void refreshBoard(board::Board& shown, const board::Board& next);
    // Shows the node's marks, letters and markup anew over the shown board, which stays as it
    // is: for an edit that changed them without changing the position.
    void relabel(const tree::Node* node, board::Board& shown);
    // boardSet, then the display draws the point.
    void setPoint(board::Board& board, int x, int y, int16_t value);
    // Sets the side to move from the last move noted (when a move was played on the
    // path) and shows the move and status lines.
    void refreshMoveInfo();

    PositionState state;
    // Shown in the comment window before the root's comment whenever the root is
    // shown; none when empty.
    std::string rootNotice;

private:
    // What a replay counts along the path: the prisoners, the moves, and the last
    // point set, where the cursor goes once the node is shown (none while no point
    // was set).
    struct Counters {
        int32_t capturedBlack = 0, capturedWhite = 0, moveCount = 0;
        std::optional<board::Point> cursor;
        bool operator==(const Counters&) const = default;
    };
    // A point a step changed, as a cell of the board, with its value before.
    struct Change {
        int16_t cell, before;
    };
    struct Step {
        const tree::Node* node;
        size_t changesBegin;
        Counters before;
    };
    struct Checkpoint {
        const tree::Node* node;
        int64_t depth;
        board::Board board;
        Counters counters;
    };

    // Makes the position kept that of the node.
    void reach(const tree::Node* node);
    // Replays the first count nodes of path_ (the nearest to the root last) on the
    // position kept, keeping the last of them as steps.
    void replayPath(size_t count);
    // Applies the node to the position kept, which goes one node deeper, keeping a
    // step for it when asked; where the node itself set its last point.
    std::optional<board::Point> advance(const tree::Node* node, bool keep);
    void undo();
    // Starts the position kept afresh: from the empty board before the root, or from
    // a checkpoint.
    void startEmpty();
    void startAt(const Checkpoint& checkpoint);
    // Lets the steps go; the position stays.
    void dropSteps();
    void trimSteps();
    // Keeps what the last step changed, found by comparison with noted_.
    void noteChanges();

    const Checkpoint* findCheckpoint(const tree::Node* node) const;
    void keepCheckpoint(const tree::Node* node, int64_t depth, const board::Board& board,
                        const Counters& counters);
    void indexCheckpoints();

    // Shows the position kept as the node's, with its comment, move line and marks.
    void showKept(tree::Node* node, board::Board& shown);
    // Shows the node's comment and notes its move.
    void noteNode(const tree::Node* node, tree::Replay& replay);
    // Takes what the replay leaves for the view: its marks and letters wait for the
    // next refreshBoard, and the board cursor goes to the last point it set.
    void takeReplay(const tree::Replay& replay);
    // Keeps the markup to draw as shownMarkup, less the points that the marks and
    // letters to draw take: those keep their look.
    void takeMarkup(tree::Markup markup);
    tree::Replay replayOn(board::Board& board) { return tree::Replay{board, game_, state, {}, {}}; }
    void finishShowing(tree::Node* node, board::Board& shown, const board::Board& next);

    // The position kept: that of known_ (the node shown, unless stepToNode went on from
    // a screen it did not make), at knownDepth_ nodes below the root; none while
    // valid_ is false. After startEmpty it is the empty board above the root, with
    // known_ none and depth -1.
    bool valid_ = false;
    const tree::Node* known_ = nullptr;
    // The node shown last, whose side is to move.
    const tree::Node* shownNode_ = nullptr;
    int64_t knownDepth_ = -1;
    board::Board board_;
    Counters counters_;
    // The steps from base_ (none above the root) down to known_, and what they changed.
    const tree::Node* base_ = nullptr;
    std::vector<Step> steps_;
    std::vector<Change> changes_;
    // board_ before the step being made; valid while notedValid_.
    board::Board noted_;
    bool notedValid_ = false;
    int64_t baseDepth() const { return knownDepth_ - int64_t(steps_.size()); }

    std::vector<Checkpoint> checkpoints_;
    // An open-addressing index of checkpoints_ by node: index + 1, 0 for a free slot.
    std::vector<uint32_t> slots_;

    Work work_;
    // A path being reached, the node itself first; kept to spare an allocation per call.
    std::vector<const tree::Node*> path_;

    board::GameState& game_;
    board::PlayState& play_;
    Display& display_;
};

}  // namespace quib::ui
