// The position of a node and its redraw: gotoNode rebuilds it from the root,
// stepToNode applies one node on top of the position shown; both then draw only the
// points that differ from the board that mirrors the screen, and the node's marks,
// letters, comment, node line, move line and status line.
#pragma once

#include <cstdint>
#include <vector>

#include "../ui/display.h"
#include "../tree/node.h"
#include "board.h"

namespace quib::board {

// The value of lastMover after the Pass command.
constexpr int16_t PASS_MARKER = 14;

// What the position code keeps between redraws.
struct PositionState {
    // Moves (B or W properties) applied since the last full rebuild: the number of
    // moves on the path to the node shown. Wide enough for any line a file can hold.
    int32_t moveCount = 0;
    int16_t lastMoveX = 0;  // the point of the last move noted; -1 when there is none
    int16_t lastMoveY = 0;
    int16_t lastMover = 0;  // 0 black, 1 white, PASS_MARKER after a pass
    // The player of the last move noted (0 black, 1 white). Unlike lastMover it is
    // not overwritten by the Pass command, so the move line keeps naming the colour
    // of the last move of the path while PASS_MARKER stands.
    int16_t pathMover = 0;
    // A move has been noted since the last full rebuild, a recorded pass included.
    bool moveNoted = false;
    const PointList* pendingMarks = nullptr;  // the lists of the last node applied
    const PointList* pendingLetters = nullptr;
    PointList shownMarks;  // copies: they outlive the node's own lists
    PointList shownLetters;
};

class Position {
  public:
    Position(GameState& game, PlayState& play, ui::Display& display)
        : game_(game), play_(play), display_(display) {}

    // Rebuilds the node's position from the root and redraws what differs. The path
    // is replayed with a loop, so a line of any length can be shown.
    void gotoNode(tree::Node* node, Board& shown);
    // Applies the node's own properties to the shown position and redraws what
    // differs; right only when the shown position is that of the node's parent.
    void stepToNode(tree::Node* node, Board& shown);
    // Makes the shown board and the screen equal to next: wipes the marks and letters
    // shown before, redraws the points that differ, then draws the marks and letters
    // of the node applied last (none when no node was applied since).
    void refreshBoard(Board& shown, const Board& next);
    // Shows the node's marks and letters anew over the shown board, which stays as it
    // is: for an edit that changed them without changing the position.
    void relabel(const tree::Node* node, Board& shown);
    // boardSet, then the display draws the point.
    void setPoint(Board& board, int x, int y, int16_t value);
    // Sets the side to move from the last move noted (not while PASS_MARKER stands,
    // nor when no move was played on the path) and shows the move and status lines.
    void refreshMoveInfo();

    PositionState state;

  private:
    // The node's position from an empty board, with the comment window cleared, the
    // capture counters and the last move reset, and the node's comment and move noted.
    void buildPosition(tree::Node* node, Board& board);
    // Applies every node from the root down to the node, the root first.
    void applyPath(tree::Node* node, Board& board);
    // Applies one node's properties in list order; its marks and letters wait for the
    // next refreshBoard.
    void applyProps(const tree::Property* list, Board& board);
    // A letter or mark list becomes the one the next refreshBoard draws.
    void notePending(const tree::Property& property);
    // Places the value on every point of the property's set, in the board's order
    // (columns from the right, within a column rows from the bottom); a move counts.
    void applyStones(const tree::Property& property, Board& board, int16_t value);
    // Shows the node's comment and notes its move (B before W).
    void noteNode(const tree::Node* node);
    void noteLastMove(const tree::Property& property);
    void resetLastMove();

    GameState& game_;
    PlayState& play_;
    ui::Display& display_;
    std::vector<const tree::Node*> path_;  // kept to spare an allocation per rebuild
};

}  // namespace quib::board
