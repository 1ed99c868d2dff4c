// The comment editor: a grid of 33 cells a row in the comment window to the right of
// the board. The grid has at least the window's 12 rows and grows with the text, so
// that no comment is ever cut; the window shows 12 of its rows and moves by the
// comment window's pages when the cursor leaves it.
//
// A cell holds one character of the text with its bytes as the record holds them, so
// that a text left as it was is built again byte for byte. A wide character takes two
// cells, the second a continuation; one that would begin in the last column leaves
// that column to a pad, which holds nothing, and begins the next row.
//
// Rows never move: typing overwrites, and a line break or the cursor goes on to the
// next row. So the loaded text is kept as its bytes, with the place where every 32nd
// of its rows starts, and a row becomes cells only when it is shown or changed: a
// text of any length takes little more than its bytes.
#include "editor.h"

#include <map>
#include <vector>

#include "../tree/node.h"
#include "comment.h"
#include "keycodes.h"
#include "layout.h"
#include "prompts.h"
#include "text.h"

namespace quib::console {

using namespace keycode;

namespace {

// The editor's grid is as wide as the comment window and shows as many rows: 33 and
// 12 on the 80 x 25 screen. An edit takes them from the screen's layout as it starts.
struct GridShape {
    int columns = layout::kCommentWidth;
    int rows = layout::kCommentRows;
};
GridShape shape;

const char* const kEditorKeys = "^D - Done, save   ^X - Exit, no save";
// As long as the line of keys, which it stands in for until the next key.
const char* const kRefused = "Not in the record's charset.        ";

// The editor's window: the comment window and the row below it, which the editor
// clears as it opens; the text stands on the comment window's rows.
void setEditorWindow(Screen& screen) {
    const layout::Layout l = layout::layoutOf(screen);
    screen.setWindow(l.comment.left, l.comment.top, l.comment.right(), l.editorBottom());
}

void setWholeWindow(Screen& screen) { screen.setWindow(1, 1, screen.width(), screen.height()); }

struct EditCell {
    enum class Kind : uint8_t { Empty, Char, Continuation, Pad };
    Kind kind = Kind::Empty;
    std::string bytes;  // of a character: as the text holds it
    ShownChar shown;

    bool empty() const { return kind == Kind::Empty; }
    bool wide() const { return kind == Kind::Char && shown.width == 2; }
    bool is(char c) const { return kind == Kind::Char && bytes.size() == 1 && bytes[0] == c; }
    static EditCell character(std::string bytes, ShownChar shown) {
        return EditCell{Kind::Char, std::move(bytes), shown};
    }
    static EditCell plain(char c) {
        return character(std::string(1, c), ShownChar{0, uint8_t(c), 1});
    }
};

using Row = std::vector<EditCell>;

// The characters of a text from a place in it on, up to its end or its first NUL,
// one of them put back when a row ends before it.
class CharSource {
public:
    CharSource(std::string_view text, std::size_t from, const record::Charset& shownAs)
        : base_(from), reader_(text.substr(from), shownAs) {}
    bool next(TextChar& c) {
        if (held_) {
            c = *held_;
            held_.reset();
            return true;
        }
        if (done_) return false;
        if (!reader_.next(c) || c.code() == 0) {
            done_ = true;
            return false;
        }
        c.offset += base_;
        return true;
    }
    void putBack(const TextChar& c) { held_ = c; }

private:
    std::size_t base_;
    TextReader reader_;
    std::optional<TextChar> held_;
    bool done_ = false;
};

// How a row of the loaded text ends: full at its last cell, after a newline, with a
// pad before a wide character that does not fit, or with the text.
enum class RowEnd { Full, Newline, Pad, Text };

// Lays out one row from the source as the loaded text fills it: each character goes
// to the next cell, a newline ends the row, and after the last cell the next
// character begins the next row. put (column, character) is called for each
// character the row takes; end is where the row's bytes end, and column the cell
// after its last character.
template <typename Put>
RowEnd layRow(CharSource& source, Put&& put, std::size_t& end, int& column) {
    column = 1;
    for (TextChar c; source.next(c);) {
        if (c.shown.width == 2 && column == shape.columns) {
            source.putBack(c);
            end = c.offset;
            return RowEnd::Pad;
        }
        put(column, c);
        column += c.shown.width;
        end = c.offset + c.size;
        if (c.code() == '\n') return RowEnd::Newline;
        if (column > shape.columns) return RowEnd::Full;
    }
    return RowEnd::Text;
}

// The rows of the loaded text: the text itself and where every kCheckpointRows-th row
// starts, so that any row is laid out again from the nearest such start.
class LoadedRows {
public:
    static constexpr int kCheckpointRows = 32;

