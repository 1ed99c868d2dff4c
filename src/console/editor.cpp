// The comment editor: a grid of 33 cells a row in the comment window to the right of
// the board. The grid has at least the window's 12 rows and grows with the text, so
// that no comment is ever cut; the window shows 12 of its rows and moves by the
// comment window's pages when the cursor leaves it.
#include "editor.h"

#include <array>
#include <vector>

#include "../tree/node.h"
#include "comment.h"
#include "keycodes.h"
#include "layout.h"
#include "prompts.h"

namespace quib::console {

using namespace keycode;

namespace {

constexpr int kGridColumns = layout::kCommentWidth;
constexpr int kShownRows = layout::kCommentRows;
constexpr int kScrollStep = CommentWindow::kPageStep;
constexpr char kEmpty = 0;

// The editor's window: the comment window and the row below it, which the editor
// clears as it opens; the text stands on the comment window's 12 rows.
void setEditorWindow(Screen& screen) {
    screen.setWindow(layout::kCommentLeft, layout::kCommentTop, layout::kCommentRight,
                     layout::kEditorBottom);
}

// The grid and the cursor, both in grid cells from 1. The window shows the rows after
// the first top ones; grid row r stands on window row r - top.
class EditGrid {
public:
    explicit EditGrid(Screen& screen) : screen_(screen), cells_(kShownRows) {}

    int x = 1, y = 1;

    int rows() const { return int(cells_.size()); }
    int top() const { return top_; }
    char& cell(int column, int row) { return cells_[size_t(row - 1)][size_t(column - 1)]; }

    void store(char c) {
        cell(x, y) = c;
        show(x, y, c);
    }
    void erase(int column, int row) {
        cell(column, row) = kEmpty;
        show(column, row, ' ');
    }
    // Going on below the last row adds a row: the grid holds whatever is typed.
    void nextRow() {
        x = 1;
        if (++y > rows()) cells_.emplace_back();
    }
    void advance() {
        if (++x > kGridColumns) nextRow();
    }
    // Turns the empty cells of a row into spaces, from a column leftwards up to the
    // nearest character or column 1.
    void fillLeftwards(int row, int fromColumn) {
        for (int column = fromColumn; column >= 1 && cell(column, row) == kEmpty; --column) {
            cell(column, row) = ' ';
            show(column, row, ' ');
        }
    }
    void fillIfEmpty(int column, int row) {
        if (cell(column, row) != kEmpty) return;
        cell(column, row) = ' ';
        show(column, row, ' ');
    }
    int lastUsedColumn(int row) {
        int column = kGridColumns;
        while (column > 1 && cell(column, row) == kEmpty) --column;
        return column;
    }

    // The whole text from the first cell on, a newline going to the next row; the
    // cursor is left after it.
    void load(const std::string& text) {
        for (char c : text) {
            if (c == '\0') break;
            store(c);
            if (c == '\n')
                nextRow();
            else
                advance();
        }
    }

    // What an editing key does to the grid and the cursor; other keys do nothing.
    void apply(int key) {
        if (isPrintable(key)) {
            store(char(key));
            advance();
        } else if (isReturn(key)) {
            store('\n');
            nextRow();
        } else if (isErase(key)) {
            backspace();
        } else if (key == kCtrlP || key == kCtrlN) {
            int row = key == kCtrlP ? y - 1 : y + 1;
            if (row < 1 || row > rows()) return;
            fillLeftwards(row, x);
            y = row;
        } else if (key == kCtrlB) {
            left();
        } else if (key == kCtrlF) {
            right();
        }
    }

    // Rows in order, each up to its first empty cell; a row that starts empty ends
    // the text.
    std::string text() {
        std::string built;
        for (int row = 1; row <= rows() && cell(1, row) != kEmpty; ++row)
            for (int column = 1; column <= kGridColumns && cell(column, row) != kEmpty; ++column)
                built += cell(column, row);
        return built;
    }

