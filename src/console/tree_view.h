// The view of the game tree around the node shown, under the board of a tall screen.
// Its first row is the line shown: from some moves before the node shown through it
// and on along the first children. Each branch off a node of that row stands on a row
// of its own below, reached by a line from the node it leaves, and its own branches
// below it, the branches of the later nodes first, so that no two lines cross. A node
// takes one cell, with a cell between two nodes for the line that joins them: a move
// shows its stone, another node a dot, and a node that is one of several children
// the letter that picks it in the variation list (A for the first). The node shown is
// marked. The view keeps where it starts while the node shown stays in it, so that a
// step moves the mark, not the whole view.
#pragma once

#include <cstdint>
#include <vector>

#include "../tree/node.h"
#include "layout.h"
#include "screen.h"

namespace quib::console {

// The bytes the view draws with: the stones of the board's glyphs, and its lines.
struct TreeGlyphs {
    uint8_t black = 0xFE, white = 'O', other = 0xFA;
    uint8_t horizontal = 0xC4, vertical = 0xB3;
    // Where a line turns down, where it goes on down with a branch beside it, and
    // where it ends in a branch: plain signs when the lines are not those of the
    // line-drawing set.
    uint8_t turnDown = 0xC2, branch = 0xC3, lastBranch = 0xC0;
};

class TreeView {
public:
    struct Cell {
        uint8_t byte = ' ';
        const tree::Node* node = nullptr;  // the node the cell shows, or none
        bool operator==(const Cell&) const = default;
    };

    // Lays out the view around the node shown in width x rows cells.
    void layOut(const tree::Node* current, int width, int rows, const TreeGlyphs& glyphs);

    int width() const { return width_; }
    int rows() const { return rows_; }
    // The cell at (x, y) of the view, counted from 0 at its top left.
    const Cell& at(int x, int y) const { return cells_[std::size_t(y * width_ + x)]; }
    // The node that the cell shows, or none: a click on the view goes there.
    const tree::Node* nodeAt(int x, int y) const;
    // Where the node shown stands, or (-1, -1) before any layout.
    int currentX() const { return currentX_; }
    int currentY() const { return currentY_; }

private:
    // Lays out the line that starts with the node at a node column of a row, and its
    // branches below it; a node column is two cells.
    void line(const tree::Node* first, int column, int row);
    const tree::Node* mainChild(const tree::Node* node, int row, int step) const;
    void put(int x, int y, uint8_t byte, const tree::Node* node = nullptr);
    uint8_t glyphOf(const tree::Node* node) const;

    TreeGlyphs glyphs_;
    std::vector<Cell> cells_;
    int width_ = 0, rows_ = 0;
    int nextRow_ = 0;
    int currentX_ = -1, currentY_ = -1;
    const tree::Node* current_ = nullptr;
    // The first row's nodes from the start of the view to the node shown.
    std::vector<const tree::Node*> through_;
    // The node the view starts with; it is only compared with the ancestors of the
    // node shown, never followed, so that one cut from the tree is no fault.
    const tree::Node* start_ = nullptr;
};

// Draws the view into the area, the node shown in the attribute given.
void drawTreeView(Screen& screen, const layout::Area& area, const TreeView& view,
                  uint8_t normalAttribute, uint8_t currentAttribute);

}  // namespace quib::console