    // Lays out the whole text once, keeping only the starts of the checkpoint rows.
    LoadedRows(std::string_view text, const record::Charset& charset)
        : text_(text), shownAs_(shownCharset(text, charset)) {
        CharSource source(text_, 0, shownAs_);
        std::size_t start = 0;
        for (int row = 1;; ++row) {
            if ((row - 1) % kCheckpointRows == 0) starts_.push_back(start);
            int column;
            const RowEnd how = layRow(
                source, [](int, const TextChar&) {}, start, column);
            if (how == RowEnd::Text) {
                count_ = column > 1 ? row : row - 1;
                endColumn_ = column > 1 ? column : 1;
                endRow_ = row;
                break;
            }
        }
    }

    // The rows that hold a character, and the bytes they hold.
    int count() const { return count_; }
    std::size_t bytes() const { return text_.size(); }
    // Where the cursor stands after the text: the cell after its last character, or
    // the first of the next row after a full row or a newline.
    int endColumn() const { return endColumn_; }
    int endRow() const { return endRow_; }

    // Row r (from 1) as cells.
    Row row(int r) const {
        Row cells(shape.columns);
        const int checkpoint = (r - 1) / kCheckpointRows;
        CharSource source(text_, starts_[size_t(checkpoint)], shownAs_);
        std::size_t end = 0;
        int column;
        for (int skip = checkpoint * kCheckpointRows + 1; skip < r; ++skip)
            layRow(
                source, [](int, const TextChar&) {}, end, column);
        auto put = [&](int at, const TextChar& c) {
            cells[size_t(at - 1)] =
                EditCell::character(std::string(text_.substr(c.offset, c.size)), c.shown);
            if (c.shown.width == 2)
                cells[size_t(at)] = EditCell{EditCell::Kind::Continuation, {}, {}};
        };
        if (layRow(source, put, end, column) == RowEnd::Pad)
            cells[shape.columns - 1] = EditCell{EditCell::Kind::Pad, {}, {}};
        return cells;
    }

    // Calls f (row, bytes) for every row in order, with the bytes the row holds.
    template <typename F>
    void forEachRow(F&& f) const {
        CharSource source(text_, 0, shownAs_);
        std::size_t start = 0, end = 0;
        for (int r = 1; r <= count_; ++r) {
            int column;
            layRow(
                source, [](int, const TextChar&) {}, end, column);
            f(r, text_.substr(start, end - start));
            start = end;
        }
    }

private:
    std::string_view text_;
    record::Charset shownAs_;
    std::vector<std::size_t> starts_;
    int count_ = 0, endColumn_ = 1, endRow_ = 1;
};

// The grid and the cursor, both in grid cells from 1. The window shows the rows after
// the first top ones; grid row r stands on window row r - top.
class EditGrid {
public:
    // The grid holds the text from its first cell on, a newline going to the next row;
    // the cursor stands after it.
    EditGrid(Screen& screen, std::string_view text, const record::Charset& charset)
        : screen_(screen), loaded_(text, charset) {
        x = loaded_.endColumn();
        y = loaded_.endRow();
        height_ = std::max(shape.rows, y);
        redraw();
    }

    int x = 1, y = 1;

    int height() const { return height_; }
    int top() const { return top_; }
    // A cell of the grid; its row becomes cells of its own from here on.
    EditCell& cell(int column, int row) { return rowCells(row)[size_t(column - 1)]; }

    // Stores a character at the cursor, over what stood there, and moves past it; a
    // wide one that does not fit in the row's last cell leaves a pad there and goes
    // to the next row.
    void type(const std::string& bytes, ShownChar shown) {
        if (shown.width == 2 && x == shape.columns) {
            put(x, y, EditCell{EditCell::Kind::Pad, {}, {}});
            nextRow();
        }
        put(x, y, EditCell::character(bytes, shown));
        if (shown.width == 2) put(x + 1, y, EditCell{EditCell::Kind::Continuation, {}, {}});
        draw(x, y);
        advance(shown.width);
    }
    // Going on below the last row adds a row: the grid holds whatever is typed.
    void nextRow() {
        x = 1;
        if (++y > height_) height_ = y;
    }
    void advance(int cells) {
        x += cells;
        if (x > shape.columns) nextRow();
    }

    // What an editing key does to the grid and the cursor; other keys do nothing.
    void apply(int key) {
        if (isPrintable(key)) {
            type(std::string(1, char(key)), ShownChar{0, uint8_t(key), 1});
        } else if (isReturn(key)) {
            // The cursor goes to the next row, also from a newline in the last cell.
            type("\n", ShownChar{0, '\n', 1});
            if (x != 1) nextRow();
        } else if (isErase(key)) {
            backspace();
        } else if (key == kCtrlP || key == kCtrlN) {
            int row = key == kCtrlP ? y - 1 : y + 1;
            if (row < 1 || row > height()) return;
            fillLeftwards(row, x);
            y = row;
            ontoCharacter();
        } else if (key == kCtrlB) {
            left();
        } else if (key == kCtrlF) {
            right();
        }
    }

