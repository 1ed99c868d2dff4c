// The position shown and its redraw: gotoNode rebuilds a node's position from the
// root, stepToNode applies one node on top of the position shown (both through the
// tree's replay); then only the points that differ from the board that mirrors the
// screen are drawn, with the node's marks, letters, comment, node line, move line and
// status line, and the board cursor goes to the last point the replay set. Each step
// keeps what it changed, so that going back to the parent of the node shown undoes
// one step instead of replaying the path, with the same screen and state as a
// rebuild.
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

    // Rebuilds the node's position from the root and redraws what differs. The path
    // is replayed with a loop, so a line of any length can be shown.
    void gotoNode(tree::Node* node, board::Board& shown);
    // Applies the node's own properties to the shown position and redraws what
    // differs; right only when the shown position is that of the node's parent.
    void stepToNode(tree::Node* node, board::Board& shown);
    // Shows the node, the parent of the node shown: the last step is undone when the
    // shown position is still the one that step made, the position is rebuilt from
    // the root otherwise. Either way the screen and the state are those gotoNode
    // gives.
    void backToNode(tree::Node* node, board::Board& shown);
    // A rebuild keeps this many of the last nodes of its path as steps, so that Back
    // from a node reached by a jump undoes steps too; past them Back rebuilds.
    static constexpr int kStepsKeptByRebuild = 1000;
    // The number of steps kept that Back can undo.
    int stepsKept() const { return int(steps_.size()); }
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
    // Sets the side to move from the last move noted (not while PASS_MARKER stands,
    // nor when no move was played on the path) and shows the move and status lines.
    void refreshMoveInfo();

    PositionState state;
    // Shown in the comment window before the root's comment whenever the root is
    // shown; none when empty.
    std::string rootNotice;

private:
    // The node's position from an empty board, with the comment window cleared, the
    // capture counters and the last move reset, and the node's comment and move noted;
    // the last nodes of the path are kept as steps.
    void buildPosition(tree::Node* node, board::Board& board);
    // Takes what the replay leaves for the view: its marks and letters wait for the
    // next refreshBoard, and the board cursor goes to the last point it set.
    void takeReplay(const tree::Replay& replay);
    // Keeps the markup to draw as shownMarkup, less the points that the marks and
    // letters to draw take: those keep their look.
    void takeMarkup(tree::Markup markup);
    // Shows the node's comment and notes its move.
    void noteNode(const tree::Node* node, tree::Replay& replay);
    tree::Replay replayOn(board::Board& board) { return tree::Replay{board, game_, state, {}, {}}; }
    // Keeps the points that differ between the boards, with their values before.
    void noteChanges(const board::Board& before, const board::Board& after);
    // Notes the position just shown as the one the next step or Back starts from.
    void noteShown(const tree::Node* node, const board::Board& shown);
    // The last step can be undone to show the node.
    bool canUndoStep(const tree::Node* node, const board::Board& shown) const;

    // What a step changed: its points with their values before, the counters before
    // it, and the point the cursor goes to once the node is shown, which is the last
    // point set on the whole path (none while no point was set).
    struct Change {
        int16_t x, y, before;
    };
    struct Step {
        const tree::Node* node;
        size_t changesBegin;
        int32_t capturedBlack, capturedWhite, moveCount;
        std::optional<board::Point> cursor;
    };
    std::vector<Step> steps_;  // from the node last rebuilt down to the node shown
    std::vector<Change> changes_;
    const tree::Node* base_ = nullptr;  // the node last rebuilt; null when none holds
    std::optional<board::Point> baseCursor_;
    // The position last shown here: a step is undone only while the screen shows it.
    const tree::Node* shownNode_ = nullptr;
    board::Board shownBoard_;
    int32_t shownBlack_ = 0, shownWhite_ = 0, shownMoves_ = 0;

    board::GameState& game_;
    board::PlayState& play_;
    Display& display_;
    std::vector<const tree::Node*> path_;  // kept to spare an allocation per rebuild
};

}  // namespace quib::ui
