// The cache of positions and the view joined as the command loop joins them, with the
// cursor, the side to move and the prisoners that the loop keeps, for tests of the
// view on a display of their choice.
#pragma once

#include <optional>

#include "board/board.h"
#include "tree/node.h"
#include "tree/positions.h"
#include "tree/turn.h"
#include "ui/display.h"
#include "ui/position.h"

namespace quib::fixture {

struct Viewer {
    Viewer(const board::GameState& game, ui::Display& display)
        : positions(game), position(game, display) {}

    // Shows the node as the command loop does.
    void show(const tree::Node* node, ui::Arrival arrival) {
        const tree::NodePosition& value = positions.at(node);
        position.show(value, arrival);
        if (const std::optional<board::Point> cursor = ui::cursorAfter(value, arrival)) {
            play.cursorX = cursor->x;
            play.cursorY = cursor->y;
        }
        captures = value.captures;
        shownNode = node;
        refreshMoveInfo();
    }
    // A jump to the node, and a step onto it from its parent.
    void gotoNode(const tree::Node* node) { show(node, ui::Arrival::Jump); }
    void stepToNode(const tree::Node* node) { show(node, ui::Arrival::Step); }
    // As before each key: the side to move at the node shown, and the lines.
    void refreshMoveInfo() {
        if (shownNode != nullptr)
            play.toMove = tree::sideToMove(shownNode) == tree::T_BLACK ? board::Colour::Black
                                                                       : board::Colour::White;
        position.showMoveInfo(play.toMove, captures);
    }

    tree::PositionCache positions;
    ui::Position position;
    // The board that the view shows.
    board::Board& shown = position.shown;
    board::PlayState play;
    board::Captures captures;
    const tree::Node* shownNode = nullptr;
};

}  // namespace quib::fixture
