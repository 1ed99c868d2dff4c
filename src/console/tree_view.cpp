// The tree view: laying out the nodes around the node shown, and drawing them.
#include "tree_view.h"

#include <algorithm>

namespace quib::console {

namespace {

// The move a node holds, if any: its colour's property type.
bool moveOf(const tree::Node* node, tree::PropType& type) {
    if (node->properties.holdsMove()) {
        type = node->properties.heldType();
        return true;
    }
    for (const tree::Property* p = node->properties.cells(); p != nullptr; p = p->next)
        if (p->type == tree::T_BLACK || p->type == tree::T_WHITE) {
            type = p->type;
            return true;
        }
    return false;
}

}  // namespace

const tree::Node* TreeView::nodeAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= rows_) return nullptr;
    return at(x, y).node;
}

uint8_t TreeView::glyphOf(const tree::Node* node) const {
    if (node->prevSibling != nullptr || node->nextSibling != nullptr) {
        // One of several children: the letter of the variation list.
        int index = 0;
        for (const tree::Node* n = node->prevSibling; n != nullptr && index < 26;
             n = n->prevSibling)
            ++index;
        if (index < 26) return uint8_t('A' + index);
    }
    tree::PropType type;
    if (!moveOf(node, type)) return glyphs_.other;
    return type == tree::T_BLACK ? glyphs_.black : glyphs_.white;
}

void TreeView::put(int x, int y, uint8_t byte, const tree::Node* node) {
    if (x < 0 || y < 0 || x >= width_ || y >= rows_) return;
    cells_[std::size_t(y * width_ + x)] = Cell{byte, node};
    if (node != nullptr && node == current_) {
        currentX_ = x;
        currentY_ = y;
    }
}

void TreeView::layOut(const tree::Node* current, int width, int rows, const TreeGlyphs& glyphs) {
    glyphs_ = glyphs;
    width_ = std::max(width, 0);
    rows_ = std::max(rows, 0);
    cells_.assign(std::size_t(width_) * std::size_t(rows_), Cell{});
    current_ = current;
    currentX_ = currentY_ = -1;
    nextRow_ = 1;
    through_.clear();
    if (current == nullptr || width_ == 0 || rows_ == 0) return;
    // The ancestors of the node shown, nearest first, as far back as the view reaches.
    const int columns = (width_ + 1) / 2;
    std::vector<const tree::Node*> path{current};
    while (int(path.size()) < columns && path.back()->parent != nullptr)
        path.push_back(path.back()->parent);
    // The view starts where it did while the node shown stands in it with a few
    // columns to spare; else a third of the way back.
    const int spare = std::min(3, columns / 4);
    int back = -1;
    for (int k = 0; k < int(path.size()) && k < columns - spare; ++k)
        if (path[std::size_t(k)] == start_) back = k;
    if (back < 0) back = std::min(int(path.size()) - 1, columns / 3);
    start_ = path[std::size_t(back)];
    for (int k = back; k >= 0; --k) through_.push_back(path[std::size_t(k)]);
    line(start_, 0, 0);
}

// The next node of a line: on the first row the way to the node shown, then the
// first child.
const tree::Node* TreeView::mainChild(const tree::Node* node, int row, int step) const {
    if (row == 0 && step + 1 < int(through_.size())) return through_[std::size_t(step + 1)];
    return node->firstChild;
}

void TreeView::line(const tree::Node* first, int column, int row) {
    struct Placed {
        const tree::Node* node;
        int column;
    };
    std::vector<Placed> placed;
    int step = 0;
    for (const tree::Node* node = first; node != nullptr && 2 * column < width_; ++column, ++step) {
        placed.push_back({node, column});
        put(2 * column, row, glyphOf(node), node);
        const tree::Node* next = mainChild(node, row, step);
        if (next != nullptr && 2 * column + 2 < width_)
            put(2 * column + 1, row, glyphs_.horizontal);
        node = next;
    }
    // The branches of the later nodes first: the lines down from earlier nodes then
    // pass to the left of everything the later ones put below.
    for (std::size_t i = placed.size(); i-- > 0;) {
        const auto [parent, at] = placed[i];
        if (2 * at + 2 >= width_) continue;  // its children stand past the view
        const tree::Node* main = i + 1 < placed.size() ? placed[i + 1].node : nullptr;
        const int x = 2 * at + 1;
        int last = -1;
        for (const tree::Node* child = parent->firstChild; child != nullptr;
             child = child->nextSibling) {
            if (child == main) continue;
            if (nextRow_ >= rows_) break;
            const int r = nextRow_++;
            for (int y = (last < 0 ? row : last) + 1; y < r; ++y) put(x, y, glyphs_.vertical);
            if (last >= 0) put(x, last, glyphs_.branch);
            put(x, r, glyphs_.lastBranch);
            last = r;
            line(child, at + 1, r);
        }
        if (last >= 0) put(x, row, main != nullptr ? glyphs_.turnDown : glyphs_.branch);
    }
}

void drawTreeView(Screen& screen, const layout::Area& area, const TreeView& view,
                  uint8_t normalAttribute, uint8_t currentAttribute) {
    const uint8_t saved = screen.attribute();
    for (int y = 0; y < std::min(area.rows, view.rows()); ++y) {
        screen.moveCursor(area.left, area.top + y);
        for (int x = 0; x < std::min(area.width, view.width()); ++x) {
            const bool current = x == view.currentX() && y == view.currentY();
            screen.setAttribute(current ? currentAttribute : normalAttribute);
            screen.writeChar(view.at(x, y).byte);
        }
    }
    screen.setAttribute(saved);
}

}  // namespace quib::console
