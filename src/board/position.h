// The position of a node and its redraw: gotoNode rebuilds it from the root,
// stepToNode applies one node on top of the position shown; both then draw only the
// points that differ from the board that mirrors the screen, and the node's marks,
// letters, comment, node line, move line and status line.
#pragma once

#include "../console/display.h"
#include "../tree/node.h"
#include "board.h"

namespace quib::board {

// The value of lastMover after the Pass command.
constexpr int16_t PASS_MARKER = 14;

// What the position code keeps between redraws.
struct PositionState {
    int16_t moveCount = 0;
    int16_t lastMoveX = 0;
    int16_t lastMoveY = 0;
    int16_t lastMover = 0;  // 0 black, 1 white, PASS_MARKER after a pass
    const PointList* pendingMarks = nullptr;
    const PointList* pendingLetters = nullptr;
    PointList shownMarks;  // copies: they outlive the node's own lists
    PointList shownLetters;
};

class Position {
public:
    Position(GameState& game, PlayState& play, console::Display& display)
        : game_(game), play_(play), display_(display) {}

    // Rebuilds the node's position from the root and redraws what differs.
    void gotoNode(tree::Node* node, Board& shown);
    // Applies the node's own properties to the shown position (that of its parent).
    void stepToNode(tree::Node* node, Board& shown);
    // Makes the shown board and the screen equal to next; redraws marks and letters.
    void refreshBoard(Board& shown, const Board& next);
    // boardSet, then the display draws the point.
    void setPoint(Board& board, int x, int y, int16_t value);
    // Sets the side to move from the last move and shows the move and status lines.
    void refreshMoveInfo();

    PositionState state;

private:
    GameState& game_;
    PlayState& play_;
    console::Display& display_;
};

}  // namespace quib::board
