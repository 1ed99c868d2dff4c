// The view of a position: it owns the board that mirrors the screen and, given the
// position of a node as a value (tree/positions.h), draws only the points that differ,
// with the node's marks, letters, markup and comment, its node line and move line.
// It draws and nothing else: the cursor, the side to move and the prisoners are the
// command loop's, which gives them to the move and status lines.
#pragma once

#include <optional>
#include <string>

#include "../board/board.h"
#include "../tree/markup.h"
#include "../tree/node.h"
#include "../tree/positions.h"
#include "../tree/replay.h"
#include "display.h"

namespace quib::ui {

// How the node shown came to be shown: by a step from its parent (Forward, the next
// node), after which a node without a move of its own keeps the move line of the
// parent, or by any other way, after which the move line is that of the node's own
// move, blank when it has none. Again is the node shown anew where the player stands
// (after a cut, or a redraw), its move line as after a jump.
enum class Arrival : uint8_t { Step, Jump, Again };

// Where the cursor goes once the position is shown: to the last point set on the
// path, or after a step to the last point the node itself set; none when it stays,
// as it always does when the node is shown again.
inline std::optional<board::Point> cursorAfter(const tree::NodePosition& position,
                                               Arrival arrival) {
    if (arrival == Arrival::Again) return std::nullopt;
    return arrival == Arrival::Step ? position.placedHere : position.lastPlaced;
}

// What the view keeps between redraws: the move line shown, and the marks, letters
// and FF[4] markup drawn.
struct PositionState : tree::MoveLine {
    const board::PointList* pendingMarks = nullptr;  // the lists of the node to draw
    const board::PointList* pendingLetters = nullptr;
    const tree::Node* pendingMarkup = nullptr;  // that node, when it has markup
    const tree::Node* pendingNode = nullptr;    // that node, for its board hints
    board::PointList shownMarks;                // copies: they outlive the node's own lists
    board::PointList shownLetters;
    // The markup drawn, one entry a point: the board hints first, then the record's;
    // a point that the node's marks or letters take shows those and is not here, and
    // a point of the record's markup shows no hint.
    tree::Markup shownMarkup;
};

class Position {
public:
    Position(const board::GameState& game, Display& display) : game_(game), display_(display) {}

    // Shows the position: the comment window cleared and the node's comment shown,
    // the points that differ from shown redrawn, the marks, letters and markup of the
    // node, and the node line. The move line follows with showMoveInfo.
    void show(const tree::NodePosition& position, Arrival arrival);
    // Shows the move line kept and the status line: the side to move and the prisoners.
    void showMoveInfo(board::Colour toMove, const board::Captures& captures);

    // Makes the shown board and the screen equal to next: wipes the marks, letters and
    // markup shown before, redraws the points that differ, then draws the markup, the
    // marks and the letters of the node shown last (none when no node was shown
    // since).
    void refreshBoard(const board::Board& next);
    // Shows the node's marks, letters and markup anew over the shown board, which stays as it
    // is: for an edit that changed them without changing the position.
    void relabel(const tree::Node* node);
    // Sets the point of the shown board, and the display draws it.
    void setPoint(int x, int y, int16_t value);
    // The display draws the empty board anew, and every point of the shown board is
    // empty: the next position shown is drawn in full.
    void drawEmptyBoard();

    // The board as the screen shows it; changed only through the view, except by a
    // test that sets up what an earlier screen left.
    board::Board shown;
    PositionState state;
    // Shown in the comment window before the root's comment whenever the root is
    // shown; none when empty.
    std::string rootNotice;

private:
    // Shows the node's comment, after the root notice at the root.
    void showNodeComment(const tree::Node* node);
    // The move line to show for the position.
    void takeMoveLine(const tree::MoveLine& own, Arrival arrival);
    // Keeps the markup to draw as shownMarkup, less the points that the marks and
    // letters to draw take: those keep their look.
    void takeMarkup(tree::Markup markup);
    // Puts the board hints of the node on the next board before the markup kept, on
    // the points that nothing of the record takes.
    void takeHints(const tree::Node* node, const board::Board& next);

    const board::GameState& game_;
    Display& display_;
};

}  // namespace quib::ui