    // Rows in order, each up to its first empty cell; a row that starts empty ends
    // the text.
    // Rows never laid out as cells give their bytes as loaded.
    std::string text() const {
        std::string built;
        built.reserve(loaded_.bytes() + cells_.size() * shape.columns);
        bool ended = false;
        auto addCells = [&](const Row& cells) {
            ended = cells[0].empty();
            for (std::size_t column = 0; column < cells.size() && !cells[column].empty(); ++column)
                built += cells[column].bytes;
        };
        loaded_.forEachRow([&](int row, std::string_view bytes) {
            if (ended) return;
            if (auto it = cells_.find(row); it != cells_.end()) {
                addCells(it->second);
            } else {
                built += bytes;
            }
        });
        // Below the loaded text, a row that never became cells is empty.
        for (int row = loaded_.count() + 1; !ended && row <= height_; ++row) {
            const auto it = cells_.find(row);
            if (it == cells_.end()) break;
            addCells(it->second);
        }
        return built;
    }

    // Moves the window by pages until it shows the cursor's row, drawing it anew when
    // it moved.
    void follow() {
        const int before = top_;
        while (y > top_ + shape.rows) top_ += (shape.rows - 1);
        while (y <= top_) top_ -= (shape.rows - 1);
        if (top_ != before) redraw();
        if (height() > shape.rows) drawMarkers();
    }

private:
    // Puts a cell in place; a wide character written over in either of its cells
    // leaves a space in the other, so that the rest of the row keeps its place.
    void put(int column, int row, EditCell c) {
        EditCell& here = cell(column, row);
        if (here.kind == EditCell::Kind::Continuation) {
            cell(column - 1, row) = EditCell::plain(' ');
            draw(column - 1, row);
        } else if (here.wide()) {
            cell(column + 1, row) = EditCell::plain(' ');
            draw(column + 1, row);
        }
        here = std::move(c);
        draw(column, row);
    }
    // Empties the character at a cell, both cells of a wide one.
    void erase(int column, int row) {
        if (cell(column, row).wide()) {
            cell(column + 1, row) = EditCell{};
            draw(column + 1, row);
        }
        cell(column, row) = EditCell{};
        draw(column, row);
    }
    // The cursor on the second cell of a wide character goes to its first.
    void ontoCharacter() {
        if (cell(x, y).kind == EditCell::Kind::Continuation) --x;
    }
    // Turns the empty cells of a row into spaces, from a column leftwards up to the
    // nearest character or column 1.
    void fillLeftwards(int row, int fromColumn) {
        for (int column = fromColumn; column >= 1 && cell(column, row).empty(); --column) {
            cell(column, row) = EditCell::plain(' ');
            draw(column, row);
        }
    }
    void fillIfEmpty(int column, int row) {
        if (!cell(column, row).empty()) return;
        cell(column, row) = EditCell::plain(' ');
        draw(column, row);
    }
    // The last cell of the row that holds a character (the first of a wide one), or
    // column 1.
    int lastUsedColumn(int row) {
        int column = shape.columns;
        while (column > 1 &&
               (cell(column, row).empty() || cell(column, row).kind == EditCell::Kind::Pad))
            --column;
        if (cell(column, row).kind == EditCell::Kind::Continuation) --column;
        return column;
    }
    // The character left of the cursor is emptied and the cursor moves onto it; at
    // the start of a row that is the last character of the row above.
    void backspace() {
        if (x > 1) {
            --x;
            ontoCharacter();
            erase(x, y);
        } else if (y > 1) {
            --y;
            x = lastUsedColumn(y);
            erase(x, y);
        }
    }
    void left() {
        if (x > 1) {
            --x;
            ontoCharacter();
        } else if (y > 1) {
            fillLeftwards(y - 1, shape.columns);
            x = shape.columns;
            --y;
            ontoCharacter();
        }
    }
    // Passing over a cell makes an empty one a space, so that text typed further on
    // keeps its place when the text is built; a wide character is passed whole.
    void right() {
        const int step = cell(x, y).wide() ? 2 : 1;
        if (x + step > shape.columns && y == height()) return;
        fillIfEmpty(x, y);
        advance(step);
        fillIfEmpty(x, y);
    }

