/*
 * Keeps the screen as a grid of cells in memory, with a flag on each cell that has changed. Text
 * and clears go through put, which leaves equal cells unflagged and keeps the two halves of a wide
 * character together; resize and restoreScreen replace cells wholesale and flag everything. The
 * cursor counts from 1 within the current window, while the grid is addressed by screen column and
 * row. Writes outside the window are dropped, though the cursor still moves on.
 */
#include "screen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "cp437.h"

namespace quib::console {

Screen::Screen() : Screen(kColumns, kRows) {}

Screen::Screen(int width, int height) { resize(width, height); }

// Sizes below kColumns by kRows are raised to it. What fits of the old contents stays at the same
// column and row; the window becomes the whole screen and the cursor goes home.
void Screen::resize(int width, int height) {
    width = std::max(width, kColumns);
    height = std::max(height, kRows);
    std::vector<Cell> cells(size_t(width) * size_t(height));
    if (!cells_.empty())
        for (int y = 1; y <= std::min(height, height_); ++y)
            for (int x = 1; x <= std::min(width, width_); ++x)
                cells[size_t((y - 1) * width + x - 1)] = cell(x, y);
    // A wide character cut by the new right edge loses its continuation: it goes.
    if (width < width_)
        for (int y = 1; y <= height; ++y)
            if (Cell& last = cells[size_t(y * width - 1)]; last.wide)
                last = Cell{' ', last.attribute};
    // The copy above is bounded by the old size, so the members change only after it.
    width_ = width;
    height_ = height;
    cells_ = std::move(cells);
    dirty_.assign(cells_.size(), true);
    setWindow(1, 1, width_, height_);
    markAllDirty();
}

void Screen::setTextMode() {
    setWindow(1, 1, width_, height_);
    // Set before the clear, which fills with the current attribute.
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

void Screen::put(int column, int row, const Cell& c) {
    int i = index(column, row);
    // Counts unchanged writes too, as it precedes the comparison.
    ++cellsWritten;
    if (cells_[i] == c) return;
    // Must come before the cell is replaced: the old flags tell whether a neighbour held its other
    // half.
    breakPair(column, row);
    cells_[i] = c;
    dirty_[i] = true;
    anyDirty_ = true;
}

void Screen::blankCell(int column, int row) {
    int i = index(column, row);
    // The blank keeps the cell's own attribute, not the current one.
    cells_[i] = Cell{' ', cells_[i].attribute};
    dirty_[i] = true;
    anyDirty_ = true;
}

void Screen::breakPair(int column, int row) {
    const Cell& here = cells_[index(column, row)];
    if (here.continuation && column > 1 && cells_[index(column - 1, row)].wide)
        blankCell(column - 1, row);
    if (here.wide && column < width_ && cells_[index(column + 1, row)].continuation)
        blankCell(column + 1, row);
}

void Screen::advance(int cells) {
    column_ += cells;
    // In a window from column 1 to 80, a character written at 80 leaves column_ at 81, which wraps
    // to column 1 of the next row. Nothing scrolls: below the window, writes are lost.
    if (left_ + column_ - 1 > right_) {
        column_ = 1;
        ++row_;
    }
}

void Screen::writeChar(uint8_t c) {
    int x = screenColumn(), y = screenRow();
    if (column_ >= 1 && x <= right_ && row_ >= 1 && y <= bottom_) put(x, y, Cell{c, attribute_});
    advance(1);
}

void Screen::writeShownChar(const ShownChar& shown) {
    if (shown.width < 2) {
        int x = screenColumn(), y = screenRow();
        if (column_ >= 1 && x <= right_ && row_ >= 1 && y <= bottom_)
            put(x, y, Cell{shown.byte, attribute_, shown.character});
        advance(1);
        return;
    }
    // A wide character cannot straddle two rows, so a blank fills the last column and wraps the
    // cursor first.
    if (screenColumn() == right_) writeChar(' ');
    int x = screenColumn(), y = screenRow();
    if (column_ >= 1 && x < right_ && row_ >= 1 && y <= bottom_) {
        put(x, y, Cell{shown.byte, attribute_, shown.character, true, false});
        put(x + 1, y, Cell{' ', attribute_, 0, false, true});
    }
    advance(2);
}

void Screen::writeText(const std::string& text) {
    for (unsigned char c : text) {
        if (c == '\r') {
            column_ = 1;
        } else if (c == '\n') {
            // Line feed keeps the column; starting a new line takes "\r\n".
            ++row_;
        } else {
            writeChar(c);
        }
    }
}

void Screen::writeFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy and the real pass keeps the
    // original.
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

// The cursor stays where it was, so text can follow at once.
void Screen::clearToEndOfRow() {
    int y = screenRow();
    if (row_ < 1 || y > bottom_) return;
    for (int x = screenColumn(); x <= right_; ++x)
        if (x >= left_) put(x, y, Cell{' ', attribute_});
}

void Screen::clearWindow() {
    for (int y = top_; y <= bottom_; ++y)
        for (int x = left_; x <= right_; ++x) put(x, y, Cell{' ', attribute_});
    column_ = 1;
    row_ = 1;
}

void Screen::restoreScreen(const CellGrid& buffer) {
    if (buffer.width == width_ && buffer.height == height_) {
        cells_ = buffer.cells;
    } else {
        std::fill(cells_.begin(), cells_.end(), Cell{});
        // Only the overlap is copied; each side computes its offset with its own width.
        for (int y = 1; y <= std::min(height_, buffer.height); ++y)
            for (int x = 1; x <= std::min(width_, buffer.width); ++x)
                cells_[size_t(index(x, y))] = buffer.cells[size_t((y - 1) * buffer.width + x - 1)];
    }
    markAllDirty();
}

// A toColumn of 0 means up to the right edge. It gives one byte per cell, so positions in the
// string match columns.
std::string Screen::rowText(int row, int fromColumn, int toColumn) const {
    if (toColumn == 0) toColumn = width_;
    std::string s;
    for (int x = fromColumn; x <= toColumn; ++x) s += char(cell(x, row).byte);
    return s;
}

std::string Screen::shownText(int row, int fromColumn, int toColumn) const {
    if (toColumn == 0) toColumn = width_;
    std::string s;
    for (int x = fromColumn; x <= toColumn; ++x) {
        const Cell& c = cell(x, row);
        // The wide half already gave the whole character.
        if (c.continuation) continue;
        s += utf8(c.character != 0 ? c.character : kCp437[c.byte]);
    }
    return s;
}

std::string Screen::dump() const {
    std::string s;
    for (int y = 1; y <= height_; ++y) s += rowText(y) + "\n";
    return s;
}

// Forgets the pending changes, so the flags must be read before this call.
void Screen::takeDirty() {
    std::fill(dirty_.begin(), dirty_.end(), false);
    anyDirty_ = false;
}

void Screen::markAllDirty() {
    std::fill(dirty_.begin(), dirty_.end(), true);
    anyDirty_ = true;
}

// Stops at n cells, the end of the text or a zero byte, whichever comes first.
void writeCells(Screen& screen, const std::string& text, int n) {
    for (int i = 0; i < n && i < int(text.size()) && text[i] != '\0'; ++i)
        screen.writeChar(uint8_t(text[i]));
}

}  // namespace quib::console
