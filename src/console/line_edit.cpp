// The answer of a prompt as it is edited.
#include "line_edit.h"

namespace quib::console {

void LineEdit::insert(std::string bytes, ShownChar shown) {
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(cursor_), Piece{std::move(bytes), shown});
    ++cursor_;
}

bool LineEdit::eraseBefore() {
    if (cursor_ == 0) return false;
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(--cursor_));
    return true;
}

bool LineEdit::eraseAt() {
    if (cursor_ >= pieces_.size()) return false;
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(cursor_));
    return true;
}

void LineEdit::clear() {
    pieces_.clear();
    cursor_ = first_ = 0;
}

int LineEdit::bytes() const {
    int n = 0;
    for (const Piece& p : pieces_) n += int(p.bytes.size());
    return n;
}

std::string LineEdit::text() const {
    std::string s;
    for (const Piece& p : pieces_) s += p.bytes;
    return s;
}

int LineEdit::cells(std::size_t from, std::size_t to) const {
    int n = 0;
    for (std::size_t i = from; i < to && i < pieces_.size(); ++i) n += pieces_[i].shown.width;
    return n;
}

// The cursor's character must show whole; at the end of the answer the cursor may
// stand in the cell after the visible ones. Once the cursor is in view, earlier
// characters come back as far as the end of the answer leaves room, so that an
// answer typed or erased at its end shows as much of itself as fits.
void LineEdit::scroll(int visible) {
    if (first_ > cursor_) first_ = cursor_;
    const int under = cursor_ < pieces_.size() ? pieces_[cursor_].shown.width : 0;
    while (first_ < cursor_ && cells(first_, cursor_) + under > visible) ++first_;
    while (first_ > 0 && cells(first_ - 1, pieces_.size()) <= visible &&
           cells(first_ - 1, cursor_) + under <= visible)
        --first_;
}

LineEdit::Drawn LineEdit::draw(Screen& screen, int row, int start, int visible) {
    scroll(visible);
    screen.moveCursor(start, row);
    int used = 0;
    for (std::size_t i = first_; i < pieces_.size(); ++i) {
        if (used + pieces_[i].shown.width > visible) break;
        screen.writeShownChar(pieces_[i].shown);
        used += pieces_[i].shown.width;
    }
    screen.clearToEndOfRow();
    return Drawn{start + cells(first_, cursor_), start + used};
}

}  // namespace quib::console