    // Draws a cell where the window shows it: a character as itself (a wide one over
    // its two cells), a newline, a pad and an empty cell as a blank. Rows outside the
    // window are not drawn.
    void draw(int column, int row) {
        if (row <= top_ || row > top_ + shape.rows) return;
        const EditCell& c = cell(column, row);
        if (c.kind == EditCell::Kind::Continuation) return;
        screen_.moveCursor(column, row - top_);
        if (c.kind == EditCell::Kind::Char && !c.is('\n')) {
            screen_.writeShownChar(c.shown);
        } else {
            screen_.writeChar(' ');
        }
    }
    void redraw() {
        for (int row = top_ + 1; row <= top_ + shape.rows; ++row) {
            if (row > height()) {
                screen_.moveCursor(1, row - top_);
                screen_.clearToEndOfRow();
                continue;
            }
            for (int column = 1; column <= shape.columns; ++column) {
                if (cell(column, row).kind == EditCell::Kind::Continuation) continue;
                draw(column, row);
            }
        }
    }
    // A row of the loaded text that never became cells holds its characters.
    bool rowUsed(int row) const {
        const auto it = cells_.find(row);
        if (it == cells_.end()) return row <= loaded_.count();
        for (const EditCell& c : it->second)
            if (!c.empty()) return true;
        return false;
    }
    Row& rowCells(int row) {
        auto it = cells_.find(row);
        if (it == cells_.end()) {
            Row made = row <= loaded_.count() ? loaded_.row(row) : Row(shape.columns);
            it = cells_.emplace(row, std::move(made)).first;
        }
        return it->second;
    }
    // While the grid holds more rows than the window, the comment window's markers
    // say whether rows stand above the window and whether text stands below it.
    void drawMarkers() {
        bool below = false;
        for (int row = top_ + shape.rows + 1; row <= height() && !below; ++row)
            below = rowUsed(row);
        const layout::Layout l = layout::layoutOf(screen_);
        setWholeWindow(screen_);
        screen_.moveCursor(l.markerColumn(), l.comment.top);
        screen_.writeChar(top_ > 0 ? '-' : ' ');
        screen_.moveCursor(l.markerColumn(), l.comment.bottom());
        screen_.writeChar(below ? '+' : ' ');
        setEditorWindow(screen_);
    }

    Screen& screen_;
    LoadedRows loaded_;
    // The rows that became cells, shown or changed.
    std::map<int, Row> cells_;
    int height_ = 0;
    int top_ = 0;
};

// Reads one key; the arrow keys become the Ctrl keys of the same moves and any
// other extended key gives 0.
TypedKeys::Key editorKey(TypedKeys& keys) {
    TypedKeys::Key key = keys.next();
    if (key.character != 0 || key.code != 0) return key;
    switch (keys.raw()) {
        case SCAN_UP: return {kCtrlP, 0};
        case SCAN_LEFT: return {kCtrlB, 0};
        case SCAN_RIGHT: return {kCtrlF, 0};
        case SCAN_DOWN: return {kCtrlN, 0};
        default: return {0, 0};
    }
}

}  // namespace

void editComment(Screen& screen, KeySource& keys, std::optional<std::string>& text,
                 const record::Charset& textCharset) {
    // A character of a stateful charset may lean on the escape sequence before it,
    // which an edit could take away: such texts are edited a byte a cell.
    const record::Charset charset =
        record::isStateful(textCharset) ? record::cp437Charset() : textCharset;
    const layout::Layout l = layout::layoutOf(screen);
    shape = {l.comment.width, l.comment.rows};
    showMessage(screen, kEditorKeys);
    setEditorWindow(screen);
    screen.clearWindow();
    EditGrid grid(screen, text ? std::string_view(*text) : std::string_view(), charset);

    // Characters beyond ASCII are typed where the texts show as characters.
    TypedKeys typed(keys, charset.kind != record::Charset::Kind::Cp437);
    bool refused = false;
    int key;
    for (;;) {
        grid.follow();
        screen.moveCursor(grid.x, grid.y - grid.top());
        TypedKeys::Key k = editorKey(typed);
        if (refused) {
            setWholeWindow(screen);
            showMessage(screen, kEditorKeys);
            setEditorWindow(screen);
            refused = false;
        }
        key = k.code;
        if (k.character != 0) {
            // The character goes in as the record's charset holds it, or not at all.
            const std::optional<std::string> bytes = encodeCharacter(k.character, charset);
            const ShownChar shown = shownCharOf(k.character);
            if (bytes && shown.character != 0) {
                grid.type(*bytes, shown);
            } else {
                setWholeWindow(screen);
                showMessage(screen, kRefused);
                setEditorWindow(screen);
                refused = true;
            }
            continue;
        }
        if (key == kEsc || key == kCtrlD || key == kCtrlX) break;
        grid.apply(key);
    }

    setWholeWindow(screen);
    clearMessage(screen);
    if (key == kCtrlX) return;
    try {
        text = grid.text();
    } catch (const std::bad_alloc&) {
        throw tree::OutOfMemory("Memory allocation failure (dupstr)");
    }
}

}  // namespace quib::console
