// The comment editor: a 12 x 33 grid in the text window to the right of the board.
#include <array>

#include "console_display.h"

namespace quib::console {

namespace {

constexpr int kGridColumns = 33;
constexpr int kGridRows = 12;
constexpr char kEmpty = 0;

constexpr int kCtrlB = 2;
constexpr int kCtrlD = 4;
constexpr int kCtrlF = 6;
constexpr int kBackspace = 8;
constexpr int kLineFeed = 10;
constexpr int kEnter = 13;
constexpr int kCtrlN = 14;
constexpr int kCtrlP = 16;
constexpr int kCtrlX = 24;
constexpr int kEsc = 27;
constexpr int kDelete = 127;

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
    void advance() {
        if (++x > kGridColumns) {
            x = 1;
            ++y;
        }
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
    // A newline holds its cell but shows nothing.
    void show(int column, int row, char c) {
        screen_.moveCursor(column, row);
        screen_.writeChar(c == '\n' ? uint8_t(' ') : uint8_t(c));
    }

    Screen& screen_;
    std::array<std::array<char, kGridColumns>, kGridRows> cells_{};
};

}  // namespace

void ConsoleDisplay::editComment(std::optional<std::string>& text) {
    showMessage("^D - Done, save   ^X - Exit, no save");
    screen_.setWindow(47, 3, 79, 15);
    screen_.clearWindow();
    EditGrid grid(screen_);

    if (text) {
        for (char c : *text) {
            if (c == '\0' || grid.y > kGridRows) break;
            grid.store(c);
            if (c == '\n') {
                grid.x = 1;
                ++grid.y;
            } else {
                grid.advance();
            }
        }
    }

    // Reads one key; the arrow keys become the Ctrl keys of the same moves and any
    // other extended key gives 0.
    auto editorKey = [this]() -> int {
        int key = keys_.readKey();
        if (key != 0) return key;
        switch (keys_.readKey()) {
            case SCAN_UP: return kCtrlP;
            case SCAN_LEFT: return kCtrlB;
            case SCAN_RIGHT: return kCtrlF;
            case SCAN_DOWN: return kCtrlN;
            default: return 0;
        }
    };

    int key;
    for (;;) {
        if (grid.y > kGridRows) {
            grid.x = kGridColumns;
            grid.y = kGridRows;
        }
        screen_.moveCursor(grid.x, grid.y);
        key = editorKey();
        if (key == kEsc || key == kCtrlD || key == kCtrlX) break;
        const int x = grid.x, y = grid.y;
        if (key >= 32 && key <= 126) {
            grid.store(char(key));
            grid.advance();
        } else if (key == kEnter || key == kLineFeed) {
            grid.store('\n');
            grid.x = 1;
            ++grid.y;
        } else if (key == kBackspace || key == kDelete) {
            if (x > 1) {
                grid.erase(x - 1, y);
                grid.x = x - 1;
            } else if (y > 1) {
                grid.x = grid.lastUsedColumn(y - 1);
                grid.y = y - 1;
                grid.erase(grid.x, grid.y);
            }
        } else if (key == kCtrlP) {
            if (y > 1) {
                grid.fillLeftwards(y - 1, x);
                grid.y = y - 1;
            }
        } else if (key == kCtrlN) {
            if (y < kGridRows) {
                grid.fillLeftwards(y + 1, x);
                grid.y = y + 1;
            }
        } else if (key == kCtrlB) {
            if (x > 1) {
                grid.x = x - 1;
            } else if (y > 1) {
                grid.fillLeftwards(y - 1, kGridColumns);
                grid.x = kGridColumns;
                grid.y = y - 1;
            }
        } else if (key == kCtrlF) {
            if (x < kGridColumns || y < kGridRows) {
                grid.fillIfEmpty(x, y);
                grid.advance();
                grid.fillIfEmpty(grid.x, grid.y);
            }
        }
    }

    screen_.setWindow(1, 1, 80, 25);
    clearMessage();
    if (key == kCtrlX) return;
    text = tree::dupstr(grid.text());
}

}  // namespace quib::console
