// Board and status rendering: the frame, coordinates, points, node line, variation
// list, command list, move line and status line.
#include <algorithm>

#include "../tree/replay.h"
#include "../tree/traverse.h"
#include "console_display.h"

namespace quib::console {

namespace {

// Indices into the glyph table.
enum Glyph {
    G_BLACK = 0,
    G_WHITE,
    G_NEUTRAL,
    G_BLACK_AREA,
    G_WHITE_AREA,
    G_EMPTY,
    G_STAR,
    G_VERTICAL,
    G_HORIZONTAL,
    G_TOP_LEFT,
    G_TOP_RIGHT,
    G_BOTTOM_LEFT,
    G_BOTTOM_RIGHT,
};

constexpr uint8_t kHighlightAttribute = 0x60;
constexpr int kFileNameWidth = 34;
constexpr int kNodeNameWidth = 23;
constexpr int kVariationNameWidth = 31;
constexpr int kVariationRows = 5;
constexpr int kFirstVariationRow = 17;
// The keys of commands 0 to 22 fill row 22 from column 57, those of 23 to 32 row 23.
constexpr int kKeysOnFirstRow = 23;
constexpr int kKeysShown = 33;
// The status line, from this column to the end of row 24, follows the move line.
constexpr int kStatusColumn = 47;

int pointColumn(int x) { return 2 * x + 5; }
int pointRow(int y) { return y + 3; }

bool starLine(int i) { return i == 3 || i == 9 || i == 15; }

int decimalDigits(int32_t n) {
    int digits = 0;
    do {
        ++digits;
        n /= 10;
    } while (n != 0);
    return digits;
}

}  // namespace

void ConsoleDisplay::open() { screen_.setTextMode(); }

void ConsoleDisplay::close() {
    screen_.restoreAttribute();
    if (terminal != nullptr) terminal->restore();
}

// The terminal also paints before each key read; refresh brings it up to date now.
void ConsoleDisplay::refresh() {
    if (terminal != nullptr) terminal->paint();
}

void ConsoleDisplay::clearScreen() { screen_.clearWindow(); }

void ConsoleDisplay::clearToNormal() {
    screen_.setAttribute(normalAttribute());
    screen_.clearWindow();
}

void ConsoleDisplay::placeCursor(int x, int y) { screen_.moveCursor(pointColumn(x), pointRow(y)); }

// Glyphs and names are written cell by cell, so that no byte of a table or a record
// (a newline in a node name, say) moves the cursor off its row.
void ConsoleDisplay::putLimited(const std::string& text, int n) {
    for (int i = 0; i < n && i < int(text.size()) && text[i] != '\0'; ++i)
        screen_.writeChar(uint8_t(text[i]));
}

uint8_t ConsoleDisplay::emptyGlyph(int x, int y) const {
    return tables.glyphTable[starLine(x) && starLine(y) ? G_STAR : G_EMPTY];
}

void ConsoleDisplay::drawPoint(const board::Board& board, int x, int y) {
    uint8_t glyph;
    switch (board::boardGet(board, x, y)) {
        case board::BLACK: glyph = tables.glyphTable[G_BLACK]; break;
        case board::WHITE: glyph = tables.glyphTable[G_WHITE]; break;
        case board::NEUTRAL: glyph = tables.glyphTable[G_NEUTRAL]; break;
        case board::BLACK_AREA: glyph = tables.glyphTable[G_BLACK_AREA]; break;
        case board::WHITE_AREA: glyph = tables.glyphTable[G_WHITE_AREA]; break;
        default: glyph = emptyGlyph(x, y); break;
    }
    screen_.moveCursor(pointColumn(x), pointRow(y));
    screen_.writeChar(glyph);
}

void ConsoleDisplay::highlightPoint(const board::Board& board, int x, int y) {
    screen_.setAttribute(kHighlightAttribute);
    drawPoint(board, x, y);
    screen_.setAttribute(normalAttribute());
}

void ConsoleDisplay::drawLabel(int x, int y, char c) {
    screen_.moveCursor(pointColumn(x), pointRow(y));
    screen_.writeChar(uint8_t(c));
}

void ConsoleDisplay::drawBoard(board::Board& board) {
    const int n = context_.game.boardSize;
    const auto& g = tables.glyphTable;
    // The whole screen is drawn again, on the terminal too, so Redraw also mends a
    // screen that other output has spoilt.
    if (terminal != nullptr) terminal->invalidate();
    clearToNormal();
    for (int i = n - 1; i >= 0; --i) {
        screen_.moveCursor(2, i + 3);
        screen_.writeFormatted("%2d", n - i);
        screen_.writeChar(g[G_VERTICAL]);
        screen_.moveCursor(2 * n + 4, i + 3);
        screen_.writeChar(g[G_VERTICAL]);
        screen_.writeFormatted("%2d", n - i);
        screen_.writeChar(g[G_VERTICAL]);
        screen_.moveCursor(2 * i + 5, 1);
        screen_.writeChar(uint8_t(columnLetters[i]));
        screen_.moveCursor(2 * i + 4, 2);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.moveCursor(2 * i + 4, n + 3);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.writeChar(g[G_HORIZONTAL]);
        screen_.moveCursor(2 * i + 5, n + 4);
        screen_.writeChar(uint8_t(columnLetters[i]));
        for (int j = n - 1; j >= 0; --j) {
            board::boardSet(board, i, j, board::EMPTY);
            drawPoint(board, i, j);
        }
    }
    screen_.moveCursor(4, 2);
    screen_.writeChar(g[G_TOP_LEFT]);
    screen_.moveCursor(2 * n + 4, 2);
    screen_.writeChar(g[G_TOP_RIGHT]);
    screen_.moveCursor(4, n + 3);
    screen_.writeChar(g[G_BOTTOM_LEFT]);
    screen_.moveCursor(2 * n + 4, n + 3);
    screen_.writeChar(g[G_BOTTOM_RIGHT]);

    screen_.moveCursor(47, 22);
    screen_.writeText("Commands:");
    screen_.moveCursor(57, 22);
    for (int c = 0; c < kKeysShown; ++c) {
        if (c == kKeysOnFirstRow) screen_.moveCursor(57, 23);
        screen_.writeChar(tables.keyTable[c]);
    }
    screen_.moveCursor(68, 23);
    screen_.writeText("(? for help)");

    screen_.moveCursor(46, 1);
    putLimited(context_.currentFileName, kFileNameWidth);
}

void ConsoleDisplay::showNodeInfo(tree::Node* node) {
    variationTop = 0;
    drawNodeInfo(node);
}

void ConsoleDisplay::drawNodeInfo(tree::Node* node) {
    if (node == nullptr) return;
    screen_.moveCursor(48, 16);
    screen_.writeFormatted(" Node #%d: ", int(node->number));
    if (const tree::Property* name = tree::findProp(node, tree::T_NAME))
        putLimited(name->text(), kNodeNameWidth - decimalDigits(node->number));
    screen_.clearToEndOfRow();

    const int children = tree::countChildren(node);
    if (variationTop < 0) {
        variationTop = 0;
    } else {
        int last = std::max(children - kVariationRows, 0);
        if (variationTop > last) variationTop = int16_t(last);
    }

    tree::Node* child = tree::nthChild(node, variationTop);
    int i = 0;
    for (; child != nullptr && i < kVariationRows; ++i, child = child->nextSibling) {
        screen_.moveCursor(47, kFirstVariationRow + i);
        screen_.writeFormatted("%c:", 'A' + variationTop + i);
        screen_.clearToEndOfRow();
        if (const tree::Property* name = tree::findProp(child, tree::T_NAME))
            putLimited(name->text(), kVariationNameWidth);
    }
    for (; i < kVariationRows; ++i) {
        screen_.moveCursor(47, kFirstVariationRow + i);
        screen_.clearToEndOfRow();
    }
    screen_.moveCursor(46, kFirstVariationRow + kVariationRows - 1);
    screen_.writeChar(child != nullptr ? '+' : ' ');
    screen_.moveCursor(46, kFirstVariationRow);
    screen_.writeChar(variationTop != 0 ? '-' : ' ');
}

void ConsoleDisplay::showMoveInfo(int x, int y, int moveNumber, int mover) {
    screen_.moveCursor(2, 24);
    const char* player = mover == 0 ? "Black" : "White";
    if (moveNumber <= 0 || (x < 0 && x != tree::PASS_POINT)) {
        screen_.clearToEndOfRow();
    } else {
        if (x == tree::PASS_POINT) {
            screen_.writeFormatted("%s #%d pass  ", player, moveNumber);
        } else {
            screen_.writeFormatted("%s #%d at '%c%d'  ", player, moveNumber, columnLetters[x],
                                   context_.game.boardSize - y);
        }
        // Two blanks do not cover the tail of a line whose number had more digits (a
        // jump from move 100 to move 1): the rest up to the status line is blanked.
        while (screen_.screenColumn() < kStatusColumn) screen_.writeChar(' ');
    }
    drawStatusLine();
}

void ConsoleDisplay::drawStatusLine() {
    const bool blackToMove = context_.play.toMove == 1;
    const char blackLeft = blackToMove ? '>' : ' ', blackRight = blackToMove ? '<' : ' ';
    const char whiteLeft = blackToMove ? ' ' : '>', whiteRight = blackToMove ? ' ' : '<';
    screen_.moveCursor(kStatusColumn, 24);
    screen_.writeChar(uint8_t(blackLeft));
    screen_.writeChar(' ');
    screen_.writeChar(tables.glyphTable[G_BLACK]);
    screen_.writeFormatted(": %d %c    %c ", int(context_.game.capturedBlack), blackRight,
                           whiteLeft);
    screen_.writeChar(tables.glyphTable[G_WHITE]);
    screen_.writeFormatted(": %d %c", int(context_.game.capturedWhite), whiteRight);
    screen_.clearToEndOfRow();
}

}  // namespace quib::console
