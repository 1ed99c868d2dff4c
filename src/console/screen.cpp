/*
 * Keeps the 80 x 25 grid in memory: text goes from the cursor through writeChar, which turns
 * window coordinates into screen cells, to put, which stores the cell and flags a change. The
 * flags add up until takeDirty clears them, so a painter reads them first.
 */
#include "screen.h"

#include <cstdio>
#include <vector>

namespace quib::console {

Screen::Screen() { markAllDirty(); }

void Screen::setTextMode() {
    // The order matters: clearWindow fills the current window with the current attribute, so both
    // are set before it runs.
    setWindow(1, 1, kColumns, kRows);
    attribute_ = 0x07;
    clearWindow();
}

void Screen::setWindow(int left, int top, int right, int bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    column_ = 1;
    row_ = 1;
}

void Screen::moveCursor(int column, int row) {
    column_ = column;
    row_ = row;
}

void Screen::put(int column, int row, uint8_t byte) {
    int i = index(column, row);
    Cell c{byte, attribute_};
    ++cellsWritten;
    // An equal cell is counted in cellsWritten but not flagged, so rewriting the same text causes
    // no repaint.
    if (cells_[i] == c) return;
    cells_[i] = c;
    dirty_[i] = true;
    anyDirty_ = true;
}

void Screen::writeChar(uint8_t c) {
    int x = screenColumn(), y = screenRow();
    if (column_ >= 1 && x <= right_ && row_ >= 1 && y <= bottom_) put(x, y, c);
    ++column_;
    // The wrap comes right after the write: in a full window, column 80 becomes 81, past right_,
    // so the cursor already stands at column 1 of the next row.
    if (left_ + column_ - 1 > right_) {
        column_ = 1;
        ++row_;
    }
}

void Screen::writeText(const std::string& text) {
    for (unsigned char c : text) {
        if (c == '\r') {
            column_ = 1;
        } else if (c == '\n') {
            ++row_;
        } else {
            writeChar(c);
        }
    }
}

void Screen::writeFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring call uses up its va_list, so it gets a copy and args stays fresh for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        std::vector<char> buffer(size_t(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        writeText(std::string(buffer.data(), size_t(n)));
    }
    va_end(args);
}

void Screen::clearToEndOfRow() {
    int y = screenRow();
    // The cursor may stand outside the window, where nothing may be cleared; the cursor itself
    // does not move.
    if (row_ < 1 || y > bottom_) return;
    for (int x = screenColumn(); x <= right_; ++x)
        if (x >= left_) put(x, y, ' ');
}

void Screen::clearWindow() {
    for (int y = top_; y <= bottom_; ++y)
        for (int x = left_; x <= right_; ++x) put(x, y, ' ');
    column_ = 1;
    row_ = 1;
}

void Screen::restoreScreen(const CellGrid& buffer) {
    cells_ = buffer;
    markAllDirty();
}

std::string Screen::rowText(int row, int fromColumn, int toColumn) const {
    std::string s;
    for (int x = fromColumn; x <= toColumn; ++x) s += char(cell(x, row).byte);
    return s;
}

std::string Screen::dump() const {
    std::string s;
    for (int y = 1; y <= kRows; ++y) s += rowText(y) + "\n";
    return s;
}

void Screen::takeDirty() {
    dirty_.fill(false);
    anyDirty_ = false;
}

void Screen::markAllDirty() {
    dirty_.fill(true);
    anyDirty_ = true;
}

void writeCells(Screen& screen, const std::string& text, int n) {
    for (int i = 0; i < n && i < int(text.size()) && text[i] != '\0'; ++i)
        screen.writeChar(uint8_t(text[i]));
}

}  // namespace quib::console
