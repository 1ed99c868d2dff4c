// The comment editor: a 12 x 33 grid in the comment window to the right of the board.
#include "editor.h"

#include <array>

#include "../tree/node.h"
#include "keycodes.h"
#include "layout.h"
#include "prompts.h"

namespace quib::console {

using namespace keycode;

namespace {

constexpr int kGridColumns = layout::kCommentWidth;
constexpr int kGridRows = layout::kCommentRows;
constexpr char kEmpty = 0;

// The grid and the cursor, both in window cells from 1; the cursor's row may be 13
// for a moment after a line break or a character on the last row.
class EditGrid {
public:
    explicit EditGrid(Screen& screen) : screen_(screen) {}

    int x = 1, y = 1;

    char& cell(int column, int row) { return cells_[size_t(row - 1)][size_t(column - 1)]; }

    void store(char c) {
        cell(x, y) = c;
        show(x, y, c);
    }
    void erase(int column, int row) {
        cell(column, row) = kEmpty;
        show(column, row, ' ');
    }
    void nextRow() {
        x = 1;
        ++y;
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

    // The text from the first cell on, a newline going to the next row, until the
    // text ends or the 12 rows are used up; the cursor is left after it.
    void load(const std::string& text) {
        for (char c : text) {
            if (c == '\0' || y > kGridRows) break;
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
            if (row < 1 || row > kGridRows) return;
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
        for (int row = 1; row <= kGridRows && cell(1, row) != kEmpty; ++row)
            for (int column = 1; column <= kGridColumns && cell(column, row) != kEmpty; ++column)
                built += cell(column, row);
        return built;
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
        if (x == kGridColumns && y == kGridRows) return;
        fillIfEmpty(x, y);
        advance();
        fillIfEmpty(x, y);
    }

    // A newline holds its cell but shows nothing.
    void show(int column, int row, char c) {
        screen_.moveCursor(column, row);
        screen_.writeChar(c == '\n' ? uint8_t(' ') : uint8_t(c));
    }

    Screen& screen_;
    std::array<std::array<char, kGridColumns>, kGridRows> cells_{};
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
    screen.setWindow(layout::kCommentLeft, layout::kCommentTop, layout::kCommentRight,
                     layout::kEditorBottom);
    screen.clearWindow();
    EditGrid grid(screen);
    if (text) grid.load(*text);

    int key;
    for (;;) {
        if (grid.y > kGridRows) {  // after a line break or a character on the last row
            grid.x = kGridColumns;
            grid.y = kGridRows;
        }
        screen.moveCursor(grid.x, grid.y);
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
