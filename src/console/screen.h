// The screen model: the terminal's cells (80 x 25 at the least) of a code page 437
// byte and a PC attribute, with the text window, the cursor and the current attribute. A cell may
// hold a character of a text beside its byte, and a wide character takes two cells, the second a
// continuation of the first. Every console primitive works on this model; the
// terminal sink mirrors it and tests read it back.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace quib::console {

// The smallest screen, and the one every screen of the program is drawn for; a
// larger terminal gives a larger screen.
constexpr int kColumns = 80;
constexpr int kRows = 25;

struct Cell {
    uint8_t byte = ' ';
    uint8_t attribute = 0x07;
    // A character shown in place of the byte, or 0: a character of a text (the byte
    // then holds '?'), or a glyph of the board's markup beside its own byte.
    char32_t character = 0;
    // The character takes this cell and the next, which is its continuation.
    bool wide = false;
    // The second cell of the wide character in the cell before; it shows nothing.
    bool continuation = false;
    bool operator==(const Cell&) const = default;
    bool blank() const { return byte == ' ' && character == 0 && !continuation; }
};

// What one character of a text puts on the screen: a code page 437 byte, or a
// character one or two cells wide.
struct ShownChar {
    char32_t character = 0;  // 0: the byte, through code page 437
    uint8_t byte = ' ';
    uint8_t width = 1;
    bool operator==(const ShownChar&) const = default;
};

// The cells of a whole screen, row by row, and its size.
struct CellGrid {
    int width = kColumns, height = kRows;
    std::vector<Cell> cells;
    bool operator==(const CellGrid&) const = default;
};

class Screen {
public:
    Screen();
    Screen(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // A screen of the new size (80 x 25 at the least), the cells that both sizes
    // hold kept, the others blank, all of them to be painted; the window becomes the
    // whole screen.
    void resize(int width, int height);

    // The size of the board that the screen is laid out around (layout.h): the display
    // sets it as it draws the board, and the layout makes room for it when it can.
    int boardSize() const { return boardSize_; }
    void setBoardSize(int size) { boardSize_ = size; }

    // Whole-screen window, attribute 0x07, cleared.
    void setTextMode();
    void restoreAttribute() { attribute_ = startAttribute_; }
    void setAttribute(uint8_t attribute) { attribute_ = attribute; }
    uint8_t attribute() const { return attribute_; }
    // The window in screen cells, 1-based and inclusive; the cursor goes to its (1, 1).
    void setWindow(int left, int top, int right, int bottom);
    // Window-relative, 1-based.
    void moveCursor(int column, int row);
    int cursorColumn() const { return column_; }
    int cursorRow() const { return row_; }
    // The cursor in screen cells, 1-based.
    int screenColumn() const { return left_ + column_ - 1; }
    int screenRow() const { return top_ + row_ - 1; }

    // Writes at the cursor in the current attribute and moves right, past the
    // window's right edge to the first column of the next row. Nothing is written
    // below the window; the screen never scrolls.
    void writeChar(uint8_t c);
    // Writes a character of a text as writeChar does, in two cells when it is wide; a
    // wide character that would cross the window's right edge goes to the next row,
    // a blank taking the last cell.
    void writeShownChar(const ShownChar& shown);
    // As writeChar, except that CR goes to the window's first column and LF down a row.
    void writeText(const std::string& text);
    // printf-style (%d, %2d, %c, %s), written as by writeText.
    void writeFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void clearToEndOfRow();
    void clearWindow();

    void saveScreen(CellGrid& buffer) const { buffer = {width_, height_, cells_}; }
    // The saved cells, as far as the screen holds them when its size has changed.
    void restoreScreen(const CellGrid& buffer);

    // Screen cells, 1-based.
    const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
    // The bytes of a screen row from a column, as they stand (CP437 bytes); a
    // toColumn of 0 is the last column.
    std::string rowText(int row, int fromColumn = 1, int toColumn = 0) const;
    // The characters of a screen row from a column as UTF-8 text: the characters of
    // texts as they are, other cells through code page 437, continuations as nothing.
    std::string shownText(int row, int fromColumn = 1, int toColumn = 0) const;
    // The whole screen as its lines of bytes, each line ended by a newline.
    std::string dump() const;

    // Cells whose content changed since the sink last took them.
    bool dirty(int column, int row) const { return dirty_[index(column, row)]; }
    bool anyDirty() const { return anyDirty_; }
    void takeDirty();
    void markAllDirty();
    // Cells written since the counter was last reset; the benchmarks read it.
    long cellsWritten = 0;

private:
    int index(int column, int row) const { return (row - 1) * width_ + (column - 1); }
    void put(int column, int row, const Cell& cell);
    // A wide character loses both its cells when one of them is written over: the
    // other becomes a blank.
    void breakPair(int column, int row);
    void blankCell(int column, int row);
    void advance(int cells);

    int width_ = kColumns, height_ = kRows;
    std::vector<Cell> cells_;
    std::vector<bool> dirty_;
    bool anyDirty_ = true;
    int left_ = 1, top_ = 1, right_ = kColumns, bottom_ = kRows;
    int column_ = 1, row_ = 1;
    uint8_t attribute_ = 0x07;
    uint8_t startAttribute_ = 0x07;
    int boardSize_ = 19;
};

// Writes up to n bytes of the text, cell by cell, stopping at a NUL: no byte of a table
// or a record (a newline in a node name, say) moves the cursor off its row.
void writeCells(Screen& screen, const std::string& text, int n);

}  // namespace quib::console