    // Moves the window by pages until it shows the cursor's row, drawing it anew when
    // it moved.
    void follow() {
        const int before = top_;
        while (y > top_ + kShownRows) top_ += kScrollStep;
        while (y <= top_) top_ -= kScrollStep;
        if (top_ != before) redraw();
        if (rows() > kShownRows) drawMarkers();
    }

private:
    // The cell left of the cursor is emptied and the cursor moves onto it; at the
    // start of a row that is the last used cell of the row above.
    void backspace() {
        if (x > 1) {
            erase(x - 1, y);
            --x;
        } else if (y > 1) {
            --y;
            x = lastUsedColumn(y);
            erase(x, y);
        }
    }
    void left() {
        if (x > 1) {
            --x;
        } else if (y > 1) {
            fillLeftwards(y - 1, kGridColumns);
            x = kGridColumns;
            --y;
        }
    }
    // Passing over a cell makes an empty one a space, so that text typed further on
    // keeps its place when the text is built.
    void right() {
        if (x == kGridColumns && y == rows()) return;
        fillIfEmpty(x, y);
        advance();
        fillIfEmpty(x, y);
    }

    // A newline holds its cell but shows nothing. Rows outside the window are not
    // drawn.
    void show(int column, int row, char c) {
        if (row <= top_ || row > top_ + kShownRows) return;
        screen_.moveCursor(column, row - top_);
        screen_.writeChar(c == '\n' || c == kEmpty ? uint8_t(' ') : uint8_t(c));
    }
    void redraw() {
        for (int row = top_ + 1; row <= top_ + kShownRows; ++row)
            for (int column = 1; column <= kGridColumns; ++column)
                show(column, row, row <= rows() ? cell(column, row) : kEmpty);
    }
    bool rowUsed(int row) {
        for (int column = 1; column <= kGridColumns; ++column)
            if (cell(column, row) != kEmpty) return true;
        return false;
    }
    // While the grid holds more rows than the window, the comment window's markers
    // say whether rows stand above the window and whether text stands below it.
    void drawMarkers() {
        bool below = false;
        for (int row = top_ + kShownRows + 1; row <= rows() && !below; ++row) below = rowUsed(row);
        screen_.setWindow(1, 1, kColumns, kRows);
        screen_.moveCursor(layout::kMarkerColumn, layout::kCommentTop);
        screen_.writeChar(top_ > 0 ? '-' : ' ');
        screen_.moveCursor(layout::kMarkerColumn, layout::kCommentBottom);
        screen_.writeChar(below ? '+' : ' ');
        setEditorWindow(screen_);
    }

    Screen& screen_;
    std::vector<std::array<char, kGridColumns>> cells_;
    int top_ = 0;
};

// Reads one key; the arrow keys become the Ctrl keys of the same moves and any
// other extended key gives 0.
int editorKey(KeySource& keys) {
    int key = keys.readKey();
    if (key != 0) return key;
    switch (keys.readKey()) {
        case SCAN_UP: return kCtrlP;
        case SCAN_LEFT: return kCtrlB;
        case SCAN_RIGHT: return kCtrlF;
        case SCAN_DOWN: return kCtrlN;
        default: return 0;
    }
}

}  // namespace

void editComment(Screen& screen, KeySource& keys, std::optional<std::string>& text) {
    showMessage(screen, "^D - Done, save   ^X - Exit, no save");
    setEditorWindow(screen);
    screen.clearWindow();
    EditGrid grid(screen);
    if (text) grid.load(*text);

    int key;
    for (;;) {
        grid.follow();
        screen.moveCursor(grid.x, grid.y - grid.top());
        key = editorKey(keys);
        if (key == kEsc || key == kCtrlD || key == kCtrlX) break;
        grid.apply(key);
    }

    screen.setWindow(1, 1, kColumns, kRows);
    clearMessage(screen);
    if (key == kCtrlX) return;
    text = tree::dupstr(grid.text());
}

}  // namespace quib::console
