// The answer of a message-line prompt as it is typed and edited: its characters (each
// with its bytes and what it shows), the cursor among them, and the part of it that
// the row shows. The editing keys move the cursor and erase on either side of it; the
// row scrolls so that the cursor stays in view.
#pragma once

#include <string>
#include <vector>

#include "screen.h"

namespace quib::console {

class LineEdit {
public:
    struct Piece {
        std::string bytes;
        ShownChar shown;
    };
    // Puts the character in before the cursor, which stays after it.
    void insert(std::string bytes, ShownChar shown);
    // Backspace: the character before the cursor goes; false when there is none.
    bool eraseBefore();
    // Delete: the character under the cursor goes; false when there is none.
    bool eraseAt();
    void left() {
        if (cursor_ > 0) --cursor_;
    }
    void right() {
        if (cursor_ < pieces_.size()) ++cursor_;
    }
    void home() { cursor_ = 0; }
    void end() { cursor_ = pieces_.size(); }
    void clear();

    bool empty() const { return pieces_.empty(); }
    int characters() const { return int(pieces_.size()); }
    int bytes() const;
    int cursor() const { return int(cursor_); }
    std::string text() const;

    // Draws the answer on the row from the start column within the visible cells,
    // scrolled as little as keeps the cursor in view, and as much of the answer as
    // fits before it; the rest of the row is cleared. The column of the cursor and
    // the one after the last cell drawn.
    struct Drawn {
        int cursorColumn;
        int endColumn;
    };
    Drawn draw(Screen& screen, int row, int start, int visible);

private:
    int cells(std::size_t from, std::size_t to) const;
    void scroll(int visible);

    std::vector<Piece> pieces_;
    std::size_t cursor_ = 0;
    // The first character shown.
    std::size_t first_ = 0;
};

}  // namespace quib::console
